#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Hands the close requests of a window to a call-back instead of closing it: those Qt
// delivers as a close event and, on Windows, those it would drop unseen because a modal
// dialog blocks the window.
class SolicitudCierre : public QObject, public QAbstractNativeEventFilter {
public:
    SolicitudCierre(QObject *parent, std::function<void()> alPedir);
    ~SolicitudCierre() override;

    // Watches `ventana` (the owner's current window) from now on.
    void vigilar(QWidget *ventana);

    // Closes every popup, dialog and sheet open over `ventana`, the topmost first, as
    // "Cancelar" would; one that refuses to close is left open.
    static void cerrarDialogos(QWidget *ventana);

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<QWidget> m_ventana;
    std::function<void()> m_alPedir;
};
