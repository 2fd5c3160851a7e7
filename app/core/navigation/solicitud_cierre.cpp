#include "navigation/solicitud_cierre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QWidget>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// Whether `widget` was opened over `ventana`: one of its parents is that window.
bool solicitudSobre(const QWidget *widget, const QWidget *ventana)
{
    for (const QWidget *p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (p == ventana)
            return true;
    }
    return false;
}

void solicitudCerrar(QWidget *widget)
{
    if (auto *dialog = qobject_cast<QDialog *>(widget))
        dialog->reject();
    else
        widget->close();
}
} // namespace

SolicitudCierre::SolicitudCierre(QObject *parent, std::function<void()> alPedir)
    : QObject(parent)
    , m_alPedir(std::move(alPedir))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

SolicitudCierre::~SolicitudCierre()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    if (m_ventana)
        m_ventana->removeEventFilter(this);
}

void SolicitudCierre::vigilar(QWidget *ventana)
{
    if (ventana == m_ventana)
        return;
    if (m_ventana)
        m_ventana->removeEventFilter(this);
    m_ventana = ventana;
    if (ventana)
        ventana->installEventFilter(this);
}

void SolicitudCierre::cerrarDialogos(QWidget *ventana)
{
    if (!ventana)
        return;
    // Modal ones from the top of their stack down; a bounded number of tries, so one that
    // will not close cannot keep this going.
    for (int intento = 0; intento < 32; ++intento) {
        QWidget *arriba = QApplication::activePopupWidget();
        if (!arriba)
            arriba = QApplication::activeModalWidget();
        if (!arriba || arriba == ventana || !solicitudSobre(arriba, ventana))
            break;
        solicitudCerrar(arriba);
        if (arriba->isVisible())
            return;
    }
    // Then any other dialog still shown over the window.
    const auto ventanas = QApplication::topLevelWidgets();
    for (QWidget *w : ventanas) {
        if (w != ventana && w->isVisible() && qobject_cast<QDialog *>(w) && solicitudSobre(w, ventana))
            solicitudCerrar(w);
    }
}

bool SolicitudCierre::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ventana && event->type() == QEvent::Close) {
        event->ignore();
        // After the event, never inside it: the call-back may close dialogs and ask.
        QMetaObject::invokeMethod(this, [this] {
            if (m_alPedir)
                m_alPedir();
        }, Qt::QueuedConnection);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool SolicitudCierre::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
#ifdef Q_OS_WIN
    // Qt drops a close request of a window a modal dialog blocks; it becomes a close
    // event of the window instead, so it takes the same way.
    if (eventType == "windows_generic_MSG" && m_ventana && m_ventana->windowHandle()
        && QGuiApplication::modalWindow()) {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_CLOSE && msg->hwnd == reinterpret_cast<HWND>(m_ventana->windowHandle()->winId())) {
            QCoreApplication::postEvent(m_ventana, new QCloseEvent);
            if (result)
                *result = 0;
            return true;
        }
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    Q_UNUSED(result);
#endif
    return false;
}
