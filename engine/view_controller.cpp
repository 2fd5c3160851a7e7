/*
 * Loads the application library into the host process and shows the widget its entry returns.
 * ViewController makes sure of the Qt application first, then creates the Engine, registers the
 * fonts, loads the library and calls the entry; the engine and the view are kept only when a root
 * widget comes back. From then on, paint events of the view travel through framePainted to a
 * callback that runs once.
 */
#include "view_controller.h"

#include "app_entry.h"
#include "plugin_registry.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLibrary>
#include <QPaintEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace engine {

namespace {
Engine *g_current = nullptr;

// QApplication keeps references to argc and argv: they must outlive it.
int g_argc = 0;
std::vector<QByteArray> g_argStorage;
std::vector<char *> g_argv;
} // namespace

std::vector<QByteArray> applicationArguments(int argc, char **argv)
{
    // A missing, null or empty program name falls back to the fixed one, so the result has exactly
    // one element.
    const bool named = argc > 0 && argv && argv[0] && argv[0][0];
    return {named ? QByteArray(argv[0]) : QByteArrayLiteral("ravelto_tienda_taller")};
}

bool platformAvailable()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    // QT_QPA_PLATFORM alone is enough, so a run on the offscreen platform passes without a
    // display.
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#endif
}

QApplication *ensureApplication(int argc, char **argv)
{
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return existing;
    g_argStorage = applicationArguments(argc, argv);
    g_argv.clear();
    // These pointers lead into g_argStorage, which must be filled before this loop and left
    // unchanged afterwards.
    for (auto &arg : g_argStorage)
        g_argv.push_back(arg.data());
    g_argv.push_back(nullptr);
    g_argc = int(g_argStorage.size());
    return new QApplication(g_argc, g_argv.data());
}

int registerFontsIn(const QString &folder)
{
    int added = 0;
    const QDir dir(folder);
    const auto files = dir.entryInfoList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const auto &file : files) {
        // addApplicationFont answers -1 for a file it cannot load, which is then not counted.
        if (QFontDatabase::addApplicationFont(file.absoluteFilePath()) >= 0)
            ++added;
    }
    return added;
}

Engine::Engine(EngineProject project)
    : m_project(std::move(project))
{
    g_current = this;
}

Engine::~Engine()
{
    // QLibrary does not unload on destruction: the application stays mapped until exit,
    // since Qt may still hold pointers into it (meta-objects, static data).
    if (g_current == this)
        g_current = nullptr;
}

Engine *Engine::current()
{
    return g_current;
}

PluginRegistrar Engine::registrarForPlugin(const QString &pluginName)
{
    return PluginRegistrar(pluginName);
}

void Engine::reloadSystemFonts()
{
    registerFontsIn(m_project.fontsPath());
}

EngineView::EngineView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void EngineView::setRootView(QWidget *root)
{
    // Deferred deletion lets a root that is still handling an event finish it first.
    if (m_root)
        m_root->deleteLater();
    m_root = root;
    if (root)
        layout()->addWidget(root);
}

bool EngineView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint)
        Q_EMIT framePainted();
    return handled;
}

ViewController::ViewController(int width, int height, const EngineProject &project)
{
    ensureApplication();
    // The constructor already makes this engine the current one, so the entry can reach it through
    // Engine::current(). On an early return the local pointer destroys it, and its destructor
    // clears the current engine again.
    auto engineObject = std::make_unique<Engine>(project);
    registerFontsIn(project.fontsPath());

    auto library = std::make_unique<QLibrary>(project.appLibraryPath());
    if (!library->load()) {
        fail(QStringLiteral("No se pudo cargar la aplicación: %1").arg(library->errorString()));
        return;
    }
    auto entry = reinterpret_cast<RaveltoAppEntry>(library->resolve(RAVELTO_APP_ENTRY_SYMBOL));
    if (!entry) {
        fail(QStringLiteral("La aplicación no exporta su entrada: %1").arg(library->errorString()));
        return;
    }
    engineObject->m_library = std::move(library);

    std::vector<const char *> argv;
    for (const auto &arg : project.entryArguments())
        argv.push_back(arg.c_str());
    const QByteArray assets = project.assetsPath().toUtf8();

    QWidget *root = nullptr;
    try {
        // The path and argument pointers belong to a local and to the project, so the entry may
        // rely on them only during the call. An exception ends up as a null root and takes the
        // same failure path.
        root = entry(assets.constData(), int(argv.size()), argv.data());
    } catch (...) {
        root = nullptr;
    }
    if (!root) {
        fail(QStringLiteral("La entrada de la aplicación falló"));
        return;
    }

    m_engine = std::move(engineObject);
    m_view = new EngineView;
    m_view->resize(width, height);
    m_view->setRootView(root);
    QObject::connect(m_view, &EngineView::framePainted, m_view, [this] { onFramePainted(); });
}

ViewController::~ViewController()
{
    // The view goes first: the root widget is destroyed while the engine still exists, and the
    // connection that captures this ends with the view. If the view was deleted elsewhere, the
    // QPointer is null and the delete does nothing.
    delete m_view.data();
    m_engine.reset();
}

void ViewController::fail(const QString &error)
{
    m_error = error;
    qWarning("%s", qUtf8Printable(error));
}

void ViewController::setNextFrameCallback(std::function<void()> callback)
{
    m_nextFrame = std::move(callback);
}

void ViewController::forceRedraw()
{
    if (!m_view)
        return;
    if (m_view->isVisible()) {
        m_view->update();
        return;
    }
    // At least one pixel each way keeps the image valid: a view of 0×600 is painted into 1×600.
    QImage frame(m_view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_view->render(&frame);
    // If rendering has already emitted framePainted, the callback is taken by now and this call
    // does nothing.
    onFramePainted();
}

void ViewController::onFramePainted()
{
    if (!m_nextFrame)
        return;
    // Run after the paint has finished, and only once.
    auto callback = std::move(m_nextFrame);
    m_nextFrame = nullptr;
    // With the view as context, the callback is dropped if the view is deleted before the timer
    // fires.
    QTimer::singleShot(0, m_view, std::move(callback));
}

} // namespace engine
