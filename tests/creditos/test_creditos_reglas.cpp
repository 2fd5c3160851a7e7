/*
 * Checks the credit rules with Qt Test: account status, client card colours, payment amounts,
 * credit settings, the reminder text and a 12-hour date format. Each _data slot fills a table, and
 * the slot of the same name runs once per row, fetching its cells by column name, so names and
 * types must match in both. Only mensajeRecordatorio has no table and compares whole strings
 * directly. A new TestEnv surrounds every run, and the rows share no other state.
 */
#include "features/creditos/services/creditos_reglas.h"
#include "support/test_env.h"
#include "utils/formato_mx.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using CreditosReglas::BordeTarjeta;
using CreditosReglas::ColorBarra;
using CreditosReglas::EstadoCuenta;

// QTest stores table cells by metatype, so these enums are declared before the first addColumn or
// QFETCH that uses them. The macro specialises a Qt template and must stay at global scope with
// qualified names.
Q_DECLARE_METATYPE(CreditosReglas::ColorBarra)
Q_DECLARE_METATYPE(CreditosReglas::BordeTarjeta)
Q_DECLARE_METATYPE(CreditosReglas::EstadoCuenta)

class TestCreditosReglas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, not just once per slot. The reset in
    // cleanup matters: without it, the next make_unique would build a second TestEnv while the old
    // one is still alive. No test body reads m_env; it is held only for its lifetime.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void estadoMostrado_data();
    void estadoMostrado();
    void tarjetaCliente_data();
    void tarjetaCliente();
    void montoAbono_data();
    void montoAbono();
    void configCredito_data();
    void configCredito();
    void mensajeRecordatorio();
    void fechaHoraDoceHoras_data();
    void fechaHoraDoceHoras();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Today's date is a column rather than the system clock, so results don't change with the day the
// tests run. An account becomes overdue the day after its due date: due 2025-03-09 is still
// Pendiente that day and Vencida on 2025-03-10.
void TestCreditosReglas::estadoMostrado_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("vence");
    QTest::addColumn<QString>("hoy");
    QTest::addColumn<EstadoCuenta>("esperado");
    QTest::newRow("due today") << u"PENDIENTE"_s << u"2025-03-09"_s << u"2025-03-09"_s << EstadoCuenta::Pendiente;
    QTest::newRow("the next day") << u"PENDIENTE"_s << u"2025-03-09"_s << u"2025-03-10"_s << EstadoCuenta::Vencida;
    QTest::newRow("across a month") << u"PENDIENTE"_s << u"2025-02-28"_s << u"2025-03-01"_s << EstadoCuenta::Vencida;
    QTest::newRow("paid and late") << u"PAGADO"_s << u"2025-01-01"_s << u"2025-03-09"_s << EstadoCuenta::Pagada;
    QTest::newRow("no due date") << u"PENDIENTE"_s << QString() << u"2025-03-09"_s << EstadoCuenta::Pendiente;
    // A past date alone is not enough to be overdue. CANCELADO falls back to Pendiente, while
    // PAGADO has its own result.
    QTest::newRow("cancelled is never overdue")
        << u"CANCELADO"_s << u"2025-01-01"_s << u"2025-03-09"_s << EstadoCuenta::Pendiente;
}

void TestCreditosReglas::estadoMostrado()
{
    QFETCH(QString, estado);
    QFETCH(QString, vence);
    QFETCH(QString, hoy);
    QFETCH(EstadoCuenta, esperado);
    Row cuenta{{u"estado"_s, estado}};
    // A null QString leaves the key out of the row altogether, so the "no due date" case tests a
    // missing field rather than an empty one.
    if (!vence.isNull())
        cuenta.insert(u"fecha_vencimiento"_s, vence);
    QCOMPARE(CreditosReglas::estadoMostrado(cuenta, hoy), esperado);
    // Ties the two functions together: cuentaVencida must be true exactly when the displayed
    // status is Vencida.
    QCOMPARE(CreditosReglas::cuentaVencida(cuenta, hoy), esperado == EstadoCuenta::Vencida);
}

void TestCreditosReglas::tarjetaCliente_data()
{
    QTest::addColumn<double>("saldo");
    QTest::addColumn<double>("limite");
    QTest::addColumn<int>("vencidas");
    QTest::addColumn<bool>("conDeuda");
    QTest::addColumn<int>("porcentaje");
    QTest::addColumn<ColorBarra>("barra");
    QTest::addColumn<BordeTarjeta>("borde");
    QTest::newRow("half a cent is no debt")
        << 0.005 << 0.0 << 0 << false << 0 << ColorBarra::Verde << BordeTarjeta::Gris;
    // Debt starts above one cent: 0.01 does not count and 0.02 does.
    QTest::newRow("one cent is no debt") << 0.01 << 0.0 << 0 << false << 0 << ColorBarra::Verde << BordeTarjeta::Gris;
    QTest::newRow("two cents are debt") << 0.02 << 0.0 << 0 << true << 0 << ColorBarra::Verde << BordeTarjeta::Gris;
    QTest::newRow("85 % orange") << 850.0 << 1000.0 << 0 << true << 85 << ColorBarra::Naranja << BordeTarjeta::Gris;
    QTest::newRow("80 % exactly green") << 800.0 << 1000.0 << 0 << true << 80 << ColorBarra::Verde
                                        << BordeTarjeta::Gris;
    // The percentage is cut to 80, the same number as in the green row above, yet the bar is
    // orange. The colour therefore cannot be chosen from the integer percentage.
    QTest::newRow("a cent past 80 % orange")
        << 800.01 << 1000.0 << 0 << true << 80 << ColorBarra::Naranja << BordeTarjeta::Gris;
    // In doubles 0.29 * 100 gives 28.999999999999996, which would truncate to 28. Expecting 29
    // requires working from whole cents.
    QTest::newRow("29 % truncated in cents")
        << 0.29 << 1.0 << 0 << true << 29 << ColorBarra::Verde << BordeTarjeta::Gris;
    QTest::newRow("99.99 % cut, not rounded")
        << 999.99 << 1000.0 << 0 << true << 99 << ColorBarra::Naranja << BordeTarjeta::Gris;
    QTest::newRow("at the limit: not over")
        << 1000.0 << 1000.0 << 0 << true << 100 << ColorBarra::Naranja << BordeTarjeta::Gris;
    QTest::newRow("over the limit capped at 100, red bar, amber border")
        << 1200.0 << 1000.0 << 0 << true << 100 << ColorBarra::Rojo << BordeTarjeta::Ambar;
    // Being overdue outranks being over the limit: the same amounts give an amber border with no
    // overdue accounts and a red one with one.
    QTest::newRow("over the limit and overdue: red border")
        << 1200.0 << 1000.0 << 1 << true << 100 << ColorBarra::Rojo << BordeTarjeta::Rojo;
    // With a limit of 0 there is nothing to divide by, so the percentage stays 0 and the bar
    // green, while the border still reports the overdue accounts.
    QTest::newRow("overdue without a limit")
        << 300.0 << 0.0 << 2 << true << 0 << ColorBarra::Verde << BordeTarjeta::Rojo;
}

void TestCreditosReglas::tarjetaCliente()
{
    QFETCH(double, saldo);
    QFETCH(double, limite);
    QFETCH(int, vencidas);
    QFETCH(bool, conDeuda);
    QFETCH(int, porcentaje);
    QFETCH(ColorBarra, barra);
    QFETCH(BordeTarjeta, borde);
    const auto t = CreditosReglas::tarjetaCliente(
        Row{{u"saldo_actual"_s, saldo}, {u"limite_credito"_s, limite}, {u"cuentas_vencidas"_s, vencidas}});
    QCOMPARE(t.conDeuda, conDeuda);
    QCOMPARE(CreditosReglas::hayDeuda(saldo), conDeuda);
    QCOMPARE(t.conLimite, limite > 0);
    QCOMPARE(t.porcentaje, porcentaje);
    // The fraction has no expected column, only a range. The 1200 of 1000 row proves the upper
    // cap, and the rows without a limit prove that it is still a number, since NaN would fail both
    // comparisons.
    QVERIFY(t.usado >= 0.0 && t.usado <= 1.0);
    QCOMPARE(t.barra, barra);
    QCOMPARE(t.borde, borde);
}

// Valid text lowers the balance; rejected text must leave it untouched, which is why every invalid
// row expects $300.00.
void TestCreditosReglas::montoAbono_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("saldo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("nuevoSaldo");
    QTest::newRow("blanks around") << u"  150.5  "_s << 300.0 << true << u"$149.50"_s;
    QTest::newRow("thousands and sign") << u"$1,200.00"_s << 1500.0 << true << u"$300.00"_s;
    // Overpaying is accepted as input, but the resulting balance stops at zero instead of showing
    // -200.
    QTest::newRow("above the balance shows 0") << u"500"_s << 300.0 << true << u"$0.00"_s;
    // In doubles 0.3 - 0.1 lands just under 0.2, so cutting to cents would show $0.19.
    QTest::newRow("cents without drift") << u"0.1"_s << 0.3 << true << u"$0.20"_s;
    QTest::newRow("empty") << QString() << 300.0 << false << u"$300.00"_s;
    QTest::newRow("letters") << u"abc"_s << 300.0 << false << u"$300.00"_s;
    QTest::newRow("zero") << u"0"_s << 300.0 << false << u"$300.00"_s;
    QTest::newRow("below a cent") << u"0.004"_s << 300.0 << false << u"$300.00"_s;
    QTest::newRow("negative") << u"-50"_s << 300.0 << false << u"$300.00"_s;
    // Commas pass only as thousands separators, as in 1,200.00. Simply stripping them would turn
    // 150,5 into 1505.
    QTest::newRow("decimal comma") << u"150,5"_s << 300.0 << false << u"$300.00"_s;
    // A general number parser would read this as 1000, so exponent notation has to be refused
    // explicitly.
    QTest::newRow("exponent") << u"1e3"_s << 300.0 << false << u"$300.00"_s;
}

void TestCreditosReglas::montoAbono()
{
    QFETCH(QString, texto);
    QFETCH(double, saldo);
    QFETCH(bool, valido);
    QFETCH(QString, nuevoSaldo);
    QCOMPARE(CreditosReglas::leerMontoAbono(texto).has_value(), valido);
    QCOMPARE(FormatoMx::moneda(CreditosReglas::nuevoSaldo(saldo, texto)), nuevoSaldo);
}

void TestCreditosReglas::configCredito_data()
{
    QTest::addColumn<QString>("limite");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<double>("limiteLeido");
    QTest::addColumn<int>("diasLeidos");
    QTest::addColumn<QString>("error"); // empty: accepted
    // Blank days mean the default of 15, whereas a typed 0 in a later row stays 0; the two must
    // not be merged.
    QTest::newRow("both empty: 0 and 15") << QString() << u"  "_s << 0.0 << 15 << QString();
    QTest::newRow("typed") << u" 3,000.50 "_s << u" 30 "_s << 3000.5 << 30 << QString();
    QTest::newRow("zero days") << u"0"_s << u"0"_s << 0.0 << 0 << QString();
    // In the rejected rows the two numeric cells are fillers that are never compared.
    QTest::newRow("days 7.5") << u"1000"_s << u"7.5"_s << 0.0 << 0
                              << u"Escribe los días de crédito como un número entero."_s;
    QTest::newRow("negative days") << u"1000"_s << u"-3"_s << 0.0 << 0
                                   << u"Los días de crédito no pueden ser negativos."_s;
    QTest::newRow("letters in days") << u"1000"_s << u"quince"_s << 0.0 << 0
                                     << u"Escribe los días de crédito como un número entero."_s;
    QTest::newRow("negative limit") << u"-100"_s << u"15"_s << 0.0 << 0
                                    << u"El límite de crédito no puede ser negativo."_s;
    QTest::newRow("letters in limit") << u"mil"_s << u"15"_s << 0.0 << 0
                                      << u"Escribe el límite de crédito como una cantidad, por ejemplo 3000.00."_s;
}

void TestCreditosReglas::configCredito()
{
    QFETCH(QString, limite);
    QFETCH(QString, dias);
    QFETCH(double, limiteLeido);
    QFETCH(int, diasLeidos);
    QFETCH(QString, error);
    const auto leida = CreditosReglas::leerConfigCredito(limite, dias);
    QCOMPARE(leida.error, error);
    // A result carries either a config or an error text, never both and never neither.
    QCOMPARE(leida.config.has_value(), error.isEmpty());
    if (leida.config) {
        QCOMPARE(leida.config->limite, limiteLeido);
        QCOMPARE(leida.config->dias, diasLeidos);
    }
}

void TestCreditosReglas::mensajeRecordatorio()
{
    QCOMPARE(CreditosReglas::mensajeRecordatorio(u"Juan López"_s, 1250.5, u"2025-03-01"_s),
             u"Hola Juan López, le saludamos de Ravelto. Le recordamos cordialmente que presenta un saldo pendiente "
             "de $1,250.50 con fecha de vencimiento al 2025-03-01 correspondiente a sus servicios y/o refacciones. "
             "Quedamos a sus órdenes para registrar su abono o pago. ¡Muchas gracias por su preferencia!"_s);
    // The name contains %1 on purpose. With chained arg() calls, a later call would replace the
    // marker inside the name and print "Ana $80.00". The null date must also drop the whole due
    // date phrase, not leave it with a gap.
    QCOMPARE(CreditosReglas::mensajeRecordatorio(u"Ana %1"_s, 80, QString()),
             u"Hola Ana %1, le saludamos de Ravelto. Le recordamos cordialmente que presenta un saldo pendiente "
             "de $80.00 correspondiente a sus servicios y/o refacciones. "
             "Quedamos a sus órdenes para registrar su abono o pago. ¡Muchas gracias por su preferencia!"_s);
}

void TestCreditosReglas::fechaHoraDoceHoras_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("texto");
    QTest::newRow("afternoon") << u"2026-03-05T14:30:00.000"_s << u"05/03/2026 02:30 PM"_s;
    QTest::newRow("morning") << u"2025-03-09T09:05:10.123"_s << u"09/03/2025 09:05 AM"_s;
    // Hour 0 and hour 12 both print as 12, so only AM or PM separates midnight from noon.
    QTest::newRow("midnight") << u"2025-03-09T00:00:00.000"_s << u"09/03/2025 12:00 AM"_s;
    QTest::newRow("noon") << u"2025-03-09T12:00:00"_s << u"09/03/2025 12:00 PM"_s;
    // Unreadable input gives empty text. QString equality treats null and empty alike, so either
    // one passes.
    QTest::newRow("unreadable") << u"ayer"_s << QString();
}

void TestCreditosReglas::fechaHoraDoceHoras()
{
    QFETCH(QString, iso);
    QFETCH(QString, texto);
    QCOMPARE(FormatoMx::fechaHora12DeIso(iso), texto);
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this .cpp and its generated code needs the
// full definition.
QTEST_GUILESS_MAIN(TestCreditosReglas)
#include "test_creditos_reglas.moc"
