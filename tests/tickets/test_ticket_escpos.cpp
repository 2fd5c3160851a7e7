/*
 * Checks the ESC/POS bytes that generateTicketEscPosBytes() builds from three maps: settings,
 * items and sale. configuracion(), items() and venta() give one consistent sale; it is first
 * compared whole with hex fixtures and then altered one aspect at a time, looking for pieces of
 * text in the result. Nothing is sent to a printer. Where the sale has no readable date the
 * expected text is 09/03/2025 10:30, so the clock must give that moment once init() has run.
 */
#include "escpos/escpos.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "hex_fixture.h"
#include "support/test_env.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

Row configuracion(const QVariant &ancho)
{
    Row config{{u"nombre_negocio"_s, u"Motos Ravelto"_s},
               {u"rfc"_s, u"RAV010203AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12"_s},
               {u"telefono"_s, u"555-123-4567"_s}};
    // An invalid width leaves the key out of the map instead of storing an invalid value, so the
    // row without a width tests settings that lack the entry.
    if (ancho.isValid())
        config.insert(u"ancho_ticket_mm"_s, ancho);
    return config;
}

// A cash sale with a long description, a 10 % discount and change.
Row venta()
{
    // The amounts agree with each other and with items(): 10 % of 1750 is 175, which leaves 1575,
    // and 1600 received gives 25 back. Change one and the others have to follow, as do the
    // fixtures.
    return Row{{u"folio"_s, u"VTA-0042"_s},
               {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
               {u"subtotal"_s, 1750.0},
               {u"descuento"_s, 175.0},
               {u"porcentaje_descuento"_s, 10.0},
               {u"total"_s, 1575.0},
               {u"forma_pago"_s, u"Efectivo"_s},
               {u"recibido"_s, 1600.0},
               {u"cambio"_s, 25.0},
               {u"cotizacion_folio"_s, QString()},
               {u"cliente_nombre"_s, u"Juan Pérez"_s},
               {u"tipo_precio"_s, u"publico"_s}};
}

// 2 x 350 plus 1 x 1050 makes the 1750 subtotal of venta(). Two lines are needed at least, since
// datoNoNumericoFalla() spoils the one at index 1.
Rows items()
{
    return Rows{Row{{u"clave"_s, u"BAL-01"_s},
                    {u"descripcion"_s, u"Balatas Delanteras FT150"_s},
                    {u"cantidad"_s, qint64(2)},
                    {u"precio_unitario"_s, 350.0},
                    {u"importe"_s, 700.0}},
                Row{{u"clave"_s, u"LLA-18"_s},
                    {u"descripcion"_s, u"Llanta 90/90-18"_s},
                    {u"cantidad"_s, qint64(1)},
                    {u"precio_unitario"_s, 1050.0},
                    {u"importe"_s, 1050.0}}};
}

// The fixtures are hex written as text, decoded here to raw bytes. A file that cannot be opened
// aborts the run, so a wrong path does not pass for a difference in the ticket.
QByteArray fixture(const QString &nombre)
{
    QFile archivo(testDataPath(u"tickets/"_s + nombre));
    if (!archivo.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return bytesDeHex(QString::fromUtf8(archivo.readAll()));
}

// The ticket holds one byte per character, so é is E9 and not the two bytes of UTF-8. Without this
// conversion a search for "Crédito" would find nothing, and an absence check would pass for the
// wrong reason.
QByteArray latin1(const QString &texto)
{
    return texto.toLatin1();
}

} // namespace

class TestTicketEscPos : public QObject {
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void ticketCompleto_data();
    void ticketCompleto();
    void variantes_data();
    void variantes();
    void cantidades_data();
    void cantidades();
    void caracteresFueraDeLatin1NoDetienenElTicket();
    void valoresPorDefecto();
    void datoNoNumericoFalla_data();
    void datoNoNumericoFalla();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestTicketEscPos::ticketCompleto_data()
{
    QTest::addColumn<QVariant>("ancho");
    QTest::addColumn<QString>("archivo");

    QTest::newRow("58 mm") << QVariant(qint64(58)) << u"venta_58mm.hex"_s;
    QTest::newRow("80 mm") << QVariant(qint64(80)) << u"venta_80mm.hex"_s;
    // A whole number and a real are both accepted as a width. Text is not, as
    // datoNoNumericoFalla() shows with "80".
    QTest::newRow("80.0 as a real is 80 mm") << QVariant(80.0) << u"venta_80mm.hex"_s;
    QTest::newRow("57 mm is the 58 mm layout") << QVariant(qint64(57)) << u"venta_58mm.hex"_s;
    QTest::newRow("no width is 58 mm") << QVariant() << u"venta_58mm.hex"_s;
}

void TestTicketEscPos::ticketCompleto()
{
    QFETCH(QVariant, ancho);
    QFETCH(QString, archivo);
    // The comparison covers every byte, so an intended change of layout or wording must be carried
    // into both fixture files.
    COMPARE_BYTES(TicketPrinterService::generateTicketEscPosBytes(configuracion(ancho), items(), venta()),
                  fixture(archivo));
}

void TestTicketEscPos::variantes_data()
{
    // Laid over venta() key by key. A value replaces the one in the sale, and an invalid QVariant
    // removes the key.
    QTest::addColumn<Row>("cambios");
    QTest::addColumn<bool>("sinArticulos");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");

    QTest::newRow("no discount: no subtotal, no discount row")
        << Row{{u"descuento"_s, 0.0}, {u"porcentaje_descuento"_s, 0.0}} << false << QStringList{u"TOTAL:"_s}
        << QStringList{u"Subtotal:"_s, u"Descto"_s, u"Descuento:"_s};
    // The label depends on the percentage: with one it reads "Descto (10%):", without one
    // "Descuento:". The 175 taken off stays the same.
    QTest::newRow("discount without percentage")
        << Row{{u"porcentaje_descuento"_s, 0.0}} << false << QStringList{u"Subtotal:"_s, u"Descuento:"_s}
        << QStringList{u"Descto ("_s};
    // The sale keeps its discount of 175, which is not 12.5 % of 1750. The percentage is printed
    // as given and not checked against the amount.
    QTest::newRow("fractional percentage")
        << Row{{u"porcentaje_descuento"_s, 12.5}} << false << QStringList{u"Descto (12.5%):"_s} << QStringList{};
    QTest::newRow("credit sale: no received, no change")
        << Row{{u"recibido"_s, 0.0}, {u"cambio"_s, 0.0}, {u"forma_pago"_s, u"Crédito"_s}} << false
        << QStringList{u"Pago: Crédito"_s} << QStringList{u"Recibido:"_s, u"Cambio:"_s};
    QTest::newRow("walk-in sale: no customer line")
        << Row{{u"cliente_nombre"_s, QVariant()}} << false << QStringList{} << QStringList{u"Cliente:"_s};
    // The customer line depends on a name being there, not on what it says. Even the counter's own
    // name is printed when it was stored with the sale.
    QTest::newRow("stored Mostrador is printed")
        << Row{{u"cliente_nombre"_s, u"Mostrador"_s}} << false << QStringList{u"Cliente: Mostrador"_s} << QStringList{};
    QTest::newRow("quote folio, without accent") << Row{{u"cotizacion_folio"_s, u"COT-0007"_s}} << false
                                                 << QStringList{u"Cotizacion: COT-0007"_s} << QStringList{};
    // The printed ticket falls back to the present moment here, whereas mensajeTicketWhatsApp()
    // refuses the same "ayer" with an error.
    QTest::newRow("unreadable date prints now")
        << Row{{u"fecha"_s, u"ayer"_s}} << false << QStringList{u"Fecha: 09/03/2025 10:30"_s} << QStringList{};
}

void TestTicketEscPos::variantes()
{
    QFETCH(Row, cambios);
    QFETCH(bool, sinArticulos);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);

    Row datos = venta();
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) {
        // Removing the key is a case of its own: a sale with no customer entry, not one whose
        // customer has an empty name.
        if (it.value().isValid())
            datos.insert(it.key(), it.value());
        else
            datos.remove(it.key());
    }
    const QByteArray bytes = TicketPrinterService::generateTicketEscPosBytes(configuracion(qint64(58)),
                                                                             sinArticulos ? Rows{} : items(), datos);
    for (const QString &texto : presentes)
        QVERIFY2(bytes.contains(latin1(texto)), qPrintable(texto));
    for (const QString &texto : ausentes)
        QVERIFY2(!bytes.contains(latin1(texto)), qPrintable(texto));
    // ESC d 3, five line feeds and GS V 0: the paper has to be fed past the blade before the cut,
    // and nothing may follow it.
    QVERIFY(bytes.endsWith(QByteArray("\x1B\x64\x03\n\n\n\n\n\x1D\x56\x30")));
}

// A quantity is printed as it comes: 3.0 loses its decimals, 2.7 keeps them, and text such as
// "1jg" passes through. This sets it apart from the amounts, where text is an error.
void TestTicketEscPos::cantidades_data()
{
    QTest::addColumn<QVariant>("cantidad");
    QTest::addColumn<QString>("impresa");

    QTest::newRow("integer") << QVariant(qint64(3)) << u"3"_s;
    QTest::newRow("whole real") << QVariant(3.0) << u"3"_s;
    QTest::newRow("fraction") << QVariant(2.7) << u"2.7"_s;
    QTest::newRow("text") << QVariant(u"1jg"_s) << u"1jg"_s;
    QTest::newRow("missing") << QVariant() << u"1"_s;
}

void TestTicketEscPos::cantidades()
{
    QFETCH(QVariant, cantidad);
    QFETCH(QString, impresa);

    // There is no code and no unit price in this item, so it also shows that a line can be printed
    // without them.
    Row item{{u"descripcion"_s, u"Bujia"_s}, {u"importe"_s, 10.0}};
    if (cantidad.isValid())
        item.insert(u"cantidad"_s, cantidad);
    const QByteArray bytes =
        TicketPrinterService::generateTicketEscPosBytes(configuracion(qint64(58)), Rows{item}, venta());
    // The quantity column at dot 0 (left, normal: already so after the rule), then the
    // description column at 63.
    QVERIFY(bytes.contains(bytesDeHex(u"1b 24 00 00 1c 2e \""_s + impresa + u"\" 1b 24 3f 00 1c 2e \"Bujia\""_s)));
}

// Characters the ticket cannot hold are replaced by near ones: a long dash by a hyphen, curly
// quotes by straight ones, Ł by L, € by EUR. What has no near form becomes a question mark, and
// the ticket is still completed.
void TestTicketEscPos::caracteresFueraDeLatin1NoDetienenElTicket()
{
    Row config = configuracion(qint64(58));
    config.insert(u"mensaje_ticket"_s, u"¡Gracias! – Vuelva pronto 🏍️"_s);
    Row datos = venta();
    datos.insert(u"cliente_nombre"_s, u"José “Pepe” Łukasz"_s);
    Rows lineas{Row{{u"descripcion"_s, u"Aceite – 1 L €"_s}, {u"cantidad"_s, 1}, {u"importe"_s, 120.0}}};

    const QByteArray bytes = TicketPrinterService::generateTicketEscPosBytes(config, lineas, datos);
    QVERIFY(bytes.contains(QByteArray("Cliente: Jos\xE9 \"Pepe\" Lukasz\n")));
    // The euro sign's "EUR" counts as printed: 15 characters leave "Aceite - 1 L EU", the R goes on.
    QVERIFY(bytes.contains(QByteArray("\x1C.Aceite - 1 L EU")));
    QVERIFY(bytes.contains(QByteArray("\x1C.R")));
    // The motorcycle is two code points, the sign and a variation selector, yet one question mark
    // is expected. In the literal, \xA1 ends before the G because G is not a hex digit; a letter
    // from A to F there would be read as part of the escape.
    QVERIFY(bytes.contains(QByteArray("\xA1Gracias! - Vuelva pronto ?\n")));
    QVERIFY(bytes.endsWith(QByteArray("\x1D\x56\x30")));
}

// Three empty maps still give a full ticket. A missing value has a default, while a value of the
// wrong kind is an error.
void TestTicketEscPos::valoresPorDefecto()
{
    const QByteArray bytes = TicketPrinterService::generateTicketEscPosBytes(Row{}, Rows{}, Row{});
    // Alignment, bold and size are sent only when they change, which is why a second plain line
    // carries just its position. The right-hand column ends at dot 378: "$0.00" has 5 characters
    // of 12 dots, so it starts at 318, written 3e 01 (62 + 256).
    COMPARE_BYTES(bytes, bytesDeHex(uR"(
        1b 24 00 00  1b 61 31  1b 45 01  1d 21 11  1c 2e  "Ravelto" 0a
        1b 24 00 00  1b 61 30  1b 45 00  1d 21 00  1c 2e  "--------------------------------" 0a
        1b 24 00 00  1b 45 01  1c 2e  "FOLIO: VTA-0000" 0a
        1b 24 00 00  1b 45 00  1c 2e  "Fecha: 09/03/2025 10:30" 0a        # the clock's now
        1b 24 00 00  1c 2e  "Pago: Efectivo" 0a
        1b 24 00 00  1c 2e  "--------------------------------" 0a
        1b 24 00 00  1b 45 01  1c 2e  "Cant"  1b 24 3f 00  1c 2e  "Descripcion"
        1b 24 3e 01  1b 61 32  1c 2e  "Total" 0a
        1b 24 00 00  1b 61 30  1b 45 00  1c 2e  "--------------------------------" 0a
        1b 24 00 00  1c 2e  "--------------------------------" 0a     # no items: rule after rule
        1b 24 00 00  1b 45 01  1c 2e  "TOTAL:"  1b 24 3e 01  1b 61 32  1c 2e  "$0.00" 0a   # 378-5*12
        1b 24 00 00  1b 61 30  1b 45 00  1c 2e  "--------------------------------" 0a
        1b 24 00 00  1b 61 31  1c 2e  a1 "Gracias por su preferencia!" 0a
        1b 64 03  0a 0a 0a 0a 0a  1d 56 30
    )"_s));
}

// The type is what counts, not whether the text could be read as a number: "1575" and "700" are
// refused like "mil". NaN is refused too, although it is a real.
void TestTicketEscPos::datoNoNumericoFalla_data()
{
    QTest::addColumn<QString>("mapa");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QVariant>("valor");

    QTest::newRow("total as text") << u"venta"_s << u"total"_s << QVariant(u"1575"_s);
    QTest::newRow("received as text") << u"venta"_s << u"recibido"_s << QVariant(u"mil"_s);
    QTest::newRow("discount not finite") << u"venta"_s << u"descuento"_s << QVariant(qQNaN());
    QTest::newRow("line amount as text") << u"item"_s << u"importe"_s << QVariant(u"700"_s);
    QTest::newRow("unit price as text") << u"item"_s << u"precio_unitario"_s << QVariant(u"x"_s);
    QTest::newRow("paper width as text") << u"config"_s << u"ancho_ticket_mm"_s << QVariant(u"80"_s);
}

void TestTicketEscPos::datoNoNumericoFalla()
{
    QFETCH(QString, mapa);
    QFETCH(QString, clave);
    QFETCH(QVariant, valor);

    Row config = configuracion(qint64(80));
    Row datos = venta();
    Rows lineas = items();
    // One value is spoiled in data that is otherwise good, so the error can come from nothing
    // else. For items it is the second line, which shows that the check goes past the first.
    if (mapa == u"venta"_s)
        datos.insert(clave, valor);
    else if (mapa == u"item"_s)
        lineas[1].insert(clave, valor);
    else
        config.insert(clave, valor);
    QVERIFY_THROWS_EXCEPTION(EscPos::ErrorTicket,
                             TicketPrinterService::generateTicketEscPosBytes(config, lineas, datos));
}

// Runs with a plain QCoreApplication, so building the ticket must not come to depend on widgets,
// fonts or a screen.
QTEST_GUILESS_MAIN(TestTicketEscPos)
#include "test_ticket_escpos.moc"
