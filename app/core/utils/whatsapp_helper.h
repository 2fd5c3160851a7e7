#pragma once

#include <QString>

#include <optional>

// The WhatsApp number of a customer and the chat link every message opens.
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
};
