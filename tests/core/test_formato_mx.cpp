/*
 * Checks the text FormatoMx makes from amounts and dates: pesos with grouped thousands and two
 * decimals, day-first dates, and long dates in Spanish. Amounts and ISO texts come from tables run
 * row by row, while the long forms are compared directly.
 */
#include "utils/formato_mx.h"

#include <QTest>

class TestFormatoMx : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moneda_data();
    void moneda();
    void fechas_data();
    void fechas();
    void fechasLargasEnEspanol();
};

void TestFormatoMx::moneda_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("miles") << 1234.5 << QStringLiteral("$1,234.50");
    QTest::newRow("negativo") << -1234.5 << QStringLiteral("-$1,234.50");
    QTest::newRow("cero") << 0.0 << QStringLiteral("$0.00");
    // Half a cent rounds up to a whole one, so 0.005 gives 0.01.
    QTest::newRow("medio centavo") << 0.005 << QStringLiteral("$0.01");
    QTest::newRow("millon") << 1e6 << QStringLiteral("$1,000,000.00");
    QTest::newRow("suma binaria") << (0.1 + 0.2) << QStringLiteral("$0.30");
    // The double nearest to 1.005 lies slightly below it, so rounding its exact binary value would
    // give $1.00; the expected text follows the decimal figure as typed.
    QTest::newRow("redondeo 1.005") << 1.005 << QStringLiteral("$1.01");
    // An amount that rounds to zero loses its minus sign, so "-$0.00" does not appear.
    QTest::newRow("cero negativo") << -0.001 << QStringLiteral("$0.00");
    // Rounding comes before grouping: 999.999 becomes 1000.00, which then needs a comma.
    QTest::newRow("centenas") << 999.999 << QStringLiteral("$1,000.00");
    QTest::newRow("no numero") << qQNaN() << QStringLiteral("$0.00");
}

void TestFormatoMx::moneda()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(FormatoMx::moneda(amount), expected);
}

void TestFormatoMx::fechas_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("fechaHora");
    QTest::newRow("con milisegundos") << QStringLiteral("2025-03-09T14:05:09.123")
                                      << QStringLiteral("09/03/2025") << QStringLiteral("09/03/2025 14:05");
    // A date without a time counts as midnight.
    QTest::newRow("sin hora") << QStringLiteral("2025-03-09") << QStringLiteral("09/03/2025")
                              << QStringLiteral("09/03/2025 00:00");
    // Text that is not a date gives an empty string in both formats, the same as empty input.
    QTest::newRow("ilegible") << QStringLiteral("ayer") << QString() << QString();
    QTest::newRow("vacia") << QString() << QString() << QString();
}

void TestFormatoMx::fechas()
{
    QFETCH(QString, iso);
    QFETCH(QString, fecha);
    QFETCH(QString, fechaHora);
    QCOMPARE(FormatoMx::fechaDeIso(iso), fecha);
    QCOMPARE(FormatoMx::fechaHoraDeIso(iso), fechaHora);
    QCOMPARE(FormatoMx::fecha(QDate(2025, 3, 9)), QStringLiteral("09/03/2025"));
}

void TestFormatoMx::fechasLargasEnEspanol()
{
    QCOMPARE(FormatoMx::fechaLarga(QDate(2025, 3, 9)), QStringLiteral("domingo, 9 de marzo de 2025"));
    QCOMPARE(FormatoMx::mesAnio(QDate(2025, 12, 1)), QStringLiteral("diciembre 2025"));
}

QTEST_GUILESS_MAIN(TestFormatoMx)
#include "test_formato_mx.moc"
