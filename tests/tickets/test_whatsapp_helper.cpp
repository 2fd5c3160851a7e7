/*
 * Checks how phone text, a message and a chat link are prepared for WhatsApp. Qt Test pairs each
 * data-driven test with the function of the same name ending in _data, and runs the body once for
 * every row that function adds. The same kinds of number go through a lenient clean-up, which
 * passes odd lengths on, and a strict check, which refuses them; the last two tests cover the
 * percent-encoding and the finished link.
 */
#include "utils/whatsapp_helper.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestWhatsAppHelper : public QObject {
    Q_OBJECT

private slots:
    void normalizarTelefono_data();
    void normalizarTelefono();
    void numeroAceptado_data();
    void numeroAceptado();
    void codificacionDelMensaje_data();
    void codificacionDelMensaje();
    void enlaceChat();
};

void TestWhatsAppHelper::normalizarTelefono_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("numero");

    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("no digits") << u"sin teléfono"_s << QString();
    // Ten digits are taken as a national number and get 52 in front, whatever separators stood
    // between them.
    QTest::newRow("ten digits with spaces and dashes") << u"55 1234-5678"_s << u"525512345678"_s;
    QTest::newRow("ten digits in brackets") << u"(55) 1234.5678"_s << u"525512345678"_s;
    QTest::newRow("twelve beginning 52") << u"+52 55 1234 5678"_s << u"525512345678"_s;
    // The digits are 5215512345678, thirteen in all; without the third one, 52 and the ten-digit
    // number remain.
    QTest::newRow("thirteen beginning 521 drops the 1") << u"+52 1 55 1234 5678"_s << u"525512345678"_s;
    QTest::newRow("twelve not beginning 52") << u"+1 212 555 0199 0"_s << u"121255501990"_s;
    QTest::newRow("thirteen not beginning 521") << u"5251234567890"_s << u"5251234567890"_s;
    QTest::newRow("eleven unchanged") << u"55123456789"_s << u"55123456789"_s;
    QTest::newRow("fourteen unchanged") << u"52155123456789"_s << u"52155123456789"_s;
    QTest::newRow("short unchanged") << u"1234"_s << u"1234"_s;
    // These are full-width digits, which QChar::isDigit accepts, so the filter has to compare with
    // 0 to 9 itself to end up empty.
    QTest::newRow("non-ASCII digits are not digits") << u"５５１２３４５６７８"_s << QString();
}

void TestWhatsAppHelper::normalizarTelefono()
{
    QFETCH(QString, guardado);
    QFETCH(QString, numero);
    QCOMPARE(WhatsAppHelper::normalizarTelefono(guardado), numero);
}

void TestWhatsAppHelper::numeroAceptado_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("numero"); // empty: not accepted

    QTest::newRow("ten digits") << u"5512345678"_s << u"525512345678"_s;
    QTest::newRow("ten with spaces") << u"55 1234 5678"_s << u"525512345678"_s;
    QTest::newRow("with 52: no second 52") << u"525512345678"_s << u"525512345678"_s;
    QTest::newRow("with +52 1") << u"+52 1 55 1234 5678"_s << u"525512345678"_s;
    QTest::newRow("nine digits") << u"551234567"_s << QString();
    // normalizarTelefono passes these same eleven digits through unchanged; here they are refused.
    QTest::newRow("eleven digits") << u"55123456789"_s << QString();
    QTest::newRow("twelve not beginning 52") << u"125512345678"_s << QString();
    QTest::newRow("thirteen not beginning 521") << u"5251234567890"_s << QString();
    QTest::newRow("fourteen digits") << u"52155123456789"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestWhatsAppHelper::numeroAceptado()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, numero);
    const std::optional<QString> aceptado = WhatsAppHelper::numeroAceptado(tecleado);
    // An empty expected number stands for nullopt, so a wrong acceptance and a wrong refusal both
    // fail here, before the value is read.
    QCOMPARE(aceptado.has_value(), !numero.isEmpty());
    if (aceptado)
        QCOMPARE(*aceptado, numero);
}

void TestWhatsAppHelper::codificacionDelMensaje_data()
{
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("codificado");

    QTest::newRow("space") << u"Hola mundo"_s << u"Hola%20mundo"_s;
    QTest::newRow("inverted exclamation") << u"¡Gracias!"_s << u"%C2%A1Gracias!"_s;
    QTest::newRow("asterisk kept, colon and dollar encoded")
        << u"*Total:* $1,250.00"_s << u"*Total%3A*%20%241%2C250.00"_s;
    QTest::newRow("newline and accent") << u"línea 1\nlínea 2"_s << u"l%C3%ADnea%201%0Al%C3%ADnea%202"_s;
    // One character, but a surrogate pair in a QString; encoding each half alone would not give
    // these four bytes.
    QTest::newRow("emoji as its four bytes") << u"👍"_s << u"%F0%9F%91%8D"_s;
    QTest::newRow("emoji with variation selector") << u"📄"_s << u"%F0%9F%93%84"_s;
    QTest::newRow("unreserved marks kept") << u"-_.!~*'()"_s << u"-_.!~*'()"_s;
    // Left raw, & would start another parameter, # would end the query, and + could be read as a
    // space.
    QTest::newRow("link separators encoded") << u"&=?#+/%"_s << u"%26%3D%3F%23%2B%2F%25"_s;
}

void TestWhatsAppHelper::codificacionDelMensaje()
{
    QFETCH(QString, mensaje);
    QFETCH(QString, codificado);
    QCOMPARE(WhatsAppHelper::codificarComponente(mensaje), codificado);
}

void TestWhatsAppHelper::enlaceChat()
{
    QCOMPARE(WhatsAppHelper::enlaceChat(u"525512345678"_s, u"¡Hola! *VTA-0042*"_s),
             u"https://api.whatsapp.com/send?phone=525512345678&text=%C2%A1Hola!%20*VTA-0042*"_s);
    // No number: only the message; WhatsApp lets the user choose the chat.
    QCOMPARE(WhatsAppHelper::enlaceChat(QString(), u"Hola\n👍"_s),
             u"https://api.whatsapp.com/send?text=Hola%0A%F0%9F%91%8D"_s);
}

QTEST_GUILESS_MAIN(TestWhatsAppHelper)
#include "test_whatsapp_helper.moc"
