/*
 * Checks how NumeroTexto reads numbers typed by a person, with optional dollar sign, grouping
 * commas and decimals. One table pairs each text with its value or with an empty optional, which
 * stands for text that is refused. A separate test covers leerDinero, which also rounds to the
 * cent.
 */
#include "utils/numero_texto.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestNumeroTexto : public QObject {
    Q_OBJECT
private slots:
    void lectura_data();
    void lectura();
    void dineroAlCentavo();
};

void TestNumeroTexto::lectura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<std::optional<double>>("valor");
    // Blanks around the number are dropped and grouping commas are removed, but a blank between
    // digits is refused, as the "inner blank" row shows.
    QTest::newRow("grouped thousands") << u" 1,250.50 "_s << std::optional<double>(1250.5);
    QTest::newRow("grouped millions") << u"1,500,000"_s << std::optional<double>(1500000.0);
    QTest::newRow("plain") << u"1500"_s << std::optional<double>(1500.0);
    QTest::newRow("dollar sign") << u"$ 100"_s << std::optional<double>(100.0);
    QTest::newRow("quantity with decimals") << u"1.5"_s << std::optional<double>(1.5);
    QTest::newRow("leading point") << u".5"_s << std::optional<double>(0.5);
    QTest::newRow("zero") << u"0"_s << std::optional<double>(0.0);
    QTest::newRow("minus zero is zero") << u"-0"_s << std::optional<double>(0.0);
    // A negative number is read as it stands; rejecting it is left to whoever asked for the
    // number.
    QTest::newRow("negative kept for the caller") << u"-3"_s << std::optional<double>(-3.0);
    QTest::newRow("negative amount") << u"-$ 20.5"_s << std::optional<double>(-20.5);
    // A comma is accepted only as a thousands separator with three digits after it, so 2,5 is
    // refused and read neither as 25 nor as 2.5.
    QTest::newRow("misplaced comma") << u"2,5"_s << std::optional<double>();
    QTest::newRow("decimal comma") << u"1500,50"_s << std::optional<double>();
    // A comma after a lone 0 is a decimal comma whatever follows: never five hundred.
    QTest::newRow("decimal comma after 0") << u"0,5"_s << std::optional<double>();
    QTest::newRow("three decimals after 0") << u"0,500"_s << std::optional<double>();
    QTest::newRow("three decimals after 00") << u"00,500"_s << std::optional<double>();
    // Three digits follow the comma here, yet the group before it starts with 0, which is enough
    // to refuse the text.
    QTest::newRow("leading zero group") << u"012,345"_s << std::optional<double>();
    QTest::newRow("negative after 0") << u"-0,500"_s << std::optional<double>();
    QTest::newRow("one thousand five hundred") << u"1,500"_s << std::optional<double>(1500.0);
    QTest::newRow("grouped with decimals") << u"12,345.5"_s << std::optional<double>(12345.5);
    // Twelve digits are accepted, while the thirteen of the "past a trillion" row are refused.
    QTest::newRow("full leading group") << u"$999,999,999,999"_s << std::optional<double>(999999999999.0);
    QTest::newRow("letters") << u"abc"_s << std::optional<double>();
    QTest::newRow("digits then letters") << u"12abc"_s << std::optional<double>();
    QTest::newRow("empty") << QString() << std::optional<double>();
    QTest::newRow("only a sign") << u"-"_s << std::optional<double>();
    // Exponents and "nan" are forms that general number parsers often accept; here they count as
    // letters.
    QTest::newRow("exponent") << u"1e999"_s << std::optional<double>();
    QTest::newRow("not a number") << u"nan"_s << std::optional<double>();
    QTest::newRow("inner blank") << u"1 500"_s << std::optional<double>();
    QTest::newRow("two points") << u"1.2.3"_s << std::optional<double>();
    QTest::newRow("past a trillion") << u"1234567890123"_s << std::optional<double>();
}

// Unreadable text is no number at all, never a zero that a total or a stock move would take.
void TestNumeroTexto::lectura()
{
    QFETCH(QString, texto);
    QFETCH(std::optional<double>, valor);
    const std::optional<double> leido = NumeroTexto::leer(texto);
    // Presence is compared first, because reading the value of an empty optional is undefined.
    QCOMPARE(leido.has_value(), valor.has_value());
    if (valor)
        QCOMPARE(*leido, *valor);
}

void TestNumeroTexto::dineroAlCentavo()
{
    // Half a cent rounds up, so 100.005 gives 100.01, while 1,234.564 drops its last 4 and gives
    // 1234.56.
    QCOMPARE(NumeroTexto::leerDinero(u"100.005"_s), std::optional<double>(100.01));
    QCOMPARE(NumeroTexto::leerDinero(u"1,234.564"_s), std::optional<double>(1234.56));
    // Reading money keeps the comma rule: two digits after the comma are refused, not taken as
    // cents.
    QVERIFY(!NumeroTexto::leerDinero(u"12,34"_s));
}

QTEST_GUILESS_MAIN(TestNumeroTexto)
#include "test_numero_texto.moc"
