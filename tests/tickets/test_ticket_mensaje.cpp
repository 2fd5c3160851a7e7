/*
 * Pins the WhatsApp text that mensajeTicketWhatsApp() builds from the items, the sale and the
 * settings. The expected message is put together from cabecera(), the lines particular to the row
 * and cierre(), then joined by mensaje() and compared whole. The other tests look at one matter
 * each: the date, the quotation line, the business name, and data that must be refused with
 * EscPos::ErrorTicket. Some of them fix the clock, which is shared state, so cleanup() puts the
 * system clock back.
 */
#include "escpos/escpos.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "features/tienda_pos/services/venta_ticket_acciones.h"
#include "utils/clock.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Appears twice in a message: before the products and, through cierre(), before the total. The
// length counts, since the text is compared whole.
const QString kRegla = u"------------------------------"_s;

// The message as WhatsApp shows it: every line ended by a line break.
QString mensaje(const QStringList &lineas)
{
    // join() puts breaks only between lines, so the last one is added by hand: the lines a and b
    // give "a\nb\n".
    return lineas.join(u'\n') + u'\n';
}

// The date comes in as finished text, for example "09/03/2025 10:30", so the expected value does
// not depend on the formatting under test.
QStringList cabecera(const QString &folio, const QString &fecha)
{
    // No name in the settings: the message's own wording.
    return {u"🏍️ *TICKET DE COMPRA - RAVELTO*"_s, u"📄 *Folio:* "_s + folio, u"📅 *Fecha:* "_s + fecha};
}

// The null string in the list becomes the blank line between the total and the thanks.
QStringList cierre(const QString &total)
{
    return {kRegla, u"💰 *TOTAL:* "_s + total, QString(), u"¡Muchas gracias por su preferencia! 🛠️"_s};
}

// The unit price is set to the line's amount whatever the quantity. For 2 pieces with an amount of
// 700 the message must say $700.00; if it multiplied price by quantity it would say $1,400.00 and
// the row would fail.
Row linea(const QVariant &cantidad, const QString &descripcion, double importe)
{
    return Row{{u"clave"_s, u"X-1"_s},
               {u"descripcion"_s, descripcion},
               {u"cantidad"_s, cantidad},
               {u"precio_unitario"_s, importe},
               {u"importe"_s, importe}};
}

} // namespace

class TestTicketMensaje : public QObject {
    Q_OBJECT

private slots:
    // Runs after a failed row as well, so a clock fixed by one test does not reach the next.
    void cleanup() { Clock::useSystem(); }

    void mensajeDeLaVenta_data();
    void mensajeDeLaVenta();
    void fechaDeLaVentaNoDelEnvio();
    void mapaDeLaVentaSinCotizacion();
    void nombreDelNegocio_data();
    void nombreDelNegocio();
    void datoIlegibleRechazado_data();
    void datoIlegibleRechazado();
};

void TestTicketMensaje::mensajeDeLaVenta_data()
{
    QTest::addColumn<Row>("venta");
    QTest::addColumn<Rows>("items");
    QTest::addColumn<QString>("esperado");

    const Rows dos{linea(qint64(2), u"Balatas Delanteras FT150"_s, 700.0),
                   linea(qint64(1), u"Llanta 90/90-18"_s, 1050.0)};
    // Shared by the rows that sell both items. The amounts carry a thousands separator and two
    // decimals, and the code "X-1" must not show up.
    const QStringList productos{u"*PRODUCTOS / SERVICIOS:*"_s, u"• 2 x Balatas Delanteras FT150 = $700.00"_s,
                                u"• 1 x Llanta 90/90-18 = $1,050.00"_s};

    // Discount, change and customer are on the ticket, not in the message.
    QTest::newRow("cash with change, discount, customer and quote")
        << Row{{u"folio"_s, u"VTA-0042"_s},
               {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
               {u"subtotal"_s, 1750.0},
               {u"descuento"_s, 175.0},
               {u"porcentaje_descuento"_s, 10.0},
               {u"total"_s, 1575.0},
               {u"forma_pago"_s, u"Efectivo"_s},
               {u"recibido"_s, 1600.0},
               {u"cambio"_s, 25.0},
               {u"cotizacion_folio"_s, u"COT-0007"_s},
               {u"cliente_nombre"_s, u"Juan Pérez"_s}}
        << dos
        << mensaje(cabecera(u"VTA-0042"_s, u"09/03/2025 10:30"_s) +
                   QStringList{u"📋 *Cotización:* COT-0007"_s, u"💳 *Forma de pago:* Efectivo"_s, kRegla} + productos +
                   cierre(u"$1,575.00"_s));

    QTest::newRow("card, no discount, no customer, no quote")
        << Row{{u"folio"_s, u"VTA-0043"_s}, {u"fecha"_s, u"2025-12-31T23:59:00.000"_s},
               {u"subtotal"_s, 1750.0},     {u"descuento"_s, 0.0},
               {u"total"_s, 1750.0},        {u"forma_pago"_s, u"Tarjeta"_s}}
        << dos
        << mensaje(cabecera(u"VTA-0043"_s, u"31/12/2025 23:59"_s) +
                   QStringList{u"💳 *Forma de pago:* Tarjeta"_s, kRegla} + productos + cierre(u"$1,750.00"_s));

    // The condition line follows from the payment method being Crédito; the cash, card and
    // transfer rows have none. 1750 less 87.5 gives the 1662.50 shown, and the discount itself is
    // not mentioned.
    QTest::newRow("credit with customer and discount: the condition line")
        << Row{{u"folio"_s, u"VTA-0044"_s},
               {u"fecha"_s, u"2025-01-05T08:05:00.000"_s},
               {u"subtotal"_s, 1750.0},
               {u"descuento"_s, 87.5},
               {u"total"_s, 1662.5},
               {u"forma_pago"_s, u"Crédito"_s},
               {u"cliente_nombre"_s, u"Taller Hernández"_s}}
        << dos
        << mensaje(cabecera(u"VTA-0044"_s, u"05/01/2025 08:05"_s) +
                   QStringList{u"💳 *Forma de pago:* Crédito"_s, u"📝 *Condición:* Venta a Crédito / Pagaré registrado"_s,
                               kRegla} +
                   productos + cierre(u"$1,662.50"_s));

    // This sale has no subtotal and no discount entry, so the message must manage with the total
    // alone.
    QTest::newRow("transfer: no condition line")
        << Row{{u"folio"_s, u"VTA-0045"_s},
               {u"fecha"_s, u"2025-01-05T08:05:00.000"_s},
               {u"total"_s, 1750.0},
               {u"forma_pago"_s, u"Transferencia"_s}}
        << dos
        << mensaje(cabecera(u"VTA-0045"_s, u"05/01/2025 08:05"_s) +
                   QStringList{u"💳 *Forma de pago:* Transferencia"_s, kRegla} + productos + cierre(u"$1,750.00"_s));

    // A quotation folio that is present prints its line even with no text in it. Whether the value
    // exists decides, not its length.
    QTest::newRow("quote folio empty but given: the label alone")
        << Row{{u"folio"_s, u"VTA-0046"_s},
               {u"fecha"_s, u"2025-01-05T08:05:00.000"_s},
               {u"total"_s, 25.0},
               {u"forma_pago"_s, u"Efectivo"_s},
               {u"cotizacion_folio"_s, QString(u""_s)}}
        << Rows{linea(qint64(1), u"Filtro"_s, 25.0)}
        << mensaje(cabecera(u"VTA-0046"_s, u"05/01/2025 08:05"_s) +
                   QStringList{u"📋 *Cotización:* "_s, u"💳 *Forma de pago:* Efectivo"_s, kRegla,
                               u"*PRODUCTOS / SERVICIOS:*"_s, u"• 1 x Filtro = $25.00"_s} +
                   cierre(u"$25.00"_s));

    // This QVariant has a type but no content: isValid() is true and isNull() is true as well. A
    // test for validity alone would print an empty quotation line here.
    QTest::newRow("quote folio a database null: no line")
        << Row{{u"folio"_s, u"VTA-0047"_s},
               {u"fecha"_s, u"2025-01-05T08:05:00.000"_s},
               {u"total"_s, 25.0},
               {u"forma_pago"_s, u"Efectivo"_s},
               {u"cotizacion_folio"_s, QVariant(QMetaType::fromType<QString>())}}
        << Rows{linea(qint64(1), u"Filtro"_s, 25.0)}
        << mensaje(cabecera(u"VTA-0047"_s, u"05/01/2025 08:05"_s) +
                   QStringList{u"💳 *Forma de pago:* Efectivo"_s, kRegla, u"*PRODUCTOS / SERVICIOS:*"_s,
                               u"• 1 x Filtro = $25.00"_s} +
                   cierre(u"$25.00"_s));

    // The empty item becomes "1 x  = $0.00", with two spaces where the description is missing. The
    // total reads $0.00 although the other line is worth 237.50, so it is taken from the sale and
    // not added up. The date is given because it has no default.
    QTest::newRow("defaults: folio, method, total, quantity, description, amount")
        << Row{{u"fecha"_s, u"2025-01-05T08:05:00.000"_s}} << Rows{Row{}, linea(2.5, u"Aceite a granel"_s, 237.5)}
        << mensaje(cabecera(u"Venta"_s, u"05/01/2025 08:05"_s) +
                   QStringList{u"💳 *Forma de pago:* Efectivo"_s, kRegla, u"*PRODUCTOS / SERVICIOS:*"_s,
                               u"• 1 x  = $0.00"_s, u"• 2.5 x Aceite a granel = $237.50"_s} +
                   cierre(u"$0.00"_s));
}

void TestTicketMensaje::mensajeDeLaVenta()
{
    QFETCH(Row, venta);
    QFETCH(Rows, items);
    QFETCH(QString, esperado);
    // The settings are empty here, which is why cabecera() expects the name RAVELTO.
    QCOMPARE(TicketPrinterService::mensajeTicketWhatsApp(items, venta, Row{}), esperado);
}

// An old sale sent from the history today still says when it was sold.
void TestTicketMensaje::fechaDeLaVentaNoDelEnvio()
{
    // The clock is set more than a year after the sale, so a message that took the present date
    // would show 01/07/2026 and be caught below.
    Clock::setFixed(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    const Row venta{{u"folio"_s, u"VTA-0042"_s}, {u"fecha"_s, u"2025-03-09T10:30:00.000"_s}, {u"total"_s, 25.0}};
    const QString texto = TicketPrinterService::mensajeTicketWhatsApp({}, venta, Row{});
    // The line breaks at both ends make the match cover the whole line, not just a part of it.
    QVERIFY(texto.contains(u"\n📅 *Fecha:* 09/03/2025 10:30\n"_s));
    QVERIFY(!texto.contains(u"01/07/2026"_s));
}

// The sale screen's own map: a sale without a link carries no quotation line.
void TestTicketMensaje::mapaDeLaVentaSinCotizacion()
{
    VentaTicket t;
    t.venta.folio = u"VTA-0100"_s;
    t.venta.fecha = u"2025-03-09T10:00:00.000"_s;
    t.venta.forma = FormaPago::Efectivo;
    // Given that an empty folio prints its label, mapaVenta() must leave the folio out or null
    // when the sale has no link. An empty string in the map would bring the line back.
    QVERIFY(!TicketPrinterService::mensajeTicketWhatsApp({}, t.mapaVenta(), Row{}).contains(u"Cotización"_s));
    // Setting this one field is enough to make the line appear; the rest of the sale stays as it
    // was.
    t.folioVinculo = u"COT-0007"_s;
    QVERIFY(TicketPrinterService::mensajeTicketWhatsApp({}, t.mapaVenta(), Row{})
                .contains(u"\n📋 *Cotización:* COT-0007\n"_s));
}

void TestTicketMensaje::nombreDelNegocio_data()
{
    QTest::addColumn<Row>("configuracion");
    QTest::addColumn<QString>("cabecera");
    // The name is trimmed and put in capitals, accents included: " Motos El Güero " becomes "MOTOS
    // EL GÜERO".
    QTest::newRow("el de los ajustes") << Row{{u"nombre_negocio"_s, u" Motos El Güero "_s}}
                                       << u"🏍️ *TICKET DE COMPRA - MOTOS EL GÜERO*\n"_s;
    // A name made of spaces counts as none, so the standard wording is used as if the setting were
    // missing.
    QTest::newRow("en blanco") << Row{{u"nombre_negocio"_s, u"  "_s}}
                               << u"🏍️ *TICKET DE COMPRA - RAVELTO*\n"_s;
}

void TestTicketMensaje::nombreDelNegocio()
{
    QFETCH(Row, configuracion);
    QFETCH(QString, cabecera);
    const Row venta{{u"folio"_s, u"VTA-0042"_s}, {u"fecha"_s, u"2025-03-09T10:30:00.000"_s}, {u"total"_s, 25.0}};
    // The expected header ends in an asterisk and a line break, so anything left over after the
    // name would make this fail.
    QVERIFY(TicketPrinterService::mensajeTicketWhatsApp({}, venta, configuracion).startsWith(cabecera));
}

void TestTicketMensaje::datoIlegibleRechazado_data()
{
    QTest::addColumn<Row>("venta");
    QTest::addColumn<Rows>("items");
    QTest::addColumn<QString>("motivo");

    const QString fecha = u"La fecha de la venta no se puede leer."_s;
    // Valid as it stands. The sales below are copies with one entry changed, so each error has a
    // single cause.
    const Row base{{u"folio"_s, u"VTA-0042"_s}, {u"fecha"_s, u"2025-03-09T10:30:00.000"_s}, {u"total"_s, 25.0}};
    Row sinFecha = base;
    sinFecha.remove(u"fecha"_s);
    Row palabra = base;
    palabra.insert(u"fecha"_s, u"ayer"_s);
    Row vacia = base;
    vacia.insert(u"fecha"_s, QString());
    Row totalTexto = base;
    // "25" reads as a number but is text, and it is refused all the same. The reason given names
    // the key, "total" here and "importe" for an item.
    totalTexto.insert(u"total"_s, u"25"_s);
    Row importeTexto{{u"importe"_s, u"$25"_s}};

    // Missing, unreadable and empty dates share one reason, so the user sees the same sentence in
    // the three cases.
    QTest::newRow("no date") << sinFecha << Rows{} << fecha;
    QTest::newRow("date as a word") << palabra << Rows{} << fecha;
    QTest::newRow("empty date") << vacia << Rows{} << fecha;
    QTest::newRow("total as text") << totalTexto << Rows{} << u"El dato “total” del ticket no es un número."_s;
    QTest::newRow("amount as text") << base << Rows{importeTexto} << u"El dato “importe” del ticket no es un número."_s;
}

// Refused rather than sent with the sending moment or a zero in place of what was sold.
void TestTicketMensaje::datoIlegibleRechazado()
{
    QFETCH(Row, venta);
    QFETCH(Rows, items);
    QFETCH(QString, motivo);
    Clock::setFixed(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    // Written out instead of using QVERIFY_THROWS_EXCEPTION because the wording of the error is
    // compared too. Another type of exception is not caught here and makes the test fail.
    try {
        TicketPrinterService::mensajeTicketWhatsApp(items, venta, Row{});
        QFAIL("the message was built");
    } catch (const EscPos::ErrorTicket &error) {
        QCOMPARE(error.message(), motivo);
    }
}

QTEST_GUILESS_MAIN(TestTicketMensaje)
#include "test_ticket_mensaje.moc"
