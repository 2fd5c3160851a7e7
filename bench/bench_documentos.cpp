// A quote is printed or sent while the customer waits at the counter: its letter PDF of
// 40 lines with four photos must be ready without a pause (budget: under 150 ms).
#include "features/cotizaciones/services/cotizacion_pdf_service.h"
#include "features/servicios/services/orden_servicio_pdf_service.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "utils/app_paths.h"
#include "utils/imagen_foto.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Times the making of three PDFs in memory: a quote, a service order and a commission report. The
// helpers build fixed sample data, so each run draws the same content, and all of it is prepared
// before the timed loop. Each benchmark makes one document before its loop, which keeps first-use
// costs out of the figures even when it is run alone. The quote and the order share the same lines
// and photos, so their times can be compared.
Row configuracionBench()
{
    return Row{{u"nombre_negocio"_s, u"Motos García"_s},
               {u"rfc"_s, u"GAR850101AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Guadalajara"_s},
               {u"telefono"_s, u"33 1234 5678"_s}};
}

// A phone photo as the rows keep it: 1600 × 1200 JPEG (the largest side stored).
QString fotoBench(int semilla)
{
    QImage imagen(1600, 1200, QImage::Format_RGB32);
    QPainter p(&imagen);
    // The seed sets the background hue: seeds 1 to 5 give 70, 140, 210, 280 and 350, so the five
    // photos differ. The remainder keeps the hue within the range QColor accepts.
    p.fillRect(imagen.rect(), QColor::fromHsv((semilla * 70) % 360, 160, 200));
    // Positions wrap at 1500 and 1100 so that each 100-pixel square fits inside the image. With
    // seed 1, square 20 lands at x = 1971 % 1500 = 471 and y = 1060. The hue reaches 351 at most.
    for (int i = 0; i < 40; ++i)
        p.fillRect(QRect((i * 97 + semilla * 31) % 1500, (i * 53) % 1100, 100, 100), QColor::fromHsv(i * 9, 200, 150));
    // The painter must let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG quality 80; the bytes go to memory, so no file is touched.
    imagen.save(&buffer, "JPEG", 80);
    return ImagenFoto::aBase64(bytes);
}

Rows lineasBench()
{
    Rows lineas;
    for (int i = 0; i < 40; ++i)
        lineas.append(Row{{u"tipo"_s, i % 4 == 3 ? u"mano_obra"_s : u"refaccion"_s},
                          {u"descripcion"_s, u"Balatas delanteras cerámicas FT150 – %1"_s.arg(i)},
                          {u"compatibilidad"_s, u"FT150, DS150, Vort-X"_s},
                          {u"cantidad"_s, qint64(1 + i % 3)},
                          {u"precio_unitario"_s, 250.0 + i},
                          {u"subtotal"_s, (250.0 + i) * (1 + i % 3)},
                          {u"tipo_origen"_s, i % 5 == 0 ? u"sobre_pedido"_s : u"stock"_s}});
    return lineas;
}

} // namespace

static void BM_CotizacionPdf40Lineas4Fotos(benchmark::State &state)
{
    // The photos travel as the text of a JSON array. Joining it by hand works because base64
    // contains no quotes or backslashes that would need escaping.
    const QString fotos = u"[\""_s + fotoBench(1) + u"\",\""_s + fotoBench(2) + u"\",\""_s + fotoBench(3) + u"\",\""_s +
                          fotoBench(4) + u"\"]"_s;
    const Row cotizacion{{u"folio"_s, u"COT-0042"_s},
                         {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
                         {u"vigencia_dias"_s, qint64(7)},
                         {u"cliente_nombre"_s, u"Juan Pérez"_s},
                         {u"moto_modelo"_s, u"Italika FT150"_s},
                         {u"moto_foto"_s, fotoBench(5)},
                         {u"fotos"_s, fotos}};
    const Rows lineas = lineasBench();
    const Row configuracion = configuracionBench();
    // The first document loads the fonts; the shop pays that once per run.
    benchmark::DoNotOptimize(CotizacionPdfService::generatePdf(cotizacion, lineas, configuracion));
    for (auto _ : state)
        benchmark::DoNotOptimize(CotizacionPdfService::generatePdf(cotizacion, lineas, configuracion));
}
BENCHMARK(BM_CotizacionPdf40Lineas4Fotos)->Unit(benchmark::kMillisecond);

static void BM_OrdenServicioPdf40Lineas4Fotos(benchmark::State &state)
{
    const QString fotos = u"[\""_s + fotoBench(1) + u"\",\""_s + fotoBench(2) + u"\",\""_s + fotoBench(3) + u"\",\""_s +
                          fotoBench(4) + u"\"]"_s;
    const Row orden{{u"folio"_s, u"OT-0107"_s},
                    {u"cliente_nombre"_s, u"María López"_s},
                    {u"moto_foto"_s, fotoBench(5)},
                    {u"fotos_recepcion"_s, fotos}};
    Rows lineas = lineasBench();
    // The order's lines carry their amount under "importe" as well, copied from the subtotal. The
    // list is a local copy, so the quote's data is unaffected.
    for (Row &linea : lineas)
        linea.insert(u"importe"_s, linea.value(u"subtotal"_s));
    const Row configuracion = configuracionBench();
    // An untimed first document, as in the quote benchmark; needed here too because a filter can
    // run this benchmark by itself.
    benchmark::DoNotOptimize(OrdenServicioPdfService::generatePdf(lineas, orden, configuracion));
    for (auto _ : state)
        benchmark::DoNotOptimize(OrdenServicioPdfService::generatePdf(lineas, orden, configuracion));
}
BENCHMARK(BM_OrdenServicioPdf40Lineas4Fotos)->Unit(benchmark::kMillisecond);

// The commissions of a busy fortnight handed to the collaborators on letter paper: ten
// pages of tables cut between rows under their repeated header (budget: under 300 ms).
static void BM_ReporteComisionesCarta10Paginas(benchmark::State &state)
{
    QVariantList mecanicos;
    // The commission agrees with the base and the rate: for i = 10, 10 % of 1010 is 101, and 100 +
    // 10 / 10.0 gives the same. Every third row is paid on the whole order and the others on
    // labour, so both kinds appear in the table.
    for (int i = 0; i < 265; ++i)
        mecanicos.append(QVariantMap{{u"nombre"_s, u"Técnico %1"_s.arg(i)},
                                     {u"tipo"_s, u"mecanico"_s},
                                     {u"cantidad_trabajos"_s, qint64(i % 40)},
                                     {u"base_total"_s, 1000.0 + i},
                                     {u"porcentaje"_s, 10.0},
                                     {u"comision_total"_s, 100.0 + i / 10.0},
                                     {u"tipo_comision"_s, i % 3 == 0 ? u"total_orden"_s : u"mano_obra"_s}});
    QVariantList vendedores;
    // These rows have no "tipo_comision" key, unlike the mechanics'.
    for (int i = 0; i < 110; ++i)
        vendedores.append(QVariantMap{{u"nombre"_s, u"Vendedora %1"_s.arg(i)},
                                      {u"tipo"_s, u"vendedor"_s},
                                      {u"cantidad_trabajos"_s, qint64(i % 60)},
                                      {u"base_total"_s, 5000.0 + i},
                                      {u"porcentaje"_s, 3.0},
                                      {u"comision_total"_s, 150.0 + i / 10.0}});
    // The totals are fixed figures handed over with the rows; the grand total is the sum of the
    // other two, 40,000 + 18,000.
    const QVariantMap reporte{{u"periodo_desde"_s, u"2024-05-01"_s},     {u"periodo_hasta"_s, u"2024-05-15"_s},
                              {u"mecanicos"_s, mecanicos},               {u"vendedores"_s, vendedores},
                              {u"total_comisiones_mecanicos"_s, 40000.0}, {u"total_comisiones_vendedores"_s, 18000.0},
                              {u"gran_total_comisiones"_s, 58000.0}};
    const Row configuracion = configuracionBench();
    // The first report serves twice: it takes the first-use cost, and its bytes are kept for
    // counting pages after the loop.
    const QByteArray primero = TicketPrinterService::generateReporteComisionesPdf(configuracion, reporte, u"carta"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(TicketPrinterService::generateReporteComisionesPdf(configuracion, reporte, u"carta"_s));
    // Counts page objects in the PDF's text. The line break in the pattern matters: without it,
    // the "/Type /Pages" node that groups the pages would be counted as well.
    state.counters["paginas"] = double(primero.count("/Type /Page\n"));
}
BENCHMARK(BM_ReporteComisionesCarta10Paginas)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Fonts and text layout need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Set before any benchmark runs, since the document services may look for their assets from
    // the first PDF on.
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
