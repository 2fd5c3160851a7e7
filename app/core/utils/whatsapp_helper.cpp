#include "utils/whatsapp_helper.h"

using namespace Qt::Literals::StringLiterals;

namespace WhatsAppInterno {
const QString &endpoint()
{
    static const QString url = u"https://api.whatsapp.com"_s;
    return url;
}

QString soloDigitos(const QString &texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    }
    return digitos;
}
} // namespace WhatsAppInterno

QString WhatsAppHelper::normalizarTelefono(const QString &telefono)
{
    const QString digitos = WhatsAppInterno::soloDigitos(telefono);
    if (digitos.size() == 10)
        return u"52"_s + digitos;
    if (digitos.size() == 13 && digitos.startsWith(u"521"_s))
        return u"52"_s + digitos.right(10);
    return digitos;
}

std::optional<QString> WhatsAppHelper::numeroAceptado(const QString &tecleado)
{
    const QString digitos = WhatsAppInterno::soloDigitos(tecleado);
    const bool aceptado = digitos.size() == 10 || (digitos.size() == 12 && digitos.startsWith(u"52"_s)) ||
                          (digitos.size() == 13 && digitos.startsWith(u"521"_s));
    if (!aceptado)
        return std::nullopt;
    return normalizarTelefono(digitos);
}

QString WhatsAppHelper::enlaceChat(const QString &numero, const QString &mensaje)
{
    const QString texto = codificarComponente(mensaje);
    if (numero.isEmpty())
        return WhatsAppInterno::endpoint() + u"/send?text="_s + texto;
    return WhatsAppInterno::endpoint() + u"/send?phone="_s + numero + u"&text="_s + texto;
}

QString WhatsAppHelper::codificarComponente(const QString &texto)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray utf8 = texto.toUtf8();
    QString salida;
    salida.reserve(utf8.size() * 3);
    for (const char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        const bool queda = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '_' || b == '.' || b == '!' || b == '~' || b == '*' || b == '\'' || b == '(' ||
                           b == ')';
        if (queda) {
            salida.append(QLatin1Char(char(b)));
        } else {
            salida.append(u'%');
            salida.append(QLatin1Char(kHex[b >> 4]));
            salida.append(QLatin1Char(kHex[b & 0xF]));
        }
    }
    return salida;
}
