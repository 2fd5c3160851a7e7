/*
 * Checks how cash text becomes an amount, how counted and expected totals compare, and how an
 * amount is written back as text. Two of the tests are table-driven: a data slot fills named
 * columns and rows, and the matching test slot runs once per row, fetching those columns by name.
 * The rows share no state, so each stands alone. The last test compares fixed values directly.
 */
#include "features/tienda_pos/services/caja_montos.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(CajaMontos::Cuadre)

// What a cashier types into the cash dialogs, and when a drawer is square.
class TestCajaMontos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest pairs a test with its table by name, so lectura_data must keep the name of lectura
    // plus the _data suffix; otherwise the QFETCH calls find no columns.
    void lectura_data();
    void lectura();
    void cuadre_data();
    void cuadre();
    void campoConDosDecimales();
};

void TestCajaMontos::lectura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<std::optional<double>>("pesos");

    QTest::newRow("plain") << u"1500"_s << std::optional<double>(1500.0);
    QTest::newRow("thousands comma") << u"1,500"_s << std::optional<double>(1500.0);
    QTest::newRow("grouped with cents") << u"12,345.60"_s << std::optional<double>(12345.6);
    QTest::newRow("dollar, blank and a decimal") << u"$ 1500.5"_s << std::optional<double>(1500.5);
    QTest::newRow("outer blanks") << u"  987.60 "_s << std::optional<double>(987.6);
    QTest::newRow("leading point") << u".5"_s << std::optional<double>(0.5);
    QTest::newRow("trailing point") << u"20."_s << std::optional<double>(20.0);
    // Half a cent goes up: three decimals are accepted, but the amount comes back as 100.01.
    QTest::newRow("rounded to the cent") << u"100.005"_s << std::optional<double>(100.01);
    QTest::newRow("zero") << u"0"_s << std::optional<double>(0.0);
    QTest::newRow("empty") << QString() << std::optional<double>();
    QTest::newRow("only a dollar sign") << u"$"_s << std::optional<double>();
    QTest::newRow("letters") << u"mil"_s << std::optional<double>();
    // A comma is only accepted as a thousands separator with three digits after it, so 15,00 is
    // refused rather than read as 1500.
    QTest::newRow("misplaced comma") << u"15,00"_s << std::optional<double>();
    QTest::newRow("decimal comma") << u"1500,50"_s << std::optional<double>();
    QTest::newRow("inner blank") << u"1 500"_s << std::optional<double>();
    QTest::newRow("negative") << u"-50"_s << std::optional<double>();
    QTest::newRow("exponent") << u"1e3"_s << std::optional<double>();
    QTest::newRow("two points") << u"1.2.3"_s << std::optional<double>();
}

// An unreadable text is no amount at all, never a zero the drawer would be compared with.
void TestCajaMontos::lectura()
{
    QFETCH(QString, texto);
    QFETCH(std::optional<double>, pesos);
    const std::optional<double> leido = CajaMontos::leer(texto);
    // QCOMPARE leaves the function on a mismatch, so the dereference below is reached only when
    // both optionals hold a value.
    QCOMPARE(leido.has_value(), pesos.has_value());
    if (pesos)
        QCOMPARE(*leido, *pesos);
}

void TestCajaMontos::cuadre_data()
{
    QTest::addColumn<double>("contado");
    QTest::addColumn<double>("esperado");
    QTest::addColumn<CajaMontos::Cuadre>("cuadre");
    QTest::addColumn<double>("diferencia");

    QTest::newRow("exact") << 1750.0 << 1750.0 << CajaMontos::Cuadre::Exacto << 0.0;
    QTest::newRow("one cent over") << 1750.01 << 1750.0 << CajaMontos::Cuadre::Sobrante << 0.01;
    QTest::newRow("one cent short") << 1749.99 << 1750.0 << CajaMontos::Cuadre::Faltante << -0.01;
    // In floating point 1000.01 - 1000 is 0.00999…: a cent over must not read as square.
    QTest::newRow("a cent over a round figure") << 1000.01 << 1000.0 << CajaMontos::Cuadre::Sobrante << 0.01;
    QTest::newRow("over") << 1762.5 << 1750.0 << CajaMontos::Cuadre::Sobrante << 12.5;
    QTest::newRow("short") << 1725.0 << 1750.0 << CajaMontos::Cuadre::Faltante << -25.0;
    // The 0.004 left over rounds to 0.00. The raw difference must also give Exacto, while the raw
    // 0.00999… above must give Sobrante, so cuadreDe cannot simply test the sign.
    QTest::newRow("below a cent is square") << 1750.004 << 1750.0 << CajaMontos::Cuadre::Exacto << 0.0;
}

void TestCajaMontos::cuadre()
{
    QFETCH(double, contado);
    QFETCH(double, esperado);
    QFETCH(CajaMontos::Cuadre, cuadre);
    QFETCH(double, diferencia);
    const double calculada = CajaMontos::diferencia(contado, esperado);
    // QCOMPARE on doubles allows a tiny relative error, but none against 0.0, so the square rows
    // need a difference of exactly zero.
    QCOMPARE(calculada, diferencia);
    QCOMPARE(CajaMontos::cuadreDe(calculada), cuadre);
    // A stored difference reads the same way.
    QCOMPARE(CajaMontos::cuadreDe(contado - esperado), cuadre);
}

void TestCajaMontos::campoConDosDecimales()
{
    // Field text keeps two decimals, padding 987.6 and rounding 12345.678, and has no thousands
    // comma.
    QCOMPARE(CajaMontos::paraCampo(987.6), u"987.60"_s);
    QCOMPARE(CajaMontos::paraCampo(12345.678), u"12345.68"_s);
}

QTEST_GUILESS_MAIN(TestCajaMontos)
#include "test_caja_montos.moc"
