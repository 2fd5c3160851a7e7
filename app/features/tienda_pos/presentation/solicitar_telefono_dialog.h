#pragma once

#include "utils/whatsapp_helper.h"
#include "widgets/dialogo_superpuesto.h"

#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;

// Asks for the WhatsApp number a document goes to when the customer has none usable. Closes
// with nothing (the X, a tap outside), the empty text ("Elegir en WhatsApp") or the typed
// number as a WhatsApp number. The number is written into the customer's record only for a
// registered customer that is not the counter's, with the visible box ticked.
class SolicitarTelefonoDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kAncho = 460;
    static constexpr int kAnchoBotonesJuntos = 400;

    SolicitarTelefonoDialog(QWidget *parent, const DestinatarioWhatsApp &destinatario);

    std::optional<QString> resultado() const { return m_resultado; }

    // The asker of the WhatsApp sending: this dialog, modal over `pantalla`'s window.
    static PedirTelefono sobre(QWidget *pantalla);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    void _confirmarEnvio();
    void _elegirClienteDelCatalogo();
    void mostrarCliente();
    void cerrarCon(const std::optional<QString> &resultado);

    std::optional<qint64> _clienteId;
    std::optional<QString> _clienteNombre;
    std::optional<QString> m_resultado;

    QLineEdit *_telefonoCtrl = nullptr;
    QCheckBox *_guardarCheck = nullptr;
    QWidget *m_filaGuardar = nullptr;
    QBoxLayout *m_botones = nullptr;
    QLabel *m_nombre = nullptr;
    QLabel *m_sinTelefono = nullptr;
};
