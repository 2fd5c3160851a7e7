/*
 * Checks the payment receipt of a work order in its three forms: the PDF ticket, the WhatsApp
 * message, and the print or share flow that delivers them. The builders in the anonymous namespace
 * supply one order and two payments, and the data rows alter copies of them to reach fallbacks and
 * limits. PDFs are read back as text or pixels, so the tests judge what ends up on the page, and
 * the message is compared as a whole string. Printing and sharing report through callbacks, so
 * those tests wait for a result before looking at what the fakes recorded. The fakes and the
 * environment are set up anew around each data row, so recorded calls belong to that row alone.
 */
#include "database/database_helper.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "lectura_pdf.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "utils/app_paths.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using Estado = ResultadoImpresion::Estado;
using Ruta = ResultadoImpresion::Ruta;

namespace {

// Only the width varies between rows. The tests expect "nombre_negocio" in capitals on the page,
// so Motos García is searched for as MOTOS GARCÍA.
Row configuracion(qint64 ancho = 58)
{
    return Row{{u"nombre_negocio"_s, u"Motos García"_s},
               {u"rfc"_s, u"GAR850101AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Guadalajara"_s},
               {u"telefono"_s, u"33 1234 5678"_s},
               {u"ancho_ticket_mm"_s, ancho}};
}

// The pending balance of 1050.0 deliberately matches none of the balances in abono() or
// liquidacion(). The receipt for abono() must show $1,500.00 before and $1,000.00 after, which
// proves that balances stored in the payment take precedence over the order's.
Row orden()
{
    return Row{{u"folio"_s, u"OT-0107"_s},
               {u"cliente_id"_s, qint64(7)},
               {u"cliente_nombre"_s, u"María López"_s},
               {u"cliente_telefono"_s, u"33 5555 0101"_s},
               {u"moto_modelo"_s, u"Honda CGL125"_s},
               {u"moto_placas"_s, u"XYZ-987"_s},
               {u"kilometraje"_s, qint64(15230)},
               {u"mecanico_asignado"_s, u"Pedro Ruiz"_s},
               {u"total"_s, 1550.0},
               {u"saldo_pendiente"_s, 1050.0}};
}

// 500 of the 1,500 still owed.
Row abono()
{
    // The amounts agree with each other: 1500.0 before, less 500.0 paid, leaves 1000.0. Changing
    // one of them means changing the others and the expected texts in both data functions.
    return Row{{u"folio_abono"_s, u"ABO-0003"_s},
               {u"fecha"_s, u"2025-03-09T10:00:00.000"_s},
               {u"monto"_s, 500.0},
               {u"metodo_pago"_s, u"Transferencia"_s},
               {u"total_orden"_s, 1550.0},
               {u"saldo_anterior"_s, 1500.0},
               {u"saldo_restante"_s, 1000.0},
               {u"notas"_s, u"SPEI 1234"_s}};
}

// The last 1,000.
Row liquidacion()
{
    // There is no "notas" key, so the receipt must leave out the "Ref/Nota:" label. The final
    // balance is an integer while the other amounts are doubles, and it must still be printed as
    // $0.00.
    return Row{{u"folio_abono"_s, u"LIQ-0004"_s},
               {u"fecha"_s, u"2025-03-09T10:15:00.000"_s},
               {u"monto"_s, 1000.0},
               {u"metodo_pago"_s, u"Efectivo"_s},
               {u"total_orden"_s, 1550.0},
               {u"saldo_anterior"_s, 1000.0},
               {u"saldo_restante"_s, qint64(0)}};
}

// Returns a changed copy: base is taken by value, so the caller's row stays as it was. A key in
// cambios replaces the one in base, and a new key is added.
Row con(Row base, const Row &cambios)
{
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// The counterpart of con() for testing fallbacks: a removed key is absent, not present with an
// empty value. Removing a key that is not there does nothing.
Row sin(Row base, const QStringList &claves)
{
    for (const QString &clave : claves)
        base.remove(clave);
    return base;
}

// The id and the name are the same text, so a printer in a data row needs just one string.
SystemPrinter impresora(const QString &nombre)
{
    SystemPrinter p;
    p.id = nombre;
    p.name = nombre;
    return p;
}

// The band that marks a settled order on the page. recibo() also uses its presence as the page's
// verdict when comparing with the message, so a change in the printed wording has to be made here
// too.
const QString kLiquidada = u"¡ORDEN TOTALMENTE LIQUIDADA!"_s;

} // namespace

// QtTest runs init() and cleanup() around each data row, not just around each test function. A
// slot ending in _data fills the table for the slot of the same name without that ending, so the
// two must be renamed together.
class TestReciboAbono : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The environment comes first because the assets directory and the fakes are set on top of
        // it. cleanup() goes the other way and lets go of the fakes before the environment is
        // destroyed.
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        m_fakes = installFakePlugins();
    }
    void cleanup()
    {
        m_fakes = {};
        m_env.reset();
    }

    void recibo_data();
    void recibo();
    void mensaje_data();
    void mensaje();
    void datoNoNumericoFalla();
    void imprimir_data();
    void imprimir();
    void compartir();
    void fondoDeCajaBajoSuTexto();

private:
    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

// The expected width is in points, at 72 to the inch: a 58 mm roll gives 136, about 48 mm, and an
// 80 mm roll gives 198, about 70 mm, so the page is narrower than the paper. In the row without
// balances in the payment, the order's 300.0 is what remains afterwards, and adding the 300.0 paid
// gives the $600.00 shown as the previous balance.
void TestReciboAbono::recibo_data()
{
    QTest::addColumn<Row>("elAbono");
    QTest::addColumn<Row>("laOrden");
    QTest::addColumn<Row>("config");
    QTest::addColumn<int>("ancho"); // points
    QTest::addColumn<QStringList>("enOrden");
    QTest::addColumn<QStringList>("ausentes");

    // The stored date 2025-03-09T10:00 must come out day first, as 09/03/2025 10:00. The payment
    // method is put in capitals here, while the message keeps it as stored.
    QTest::newRow("abono en 58 mm") << abono() << orden() << configuracion(58) << 136
                                    << QStringList{u"MOTOS GARCÍA"_s,
                                                   u"RFC: GAR850101AB1"_s,
                                                   u"Av. Juárez 12, Guadalajara"_s,
                                                   u"Tel: 33 1234 5678"_s,
                                                   u"RECIBO DE ABONO / ANTICIPO"_s,
                                                   u"ANTICIPO A ORDEN DE TRABAJO"_s,
                                                   u"Recibo: ABO-0003"_s,
                                                   u"Orden de Servicio: OT-0107"_s,
                                                   u"Fecha: 09/03/2025 10:00"_s,
                                                   u"Cliente: María López"_s,
                                                   u"Teléfono: 33 5555 0101"_s,
                                                   u"Moto: Honda CGL125 • XYZ-987"_s,
                                                   u"Km: 15230 km"_s,
                                                   u"Técnico: Pedro Ruiz"_s,
                                                   u"Total de la Orden:"_s,
                                                   u"$1,550.00"_s,
                                                   u"Saldo Anterior:"_s,
                                                   u"$1,500.00"_s,
                                                   u"ABONO / ANTICIPO RECIBIDO:"_s,
                                                   u"$500.00"_s,
                                                   u"Método: TRANSFERENCIA"_s,
                                                   u"Ref/Nota: SPEI 1234"_s,
                                                   u"SALDO PENDIENTE:"_s,
                                                   u"$1,000.00"_s,
                                                   u"¡Gracias por su preferencia!"_s,
                                                   u"Ravelto · Taller Mecánico Especializado"_s,
                                                   u"OT-0107"_s,
                                                   u"*** GRACIAS POR SU PREFERENCIA ***"_s}
                                    << QStringList{kLiquidada, u"LIQUIDACIÓN"_s};
    // $1,000.00 is listed twice because the previous balance and the payment are the same amount.
    // The absent texts make sure that the title of a partial payment does not appear on a
    // settlement.
    QTest::newRow("liquidación en 80 mm") << liquidacion() << orden() << configuracion(80) << 198
                                          << QStringList{u"MOTOS GARCÍA"_s,
                                                         u"COMPROBANTE DE LIQUIDACIÓN"_s,
                                                         u"ORDEN DE TRABAJO LIQUIDADA"_s,
                                                         u"Recibo: LIQ-0004"_s,
                                                         u"Saldo Anterior:"_s,
                                                         u"$1,000.00"_s,
                                                         u"PAGO / LIQUIDACIÓN RECIBIDA:"_s,
                                                         u"$1,000.00"_s,
                                                         u"Método: EFECTIVO"_s,
                                                         u"SALDO PENDIENTE:"_s,
                                                         u"$0.00"_s,
                                                         kLiquidada,
                                                         u"¡Gracias por su preferencia!"_s}
                                          << QStringList{u"Ref/Nota:"_s, u"RECIBO DE ABONO"_s};
    // Without the payment's balances the order's pending balance is the one before it.
    QTest::newRow("sin saldos en el pago") << Row{{u"folio_abono"_s, u"ABO-0005"_s}, {u"monto"_s, 300.0}}
                                           << con(orden(), {{u"saldo_pendiente"_s, 300.0}}) << configuracion() << 136
                                           << QStringList{u"RECIBO DE ABONO / ANTICIPO"_s,
                                                          u"Total de la Orden:"_s,
                                                          u"$1,550.00"_s,
                                                          u"Saldo Anterior:"_s,
                                                          u"$600.00"_s,
                                                          u"$300.00"_s,
                                                          u"SALDO PENDIENTE:"_s,
                                                          u"$300.00"_s}
                                           << QStringList{kLiquidada};
    // A balance below zero counts as settled too, so the test for settlement cannot be equality
    // with zero. The page still shows the negative amount, -$0.50, beside the settlement band.
    QTest::newRow("pagado de más") << con(liquidacion(), {{u"saldo_restante"_s, -0.5}}) << orden() << configuracion()
                                   << 136
                                   << QStringList{u"COMPROBANTE DE LIQUIDACIÓN"_s, u"SALDO PENDIENTE:"_s, u"-$0.50"_s,
                                                  kLiquidada}
                                   << QStringList{};
    // With no settings the width falls back to that of a 58 mm roll and the heading to RAVELTO.
    // With no balances and a payment of 0 nothing is owed, so the receipt is a settlement.
    // Optional lines must vanish along with their labels, and the "•" between model and plates
    // must go when there are no plates.
    QTest::newRow("orden y pago casi vacíos")
        << Row{{u"monto"_s, qint64(0)}} << Row{} << Row{} << 136 << QStringList{u"RAVELTO"_s,
                                                                                u"COMPROBANTE DE LIQUIDACIÓN"_s,
                                                                                u"Recibo: ABO-OT-0000"_s,
                                                                                u"Orden de Servicio: OT-0000"_s,
                                                                                u"Cliente: Cliente"_s,
                                                                                u"Moto: Motocicleta"_s,
                                                                                u"Técnico: Taller General"_s,
                                                                                u"Método: EFECTIVO"_s,
                                                                                u"OT-0000"_s}
        << QStringList{u"RFC:"_s, u"Tel:"_s, u"Teléfono:"_s, u"Km:"_s, u"•"_s};
}

// Each receipt read back as the customer gets it: one roll page, the lines in order,
// and the message agreeing with the page on whether the order is settled.
void TestReciboAbono::recibo()
{
    // QFETCH finds a column by the variable's name, so these names and types must match the
    // addColumn calls in recibo_data().
    QFETCH(Row, elAbono);
    QFETCH(Row, laOrden);
    QFETCH(Row, config);
    QFETCH(int, ancho);
    QFETCH(QStringList, enOrden);
    QFETCH(QStringList, ausentes);

    const QByteArray pdf = TicketPrinterService::generateAbonoTicketPdf(elAbono, laOrden, config);
    const PdfLeido leido = leerPdf(pdf, 4.0);
    QVERIFY(leido.listo);
    guardarPaginas(pdf, leido, u"recibo_abono"_s);
    QCOMPARE(leido.paginas(), 1);
    // The page size is fractional, so it is rounded before being compared with whole points.
    QCOMPARE(qRound(leido.tamanos.first().width()), ancho);
    // Only a lower limit, because the rows print different numbers of lines. The nearly empty
    // receipt has to exceed it as well.
    QVERIFY(leido.tamanos.first().height() > 300);
    // A narrow roll wraps the titles: lines read as one run of words.
    const QString texto = leido.todo().replace(u'\n', u' ');
    // The leading :: is required: the fetched variable enOrden hides the helper function of the
    // same name.
    QVERIFY(::enOrden(texto, enOrden) >= 0);
    // The search runs on the joined text, so an unwanted phrase is found even when the roll splits
    // it over two lines. The phrase is passed as the failure message, to show which one appeared.
    for (const QString &ausente : ausentes)
        QVERIFY2(!texto.contains(ausente), qPrintable(ausente));

    // The page and the message word the settlement differently, so their verdicts are compared as
    // booleans. This fails both when only the page says settled and when only the message does.
    const bool liquidadaEnPdf = texto.contains(kLiquidada);
    const QString mensaje = TicketPrinterService::mensajeAbonoWhatsApp(elAbono, laOrden);
    QCOMPARE(mensaje.contains(u"Totalmente liquidado"_s), liquidadaEnPdf);
}

// The expected messages are compared character for character, so line breaks, asterisks and the
// U+FE0F selector after some emoji all count.
void TestReciboAbono::mensaje_data()
{
    QTest::addColumn<Row>("elAbono");
    QTest::addColumn<Row>("laOrden");
    QTest::addColumn<QString>("esperado");

    const QString cabeza = u"\U0001F3CD\uFE0F *RECIBO DE ABONO / ANTICIPO*\n"_s;
    const QString cabezaLiquidada = u"\U0001F3CD\uFE0F *COMPROBANTE DE LIQUIDACIÓN TOTAL*\n"_s;
    const QString regla = u"------------------------------\n"_s;
    const QString cierreAbono = u"\n¡Abono aplicado exitosamente a su orden de trabajo!\n"_s;
    // The $0.00 is fixed text, not the formatted balance. An overpaid order with a balance of -0.5
    // therefore also reads $0.00 in the message, although the receipt shows -$0.50. This closing
    // takes the place of the pending balance line.
    const QString cierreLiquidado =
        u"\u2705 *ESTADO:* Totalmente liquidado ($0.00)\n"
        u"\n¡Su motocicleta está lista y su cuenta saldada! ¡Gracias por su preferencia!\n"_s;
    // The time is 10:30 in all the rows, though abono() carries 10:00, liquidacion() 10:15 and two
    // rows no date at all. The message therefore does not take its date from the payment, unlike
    // the receipt.
    const auto datos = [&](const QString &recibo, const QString &orden, const QString &vehiculo,
                           const QString &pago) -> QString {
        // The declared QString return type matters if Qt's string builder is enabled: the sum
        // would then be a proxy that refers to temporaries already gone when the caller uses it.
        return u"\U0001F4C4 *Folio Recibo:* "_s + recibo + u"\n\U0001F6E0\uFE0F *Orden de Servicio:* "_s + orden +
               u"\n\U0001F4C5 *Fecha:* 09/03/2025 10:30\n\U0001F3CD\uFE0F *Vehículo:* "_s + vehiculo +
               u"\n\U0001F4B3 *Forma de pago:* "_s + pago + u'\n' + regla;
    };
    const auto montos = [](const QString &monto, const QString &total) -> QString {
        return u"\U0001F4B5 *MONTO PAGADO:* "_s + monto + u"\n\U0001F4CA *Total de la orden:* "_s + total + u'\n';
    };

    QTest::newRow("abono") << abono() << orden()
                           << cabeza + datos(u"ABO-0003"_s, u"OT-0107"_s, u"Honda CGL125"_s, u"Transferencia"_s) +
                                  montos(u"$500.00"_s, u"$1,550.00"_s) +
                                  u"\U0001F4B0 *Saldo pendiente restante:* $1,000.00\n"_s + cierreAbono;
    // Same helpers as the partial payment, but with the settlement heading and closing, and
    // without a line for the remaining balance.
    QTest::newRow("liquidación") << liquidacion() << orden()
                                 << cabezaLiquidada +
                                        datos(u"LIQ-0004"_s, u"OT-0107"_s, u"Honda CGL125"_s, u"Efectivo"_s) +
                                        montos(u"$1,000.00"_s, u"$1,550.00"_s) + cierreLiquidado;
    // The receipt shows $300.00 still owed here: the message must not call it settled.
    QTest::newRow("sin saldos en el pago: los del recibo")
        << Row{{u"folio_abono"_s, u"ABO-0005"_s}, {u"monto"_s, 300.0}} << con(orden(), {{u"saldo_pendiente"_s, 300.0}})
        << cabeza + datos(u"ABO-0005"_s, u"OT-0107"_s, u"Honda CGL125"_s, u"Efectivo"_s) +
               montos(u"$300.00"_s, u"$1,550.00"_s) + u"\U0001F4B0 *Saldo pendiente restante:* $300.00\n"_s +
               cierreAbono;
    QTest::newRow("pagado de más") << con(liquidacion(), {{u"saldo_restante"_s, -0.5}}) << orden()
                                   << cabezaLiquidada +
                                          datos(u"LIQ-0004"_s, u"OT-0107"_s, u"Honda CGL125"_s, u"Efectivo"_s) +
                                          montos(u"$1,000.00"_s, u"$1,550.00"_s) + cierreLiquidado;
    // 0.1 + 0.2 is slightly more than 0.3 in binary and must still print as $0.30. With
    // "total_orden" removed, the total comes from the order's 1550.0. The 1249.7 is not the result
    // of subtracting the payment from any amount in the row, so it shows that the stored balance
    // is used as given.
    QTest::newRow("total de la orden de respaldo, centavos exactos")
        << sin(con(abono(), {{u"monto"_s, 0.1 + 0.2}, {u"saldo_restante"_s, 1249.7}}), {u"total_orden"_s}) << orden()
        << cabeza + datos(u"ABO-0003"_s, u"OT-0107"_s, u"Honda CGL125"_s, u"Transferencia"_s) +
               montos(u"$0.30"_s, u"$1,550.00"_s) + u"\U0001F4B0 *Saldo pendiente restante:* $1,249.70\n"_s +
               cierreAbono;
    // A missing amount counts as 0, which leaves nothing owed and makes this a settlement. The
    // fallback folios are the bare "ABO" and "OT" here, whereas the receipt prints ABO-OT-0000 and
    // OT-0000.
    QTest::newRow("casi vacíos") << Row{} << Row{}
                                 << cabezaLiquidada + datos(u"ABO"_s, u"OT"_s, u"Motocicleta"_s, u"Efectivo"_s) +
                                        montos(u"$0.00"_s, u"$0.00"_s) + cierreLiquidado;
}

void TestReciboAbono::mensaje()
{
    QFETCH(Row, elAbono);
    QFETCH(Row, laOrden);
    QFETCH(QString, esperado);
    QCOMPARE(TicketPrinterService::mensajeAbonoWhatsApp(elAbono, laOrden), esperado);
}

// An amount that is present but not a number must throw, from the PDF and the message alike. It is
// not treated like a missing amount, which counts as 0. Printing the same payment turns the error
// into a failed result, as the last row of imprimir_data() expects.
void TestReciboAbono::datoNoNumericoFalla()
{
    const Row malo = con(abono(), {{u"monto"_s, u"quinientos"_s}});
    QVERIFY_THROWS_EXCEPTION(Pdf::ErrorDocumento,
                             TicketPrinterService::generateAbonoTicketPdf(malo, orden(), configuracion()));
    QVERIFY_THROWS_EXCEPTION(Pdf::ErrorDocumento, TicketPrinterService::mensajeAbonoWhatsApp(malo, orden()));
}

// An empty "trabajo" means that no job may reach the printing fake. The two enums are stored as
// int, and imprimir() casts the result in the same way before comparing.
void TestReciboAbono::imprimir_data()
{
    QTest::addColumn<Row>("elAbono");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("impresoras");
    QTest::addColumn<bool>("dialogoAcepta");
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("ruta");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("trabajo");
    QTest::addColumn<bool>("porDialogo");

    // The configured default is "POS", which is not the full name of either printer, and the
    // ticket must still go out without a dialog. A direct job is named after the payment's folio
    // and then the order's.
    QTest::newRow("bluetooth configurado: directo a la impresora del sistema")
        << abono() << u"bluetooth"_s << QStringList{u"Oficina"_s, u"POS-80"_s} << true << int(Estado::Impreso)
        << int(Ruta::Directa) << u"Ticket de abono impreso en impresora térmica (POS)"_s << u"Ticket_ABO-0003_OT-0107"_s
        << false;
    // Without a system printer the dialog is the way out, even for the bluetooth type. The job
    // name then carries the printer type in capitals and the payment's folio, but not the order's.
    QTest::newRow("sin impresoras: diálogo aceptado")
        << abono() << u"bluetooth"_s << QStringList{} << true << int(Estado::Impreso) << int(Ruta::Dialogo) << QString()
        << u"Ticket_BLUETOOTH_ABO-0003"_s << true;
    // The job name is filled in although nothing gets printed: an empty one would make imprimir()
    // return before it checks that the dialog was opened.
    QTest::newRow("diálogo cancelado no es impreso")
        << abono() << u"sistema"_s << QStringList{} << false << int(Estado::Cancelado) << int(Ruta::Dialogo)
        << QString() << u"Ticket_SISTEMA_ABO-0003"_s << true;
    // The slash, the space and the ñ each become an underscore, while the hyphen in OT-0107 stays.
    // The three underscores in a row are the space, the ñ and the separator before the order's
    // folio.
    QTest::newRow("folio con caracteres raros: nombre de trabajo seguro")
        << con(abono(), {{u"folio_abono"_s, u"ABO/03 ñ"_s}}) << u"usb"_s << QStringList{u"POS-80"_s} << true
        << int(Estado::Impreso) << int(Ruta::Directa) << u"Ticket de abono impreso en impresora térmica (POS)"_s
        << u"Ticket_ABO_03___OT-0107"_s << false;
    // A printer is available, so the failure can only come from building the document. The message
    // must name the offending field, and the route stays at Ninguna.
    QTest::newRow("dato no numérico: fallo sin imprimir")
        << con(abono(), {{u"monto"_s, u"quinientos"_s}}) << u"usb"_s << QStringList{u"POS-80"_s} << true
        << int(Estado::Fallido) << int(Ruta::Ninguna)
        << u"No se pudo imprimir el ticket: El dato \u201Cmonto\u201D del documento no es un número."_s << QString()
        << false;
}

// The receipt has no ESC/POS form: a paired Bluetooth printer never gets it.
void TestReciboAbono::imprimir()
{
    QFETCH(Row, elAbono);
    QFETCH(QString, tipo);
    QFETCH(QStringList, impresoras);
    QFETCH(bool, dialogoAcepta);
    QFETCH(int, estado);
    QFETCH(int, ruta);
    QFETCH(QString, mensaje);
    QFETCH(QString, trabajo);
    QFETCH(bool, porDialogo);

    QList<SystemPrinter> lista;
    for (const QString &nombre : impresoras)
        lista.append(impresora(nombre));
    // The fakes have to be configured before the print call, since it may look up printers
    // straight away.
    m_fakes.printing->setPrinters(lista);
    m_fakes.printing->setDialogAccepts(dialogoAcepta);
    // The paired device has the same address as "impresora_mac" below, so the Bluetooth route is
    // truly open. Without it, finding no Bluetooth calls would prove nothing.
    m_fakes.bluetoothPrinter->setPairedDevices({{u"Termica"_s, u"AA:BB:CC:DD:EE:01"_s}});
    const Row config = con(configuracion(), {{u"tipo_impresora"_s, tipo},
                                             {u"impresora_default"_s, u"POS"_s},
                                             {u"impresora_mac"_s, u"AA:BB:CC:DD:EE:01"_s}});

    // Stays empty until the callback runs, which tells "no answer yet" apart from any real state.
    // The callback writes to it by reference, so it must outlive the wait below.
    std::optional<ResultadoImpresion> resultado;
    QObject contexto;
    TicketPrinterService::imprimirTicketAbono(&contexto, elAbono, config, orden(),
                                              [&](const ResultadoImpresion &r) { resultado = r; });
    // The callback may come from the event loop, and QTRY_VERIFY keeps that loop running while it
    // waits. The checks that follow read the result and the recorded jobs, so they must stay after
    // it.
    QTRY_VERIFY(resultado.has_value());
    QCOMPARE(int(resultado->estado), estado);
    QCOMPARE(int(resultado->ruta), ruta);
    QCOMPARE(resultado->mensaje, mensaje);
    QVERIFY(m_fakes.bluetoothPrinter->calls().isEmpty());

    const QList<FakePrintJob> trabajos = m_fakes.printing->jobs();
    if (trabajo.isEmpty()) {
        QVERIFY(trabajos.isEmpty());
        return;
    }
    // A cancelled dialog leaves no job, so the only evidence that it was shown is the recorded
    // call. The two call names are added up so that either form of the dialog is accepted, but
    // exactly one call in total.
    if (estado == int(Estado::Cancelado)) {
        QVERIFY(trabajos.isEmpty());
        QCOMPARE(m_fakes.printing->callsTo(u"printDialog"_s).size() +
                     m_fakes.printing->callsTo(u"printDialogResult"_s).size(),
                 1);
        return;
    }
    QCOMPARE(trabajos.size(), 1);
    QCOMPARE(trabajos.first().jobName, trabajo);
    QCOMPARE(trabajos.first().viaDialog, porDialogo);
    // Looks only at the PDF signature, because the content of the receipt is covered by recibo().
    QVERIFY(trabajos.first().pdf.startsWith("%PDF"));
}

// The message and the receipt to the customer's WhatsApp, under a safe file name.
void TestReciboAbono::compartir()
{
    // The share call takes no settings, so they must be in the database beforehand. The business
    // name checked at the end of the test can only come from this row.
    DatabaseHelper::instance().saveConfiguracion(configuracion());
    const Row elAbono = con(abono(), {{u"folio_abono"_s, u"ABO/0003 ñ"_s}});
    std::optional<EnvioWhatsApp> resultado;
    int preguntas = 0;
    QObject contexto;
    TicketPrinterService::compartirTicketAbonoWhatsApp(
        &contexto, elAbono, orden(), std::nullopt,
        [&](const DestinatarioWhatsApp &, std::function<void(std::optional<QString>)> responder) {
            // Answering with no number keeps the flow from waiting forever if it does ask, so the
            // test then fails on its checks and not on a timeout.
            ++preguntas;
            responder(std::nullopt);
        },
        [&](const EnvioWhatsApp &r) { resultado = r; });
    QTRY_VERIFY(resultado.has_value());
    QCOMPARE(resultado->estado, EnvioWhatsApp::Estado::Compartido);
    QCOMPARE(preguntas, 0); // the order's ten-digit phone will do

    const QList<FakeShare> compartidos = m_fakes.shareSheet->shares();
    QCOMPARE(compartidos.size(), 1);
    // The text is built again from the same payment and order, so this checks that the message is
    // passed on unchanged. Its wording is covered by mensaje().
    QCOMPARE(compartidos.first().text, TicketPrinterService::mensajeAbonoWhatsApp(elAbono, orden()));
    QCOMPARE(compartidos.first().files.size(), 1);
    const ShareFile archivo = compartidos.first().files.first();
    // ABO/0003 ñ becomes ABO_0003__: one underscore for the slash, one for the space and one for
    // the ñ. The pattern below states the general rule, which is plain ASCII without spaces or
    // separators.
    QCOMPARE(archivo.name, u"Recibo_ABO_0003__.pdf"_s);
    QVERIFY(QRegularExpression(u"^[A-Za-z0-9_.-]+$"_s).match(archivo.name).hasMatch());
    const PdfLeido leido = leerPdf(archivo.bytes);
    QVERIFY(leido.listo);
    QVERIFY(leido.todo().contains(u"MOTOS GARCÍA"_s)); // the settings row was read
}

// The settlement band's fill goes under its text: both are seen on the page.
void TestReciboAbono::fondoDeCajaBajoSuTexto()
{
    // Builds a small document directly, without the receipt, so that only the box and its text are
    // on the page. The text has to be added between abrirCaja and cerrarCaja to belong to the box.
    Pdf::Documento d(200, QMarginsF(10, 10, 10, 10));
    d.abrirCaja(QMarginsF(0, 3, 0, 3), 0.0, QColor(0xEE, 0x00, 0x00));
    Pdf::Estilo grande;
    // Large bold letters with wide strokes give plenty of solid dark pixels, so the count does not
    // hinge on blurred edges.
    grande.puntos = 30;
    grande.negrita = true;
    d.texto(u"MMMM"_s, grande);
    d.cerrarCaja();
    const PdfLeido leido = leerPdf(d.pdf(u"caja"_s), 2.0);
    QVERIFY(leido.listo);
    // If the fill were painted over the text, the dark count would drop to nothing, and if it were
    // missing, the red count would. Both are needed to prove the order.
    int negros = 0;
    int rojos = 0;
    const QImage &imagen = leido.imagenes.first();
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            // Red 0xEE is 238, so the fill passes the red test and fails the dark one. White paper
            // fails both on its green value, and blended edge pixels with red between 60 and 200
            // are not counted at all.
            negros += c.red() < 60 && c.green() < 60 ? 1 : 0;
            rojos += c.red() > 200 && c.green() < 60 ? 1 : 0;
        }
    }
    QVERIFY2(negros > 500, qPrintable(QString::number(negros)));
    QVERIFY2(rojos > 500, qPrintable(QString::number(rojos)));
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output is included at the end, where
// the class is already complete. Without it the slots would not link.
QTEST_MAIN(TestReciboAbono)
#include "test_recibo_abono.moc"
