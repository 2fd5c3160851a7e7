/*
 * Checks the roll ticket made from a stored quote and the way it is sent to print. Builders give a
 * complete quote, its three lines and the settings, and con() and sin() change or remove single
 * fields to make the variants in the tables. The document test reads the PDF back and checks
 * width, order of strings and absences. The printing test saves the settings first, lets the
 * service read them, and then inspects what the fake dialog received. Several figures disagree on
 * purpose with one another, so the printed amount shows which field it was taken from.
 */
#include "database/database_helper.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "lectura_pdf.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "utils/app_paths.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using Estado = ResultadoImpresion::Estado;

namespace {

// An invalid QVariant leaves the width key out altogether, which is how the case without a width
// is made. The type is kept as given, so a number and a text such as "80mm" can both be tried.
Row configuracion(const QVariant &ancho = qint64(58))
{
    Row config{{u"nombre_negocio"_s, u"Motos García"_s},
               {u"rfc"_s, u"GAR850101AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Guadalajara"_s},
               {u"telefono"_s, u"33 1234 5678"_s}};
    if (ancho.isValid())
        config.insert(u"ancho_ticket_mm"_s, ancho);
    return config;
}

// A stored quote: its parts and labour figures are columns the ticket does not read.
Row cotizacion()
{
    // The 999 and 888 match no amount that the lines give, so finding either on the ticket would
    // mean that the subtotals came from these columns.
    return Row{{u"folio"_s, u"COT-0042"_s},
               {u"fecha"_s, u"2025-03-08T16:45:00.000"_s},
               {u"vigencia_dias"_s, qint64(7)},
               {u"cliente_nombre"_s, u"Juan Pérez"_s},
               {u"cliente_telefono"_s, u"33 5555 0101"_s},
               {u"moto_modelo"_s, u"Italika FT150"_s},
               {u"moto_placas"_s, u"ABC-123"_s},
               {u"venta_refacciones"_s, 999.0},
               {u"mano_obra"_s, 888.0},
               {u"total"_s, 350.0}};
}

// Two parts of 100 and 50 and labour of 200.
Rows detalles()
{
    // The stored amount is under subtotal in two lines and under importe in the other, and both
    // must count. The oil also separates two sums: its own line prints 1.5 x 33.34 = $50.01, while
    // the parts subtotal uses the stored 50.0 and gives 100 + 50 = $150.00, not $150.01.
    return Rows{Row{{u"tipo"_s, u"refaccion"_s},
                    {u"descripcion"_s, u"Balatas delanteras"_s},
                    {u"cantidad"_s, 2.0},
                    {u"precio_unitario"_s, 50.0},
                    {u"subtotal"_s, 100.0}},
                Row{{u"tipo"_s, u"refaccion"_s},
                    {u"descripcion"_s, u"Aceite 20W50"_s},
                    {u"cantidad"_s, 1.5},
                    {u"precio_unitario"_s, 33.34},
                    {u"importe"_s, 50.0}},
                Row{{u"tipo"_s, u"mano_obra"_s},
                    {u"descripcion"_s, u"Cambio de balatas"_s},
                    {u"cantidad"_s, qint64(1)},
                    {u"precio_unitario"_s, 200.0},
                    {u"subtotal"_s, 200.0}}};
}

// The base comes by value, so the original row is not touched. A key that already exists is
// overwritten, and a new one is added.
Row con(Row base, const Row &cambios)
{
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// The key is removed, not set to an empty value, so the service sees a field that was never there.
// Removing a key that is missing changes nothing.
Row sin(Row base, const QStringList &claves)
{
    for (const QString &clave : claves)
        base.remove(clave);
    return base;
}

} // namespace

// The environment is owned here and replaced for each row of a table, so settings saved by one
// printing case should not be relied on in the next.
class TestTicketCotizacion : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        m_fakes = installFakePlugins();
    }
    void cleanup()
    {
        m_fakes = {};
        m_env.reset();
    }

    void ticket_data();
    void ticket();
    void datoNoNumericoFalla();
    void imprimir_data();
    void imprimir();

private:
    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

void TestTicketCotizacion::ticket_data()
{
    QTest::addColumn<Row>("laCotizacion");
    QTest::addColumn<Rows>("lineas");
    QTest::addColumn<Row>("config");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QStringList>("enOrden");
    QTest::addColumn<QStringList>("ausentes");

    // The business name is expected in capitals although it is stored as "Motos García".
    // Quantities lose needless decimals, 2.0 printing as 2 and 1.5 staying as it is, and only the
    // labour line carries "(M.O.)".
    QTest::newRow("guardada en 58 mm: subtotales de sus líneas")
        << cotizacion() << detalles() << configuracion() << 136
        << QStringList{u"MOTOS GARCÍA"_s,
                       u"RFC: GAR850101AB1"_s,
                       u"Tel: 33 1234 5678"_s,
                       u"Av. Juárez 12, Guadalajara"_s,
                       u"PRESUPUESTO / COTIZACIÓN"_s,
                       u"Folio: COT-0042"_s,
                       u"Fecha: 08/03/2025 16:45"_s,
                       u"Vigencia: 7 días"_s,
                       u"Cliente: Juan Pérez"_s,
                       u"Tel: 33 5555 0101"_s,
                       u"Moto: Italika FT150 (ABC-123)"_s,
                       u"2 x Balatas delanteras"_s,
                       u"$100.00"_s,
                       u"1.5 x Aceite 20W50"_s,
                       u"$50.01"_s,
                       u"1 x Cambio de balatas (M.O.)"_s,
                       u"$200.00"_s,
                       u"Subtotal Refacciones:"_s,
                       u"$150.00"_s,
                       u"Subtotal Mano de Obra:"_s,
                       u"$200.00"_s,
                       u"TOTAL ESTIMADO:"_s,
                       u"$350.00"_s,
                       u"Presupuesto sin validez fiscal · Precios sujetos a cambio"_s,
                       u"Ravelto · Taller y Refaccionaria"_s}
        << QStringList{u"$999.00"_s, u"$888.00"_s};
    QTest::newRow("80 mm") << cotizacion() << detalles() << configuracion(qint64(80)) << 198
                           << QStringList{u"MOTOS GARCÍA"_s, u"TOTAL ESTIMADO:"_s} << QStringList{};
    // The width may be stored as text: "80mm" must give the same 198 points as the number 80.
    QTest::newRow("ancho en texto con 80") << cotizacion() << detalles() << configuracion(u"80mm"_s) << 198
                                           << QStringList{u"TOTAL ESTIMADO:"_s} << QStringList{};
    QTest::newRow("sin ancho: 58 mm") << cotizacion() << detalles() << configuracion(QVariant()) << 136
                                      << QStringList{u"TOTAL ESTIMADO:"_s} << QStringList{};
    // With the stored total removed, the estimate is the sum of the lines, here the single labour
    // line of 200. A kind of line that does not occur gets no subtotal of its own.
    QTest::newRow("solo mano de obra, sin total: la suma de las líneas")
        << sin(cotizacion(), {u"total"_s}) << Rows{detalles().at(2)} << configuracion() << 136
        << QStringList{u"Subtotal Mano de Obra:"_s, u"$200.00"_s, u"TOTAL ESTIMADO:"_s, u"$200.00"_s}
        << QStringList{u"Subtotal Refacciones:"_s};
    // Subtotals present in the quote win over those of the lines, so $150.00 must not appear. With
    // no stored total, the estimate adds them: 10.10 + 20.20 = $30.30.
    QTest::newRow("subtotales del mapa") << con(sin(cotizacion(), {u"total"_s}),
                                                {{u"subtotal_refacciones"_s, 10.1}, {u"subtotal_mano_obra"_s, 20.2}})
                                         << detalles() << configuracion() << 136
                                         << QStringList{u"$10.10"_s, u"$20.20"_s, u"TOTAL ESTIMADO:"_s, u"$30.30"_s}
                                         << QStringList{u"$150.00"_s};
    // Shows every fallback at once: business name, folio, 15 days of validity, customer, quantity
    // 1, description "Partida" and the 136 point width. The line prints 1 x 10 = $10.00, yet with
    // no type and no stored amount it adds no subtotal, and the estimate reads $0.00.
    QTest::newRow("casi vacía") << Row{} << Rows{Row{{u"precio_unitario"_s, 10.0}}} << Row{} << 136
                                << QStringList{u"RAVELTO"_s,           u"Folio: COT-000"_s,
                                               u"Vigencia: 15 días"_s, u"Cliente: Cliente Mostrador"_s,
                                               u"1 x Partida"_s,       u"$10.00"_s,
                                               u"TOTAL ESTIMADO:"_s,   u"$0.00"_s}
                                << QStringList{u"RFC:"_s, u"Tel:"_s, u"Moto:"_s, u"Subtotal"_s, u"(M.O.)"_s};
    // The plates go in brackets after the model; without them the brackets must go too.
    QTest::newRow("modelo sin placas") << sin(cotizacion(), {u"moto_placas"_s}) << detalles() << configuracion() << 136
                                       << QStringList{u"Moto: Italika FT150"_s} << QStringList{u"("_s + u"ABC"_s};
}

void TestTicketCotizacion::ticket()
{
    QFETCH(Row, laCotizacion);
    QFETCH(Rows, lineas);
    QFETCH(Row, config);
    QFETCH(int, ancho);
    QFETCH(QStringList, enOrden);
    QFETCH(QStringList, ausentes);

    const QByteArray pdf = TicketPrinterService::generateTicketCotizacionPdf(laCotizacion, lineas, config);
    const PdfLeido leido = leerPdf(pdf, 4.0);
    QVERIFY(leido.listo);
    guardarPaginas(pdf, leido, u"cotizacion_ticket"_s);
    QCOMPARE(leido.paginas(), 1);
    QCOMPARE(qRound(leido.tamanos.first().width()), ancho);
    const QString texto = leido.todo().replace(u'\n', u' ');
    // The :: is needed because the fetched list of the same name hides the function.
    QVERIFY(::enOrden(texto, enOrden) >= 0);
    for (const QString &ausente : ausentes)
        QVERIFY2(!texto.contains(ausente), qPrintable(ausente));
}

void TestTicketCotizacion::datoNoNumericoFalla()
{
    Rows lineas = detalles();
    // detalles() returned a new list, so spoiling its first line does not affect the other tests.
    lineas[0].insert(u"precio_unitario"_s, u"caro"_s);
    QVERIFY_THROWS_EXCEPTION(Pdf::ErrorDocumento,
                             TicketPrinterService::generateTicketCotizacionPdf(cotizacion(), lineas, configuracion()));
    std::optional<ResultadoImpresion> resultado;
    // The error comes out of the call itself and not through the callback, so whoever prints has
    // to catch it. The document is built before any dialog is opened, which the two checks below
    // confirm: the printing fake was never called and no result was delivered.
    QVERIFY_THROWS_EXCEPTION(Pdf::ErrorDocumento,
                             TicketPrinterService::imprimirTicketCotizacion(
                                 nullptr, cotizacion(), lineas, [&](const ResultadoImpresion &r) { resultado = r; }));
    QVERIFY(m_fakes.printing->calls().isEmpty());
    QVERIFY(!resultado);
}

void TestTicketCotizacion::imprimir_data()
{
    QTest::addColumn<Row>("laCotizacion");
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("trabajo");
    QTest::newRow("impreso") << cotizacion() << true << int(Estado::Impreso) << u"Ticket_Cotizacion_COT-0042.pdf"_s;
    QTest::newRow("diálogo cancelado no es impreso")
        << cotizacion() << false << int(Estado::Cancelado) << u"Ticket_Cotizacion_COT-0042.pdf"_s;
    QTest::newRow("sin folio") << sin(cotizacion(), {u"folio"_s}) << true << int(Estado::Impreso)
                               << u"Ticket_Cotizacion_COT-000.pdf"_s;
    // The slash, the space and the ñ each become one underscore, so "COT/42 ñ" ends in two. The
    // hyphen of an ordinary folio is kept, as the rows above show.
    QTest::newRow("folio con caracteres raros") << con(cotizacion(), {{u"folio"_s, u"COT/42 ñ"_s}}) << true
                                                << int(Estado::Impreso) << u"Ticket_Cotizacion_COT_42__.pdf"_s;
}

// Only through the print dialog, never a Bluetooth printer, with the stored settings.
void TestTicketCotizacion::imprimir()
{
    QFETCH(Row, laCotizacion);
    QFETCH(bool, acepta);
    QFETCH(int, estado);
    QFETCH(QString, trabajo);
    m_fakes.printing->setDialogAccepts(acepta);
    // The saved settings name a Bluetooth printer so that ignoring it is really put to the test.
    // The 80 mm width is chosen because a missing width would give 136 points; finding 198 shows
    // that this row was read.
    DatabaseHelper::instance().saveConfiguracion(
        con(configuracion(qint64(80)), {{u"tipo_impresora"_s, u"bluetooth"_s}, {u"impresora_mac"_s, u"AA:BB"_s}}));

    std::optional<ResultadoImpresion> resultado;
    QObject contexto;
    TicketPrinterService::imprimirTicketCotizacion(&contexto, laCotizacion, detalles(),
                                                   [&](const ResultadoImpresion &r) { resultado = r; });
    QTRY_VERIFY(resultado.has_value());
    QCOMPARE(int(resultado->estado), estado);
    QVERIFY(m_fakes.bluetoothPrinter->calls().isEmpty());
    const QList<FakeCall> llamadas = m_fakes.printing->callsTo(u"printDialog"_s);
    QCOMPARE(llamadas.size(), 1);
    QCOMPARE(llamadas.first().args.value(u"jobName"_s).toString(), trabajo);
    const PdfLeido leido = leerPdf(llamadas.first().args.value(u"bytes"_s).toByteArray());
    // value(0) gives a default size when no page could be read, so the comparison fails cleanly
    // where first() would stop the program.
    QCOMPARE(qRound(leido.tamanos.value(0).width()), 198);
    QVERIFY(leido.todo().startsWith(u"MOTOS GARCÍA"_s));
}

QTEST_MAIN(TestTicketCotizacion)
#include "test_ticket_cotizacion.moc"
