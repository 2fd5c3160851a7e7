#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine_project.h"

namespace engine {
class Engine;
class ViewController;
} // namespace engine

namespace host {

inline constexpr auto kWindowTitle = "ravelto_tienda_taller";
inline constexpr QPoint kOrigin{10, 10};
inline constexpr QSize kFallbackSize{1280, 720};

// One monitor as the platform reports it; an invalid geometry means it could not be read.
struct MonitorInfo {
    QRect geometry;
    double dpi = 96.0;
};

// The arguments after the program path, as UTF-8. On Windows they come from the wide
// command line (argv went through the ANSI code page), converted by the Win32 layer.
std::vector<std::string> commandLineArgumentsUtf8(int argc, char **argv);

// The monitor nearest to `point`: the one that holds it, else the closest one.
int nearestMonitor(const QList<MonitorInfo> &monitors, QPoint point);

// The window covers that monitor's full geometry (taskbar included); when the monitor
// cannot be read, 1280 x 720 scaled by its DPI at (0, 0).
QRect windowRectFor(const QList<MonitorInfo> &monitors, QPoint origin);

// The monitors of the running Qt application.
QList<MonitorInfo> currentMonitors();

// Registers the seven native plug-ins in their fixed order.
void RegisterNativePlugins(engine::Engine &engine);

// The borderless main window that hosts the engine's view. It stays hidden until the
// engine has drawn its first frame.
class EngineWindow : public QWidget {
public:
    explicit EngineWindow(engine::EngineProject project);
    ~EngineWindow() override;

    // Creates the view controller and attaches its view; false when the engine or its
    // view could not start.
    bool Launch(const QString &title, QPoint origin, QSize size);
    engine::ViewController *controller() const { return m_controller.get(); }

private:
    bool HandleCreated();
    void AttachContent(QWidget *content);
    void Reveal();

    engine::EngineProject m_project;
    std::unique_ptr<engine::ViewController> m_controller;
};

// The whole program: returns the exit code (0 when the window closed, 1 when the
// engine or its view could not start). `onLaunched` runs once the window is launched and
// before the loop, while it is still hidden (the Windows entry sets its frame there).
int runHost(int argc, char **argv, const std::function<void(EngineWindow &)> &onLaunched = {});

} // namespace host
