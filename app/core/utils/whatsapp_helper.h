#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Whom a document goes to, as the phone dialog shows it.
struct DestinatarioWhatsApp {
    std::optional<qint64> clienteId;
    std::optional<QString> clienteNombre;
    QString titulo; // "Ticket de Venta · VTA-0001"
};

// A document and its message for a customer's WhatsApp.
struct DocumentoWhatsApp {
    DestinatarioWhatsApp destinatario;
    QString mensaje;
    QByteArray pdf;
    QString nombreArchivo;           // ends ".pdf"; reduced to a safe file name
    std::optional<QString> telefono; // the stored phone, as the customer's record holds it
};

// Asks the user for a number: answers std::nullopt (closed without a choice), the empty
// text (choose the chat in WhatsApp) or a WhatsApp number.
using PedirTelefono =
    std::function<void(const DestinatarioWhatsApp &, std::function<void(std::optional<QString>)> responder)>;

// How a sending ended, with the sentence for the user (empty: nothing to tell).
struct EnvioWhatsApp {
    enum class Estado {
        Compartido,  // the share sheet took the PDF (or the user closed it)
        ChatAbierto, // fallback: PDF saved, message copied, chat opened
        SinChat,     // fallback: PDF saved and message copied, but the chat could not be opened
        NoEnviado,   // the user closed the dialog with no phone to fall back on, or cancelled the save
        Fallido,
    };
    Estado estado = Estado::Fallido;
    QString mensaje;
};

// The WhatsApp number of a customer, the chat link every message opens, and the one way a
// document is sent to WhatsApp.
class WhatsAppHelper {
public:
    // A stored phone as the digits of an international WhatsApp number: ten digits get
    // "52" in front, "52"+10 stays, "521"+10 loses the "1"; any other count comes back as
    // its digits. A null or digitless text gives the empty text (no number).
    static QString normalizarTelefono(const QString &telefono);

    // A number the user typed to send to, when it is a Mexican mobile number: ten
    // digits, or the same with "52" or "521" already in front (never a second "52").
    // Anything else is not accepted.
    static std::optional<QString> numeroAceptado(const QString &tecleado);

    // The click-to-chat link: with a number ".../send?phone=<digits>&text=<message>",
    // without one ".../send?text=<message>" (WhatsApp lets the user choose the chat).
    static QString enlaceChat(const QString &numero, const QString &mensaje);

    // A URI component: UTF-8 bytes, letters, digits and - _ . ! ~ * ' ( ) kept, every
    // other byte as "%" and two upper-case hex digits.
    static QString codificarComponente(const QString &texto);

    // No record to save a number into: no id, or a counter name ("mostrador", "público
    // general", accents and case aside).
    static bool esClienteGenerico(std::optional<qint64> id, const std::optional<QString> &nombre);

    // The stored phone normalised when it has ten digits or more; otherwise what `pedir` answers.
    static void solicitarTelefonoSiFalta(const DestinatarioWhatsApp &destinatario,
                                         const std::optional<QString> &telefono, const PedirTelefono &pedir,
                                         std::function<void(std::optional<QString>)> alTerminar);

    // The number (asked for when missing), then the PDF to the share sheet with the message;
    // when the sheet fails: the PDF to the save dialog, the message to the clipboard, the
    // chat link opened. The PDF lives meanwhile in a folder of its own under the program's
    // temporary folder, removed when the sending ends. The result reaches `contexto` only
    // while it lives; the sending goes on without it.
    static void enviarDocumentoWhatsApp(QObject *contexto, const DocumentoWhatsApp &documento,
                                        const PedirTelefono &pedir,
                                        std::function<void(const EnvioWhatsApp &)> alTerminar);

    // A message alone to a WhatsApp chat: the chat link with the number (normalised) when
    // there is one and it opens; else, or when it does not open, the share sheet with
    // `asunto`. Ends ChatAbierto, Compartido, NoEnviado (sheet dismissed) or Fallido.
    static void enviarMensajeWhatsApp(QObject *contexto, const QString &telefono, const QString &mensaje,
                                      const QString &asunto, std::function<void(const EnvioWhatsApp &)> alTerminar);

    // The subfolder prefix of the sending's PDFs under the temporary folder (tests look there).
    static QString prefijoCarpetaTemporal();
};
