#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "engine_export.h"
#include "engine_project.h"

class QApplication;
class QLibrary;

namespace engine {

class PluginRegistrar;

// The running engine: owns the loaded application library and hands out registrars.
class ENGINE_EXPORT Engine {
public:
    explicit Engine(EngineProject project);
    ~Engine();

    const EngineProject &project() const { return m_project; }
    PluginRegistrar registrarForPlugin(const QString &pluginName);
    void reloadSystemFonts();

    // The engine that is running in this process, or null.
    static Engine *current();

private:
    friend class ViewController;
    EngineProject m_project;
    std::unique_ptr<QLibrary> m_library;
};

// The engine's view: hosts the application's root view and reports painted frames.
class ENGINE_EXPORT EngineView : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(QWidget *parent = nullptr);
    void setRootView(QWidget *root);
    QWidget *rootView() const { return m_root; }

Q_SIGNALS:
    void framePainted();

protected:
    bool event(QEvent *event) override;

private:
    QPointer<QWidget> m_root;
};

// Starts the engine on a project with a view of the given size. When the application
// cannot be loaded or its entry fails, engine() and view() are null and errorString()
// says why; nothing throws.
class ENGINE_EXPORT ViewController {
public:
    ViewController(int width, int height, const EngineProject &project);
    ~ViewController();

    Engine *engine() const { return m_engine.get(); }
    EngineView *view() const { return m_view; }
    QString errorString() const { return m_error; }

    // Called once, after the view has painted its next frame.
    void setNextFrameCallback(std::function<void()> callback);
    // Paints a frame now; a hidden view paints into an off-screen image, so the host
    // can wait for the first frame before it shows its window.
    void forceRedraw();

private:
    void fail(const QString &error);
    void onFramePainted();

    std::unique_ptr<Engine> m_engine;
    QPointer<EngineView> m_view;
    std::function<void()> m_nextFrame;
    QString m_error;
};

// Creates the Qt application when none exists yet. Qt acts on options of its own
// ("-reverse", "-style", "-platform"...), so it gets the program name only: the command
// line must not change the program.
ENGINE_EXPORT QApplication *ensureApplication(int argc = 0, char **argv = nullptr);
// What ensureApplication hands to Qt for a command line.
ENGINE_EXPORT std::vector<QByteArray> applicationArguments(int argc, char **argv);

// Whether a window can be shown at all. Without one Qt ends the process on its own, so
// the host asks first and exits with its failure code instead.
ENGINE_EXPORT bool platformAvailable();

// Registers every font file of a folder; returns how many families were added.
ENGINE_EXPORT int registerFontsIn(const QString &folder);

} // namespace engine
