/*
 * Takes the program from its arguments to its exit code. runHost prepares the project and the Qt
 * application, launches one window and runs the event loop until the last window has closed.
 * Launch first places the window over the monitor nearest the origin, because HandleCreated passes
 * the widget's width and height to the view controller. The plug-ins are registered on the new
 * engine before its view is attached, and the window is shown only from the next-frame callback.
 * The window owns the controller, so it is destroyed before the exit code is returned.
 */
#include "host_core.h"

#include "view_controller.h"

#include "bluetooth_printer/bluetooth_printer_plugin.h"
#include "clipboard_images/clipboard_images_plugin.h"
#include "file_selector/file_selector_plugin.h"
#include "link_opener/link_opener_plugin.h"
#include "permissions/permissions_plugin.h"
#include "plugin_names.h"
#include "printing/printing_plugin.h"
#include "share_sheet/share_sheet_plugin.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#ifdef Q_OS_WIN
#include "win32/arguments.h"
#endif

namespace host {

std::vector<std::string> commandLineArgumentsUtf8(int argc, char **argv)
{
    std::vector<std::string> arguments;
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    arguments = win32::CommandLineArgumentsUtf8();
#else
    // Starts at 1 to skip the program path. A null entry becomes an empty string, so the arguments
    // after it keep their positions.
    for (int i = 1; i < argc && argv; ++i)
        arguments.push_back(argv[i] ? QString::fromLocal8Bit(argv[i]).toStdString() : std::string());
#endif
    return arguments;
}

int nearestMonitor(const QList<MonitorInfo> &monitors, QPoint point)
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect rect = monitors.at(i).geometry;
        // An unreadable monitor is only a provisional answer: bestDistance stays at its maximum,
        // so a readable monitor later in the list replaces it. The result is -1 only for an empty
        // list.
        if (!rect.isValid()) {
            if (best < 0)
                best = i;
            continue;
        }
        if (rect.contains(point))
            return i;
        // QRect's right() and bottom() are the last pixels inside. For a 1920 x 1080 monitor at
        // (0, 0), the point (2000, 500) gives dx = 2000 - 1919 = 81 and dy = 0.
        const double dx = point.x() < rect.left() ? rect.left() - point.x()
                          : point.x() > rect.right() ? point.x() - rect.right() : 0;
        const double dy = point.y() < rect.top() ? rect.top() - point.y()
                          : point.y() > rect.bottom() ? point.y() - rect.bottom() : 0;
        const double distance = std::hypot(dx, dy);
        // The comparison is strict, so of two equally distant monitors the first listed wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

QRect windowRectFor(const QList<MonitorInfo> &monitors, QPoint origin)
{
    const int index = nearestMonitor(monitors, origin);
    const MonitorInfo monitor = index >= 0 ? monitors.at(index) : MonitorInfo{};
    if (monitor.geometry.isValid())
        return monitor.geometry;
    // At 144 DPI the scale is 1.5 and the window 1920 x 1080. An empty monitor list ends here too,
    // with the default 96 DPI and so the unscaled size.
    const double scale = monitor.dpi / 96.0;
    return QRect(0, 0, int(kFallbackSize.width() * scale), int(kFallbackSize.height() * scale));
}

QList<MonitorInfo> currentMonitors()
{
    QList<MonitorInfo> monitors;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        monitors.append({screen->geometry(), screen->logicalDotsPerInch()});
    return monitors;
}

void RegisterNativePlugins(engine::Engine &engine)
{
    namespace names = engine::plugin_names;
    registerFileSelectorPlugin(engine.registrarForPlugin(names::kFileSelector));
    registerClipboardImagesPlugin(engine.registrarForPlugin(names::kClipboardImages));
    registerPermissionsPlugin(engine.registrarForPlugin(names::kPermissions));
    registerBluetoothPrinterPlugin(engine.registrarForPlugin(names::kBluetoothPrinter));
    registerPrintingPlugin(engine.registrarForPlugin(names::kPrinting));
    registerShareSheetPlugin(engine.registrarForPlugin(names::kShareSheet));
    registerLinkOpenerPlugin(engine.registrarForPlugin(names::kLinkOpener));
}

EngineWindow::EngineWindow(engine::EngineProject project)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_project(std::move(project))
{
    setObjectName(QStringLiteral("engineWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

EngineWindow::~EngineWindow()
{
    m_controller.reset();
}

bool EngineWindow::Launch(const QString &title, QPoint origin, QSize size)
{
    Q_UNUSED(size);  // the window covers its monitor; the size only matters in the fallback
    m_controller.reset();
    setWindowTitle(title);
    // Must come before HandleCreated, which creates the view at the widget's current size.
    setGeometry(windowRectFor(currentMonitors(), origin));
    return HandleCreated();
}

bool EngineWindow::HandleCreated()
{
    m_controller = std::make_unique<engine::ViewController>(width(), height(), m_project);
    // A half-started controller is dropped, so controller() returns null after a failed launch.
    if (!m_controller->engine() || !m_controller->view()) {
        m_controller.reset();
        return false;
    }
    RegisterNativePlugins(*m_controller->engine());
    AttachContent(m_controller->view());
    // Set before the redraw is requested, so the first frame cannot pass without revealing the
    // window.
    m_controller->setNextFrameCallback([this] { Reveal(); });
    m_controller->forceRedraw();
    return true;
}

void EngineWindow::AttachContent(QWidget *content)
{
    layout()->addWidget(content);
    content->setFocus();
}

void EngineWindow::Reveal()
{
    showNormal();
}

int runHost(int argc, char **argv, const std::function<void(EngineWindow &)> &onLaunched)
{
    if (!engine::platformAvailable())
        return 1;
    engine::EngineProject project(QStringLiteral("data"));
    project.setEntryArguments(commandLineArgumentsUtf8(argc, argv));
    QApplication *app = engine::ensureApplication(argc, argv);

    auto window = std::make_unique<EngineWindow>(project);
    if (!window->Launch(QString::fromLatin1(kWindowTitle), kOrigin, kFallbackSize))
        return 1;
    if (onLaunched)
        onLaunched(*window);
    QObject::connect(app, &QApplication::lastWindowClosed, app, &QApplication::quit);
    const int code = app->exec();
    window.reset();
    return code;
}

} // namespace host
