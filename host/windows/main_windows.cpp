// The Windows entry: the portable host plus what only Windows has. Qt's window class and
// message loop stand for a window procedure of the host's own (the same window, messages
// and exit codes); this file adds the console, the COM apartment, the program's icon and
// the frame's theme with its change message. A DPI change moves the window through Qt's
// per-monitor handling (the manifest asks for per-monitor version 2).

#include "host_core.h"

#include "win32/com_apartment.h"
#include "win32/console.h"
#include "win32/dpi_scaling.h"
#include "win32/theme.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <windows.h>

namespace {

constexpr int kIconResource = 101;

// The main window's messages that the host acts on besides Qt; each goes on to Qt.
class HostMessages final : public QAbstractNativeEventFilter {
public:
    void watch(HWND window) { m_window = window; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override
    {
        Q_UNUSED(result);
        if (eventType != "windows_generic_MSG")
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_NCCREATE && !m_window) {
            // The window being created now is the main window (its handle is made right
            // after the filter is installed). Qt enables this only for the older
            // per-monitor mode; the call is harmless where it is automatic.
            const auto *create = reinterpret_cast<const CREATESTRUCTW *>(msg->lParam);
            if (create && !create->hwndParent)
                host::win32::EnableNonClientDpiScalingIfPresent(msg->hwnd);
            return false;
        }
        if (msg->hwnd != m_window || !m_window)
            return false;
        // Windows announces a switch of the app theme as the setting "ImmersiveColorSet";
        // DWM's colourisation message comes with it on some versions.
        const bool settingChanged = msg->message == WM_SETTINGCHANGE && msg->lParam &&
                                    lstrcmpW(reinterpret_cast<LPCWSTR>(msg->lParam), L"ImmersiveColorSet") == 0;
        if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED || settingChanged)
            host::win32::ApplySystemTheme(m_window);
        return false;
    }

private:
    HWND m_window = nullptr;
};

// The window's icon from the program's own icon group, small and large.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CXICON), 256}) {
        auto *handle = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, size, size, 0));
        if (!handle)
            continue;
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(handle)));
        DestroyIcon(handle);
    }
    return icon;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    host::win32::SetUpConsole();
    // Before the application object, so Qt finds the thread in its apartment.
    const host::win32::ComApartment apartment;

    HostMessages messages;
    char program[] = "ravelto_tienda_taller";
    char *argv[] = {program, nullptr};
    // The arguments are read from the wide command line, not from argv.
    const int code = host::runHost(1, argv, [&messages](host::EngineWindow &window) {
        QCoreApplication::instance()->installNativeEventFilter(&messages);
        const auto handle = reinterpret_cast<HWND>(window.winId()); // creates the hidden window
        messages.watch(handle);
        host::win32::ApplySystemTheme(handle);
        window.setWindowIcon(programIcon());
    });
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(&messages);
    return code;
}
