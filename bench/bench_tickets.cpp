// A sale ticket goes to the printer right after the sale: its ESC/POS bytes must be ready
// well inside a frame (budget: 30 lines under 1 ms), its roll PDF without a pause the
// cashier notices (budget: 30 lines under 50 ms).
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "utils/app_paths.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

Row configuracionBench(qint64 ancho)
{
    return Row{{u"ancho_ticket_mm"_s, ancho},
               {u"nombre_negocio"_s, u"Motos Ravelto"_s},
               {u"rfc"_s, u"RAV010203AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Col. Centro"_s},
               {u"telefono"_s, u"555-123-4567"_s}};
}

Row ventaBench()
{
    return Row{{u"folio"_s, u"VTA-0042"_s},
               {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
               {u"subtotal"_s, 45000.0},
               {u"descuento"_s, 4500.0},
               {u"porcentaje_descuento"_s, 10.0},
               {u"total"_s, 40500.0},
               {u"forma_pago"_s, u"Efectivo"_s},
               {u"recibido"_s, 41000.0},
               {u"cambio"_s, 500.0},
               {u"cliente_nombre"_s, u"Juan Pérez"_s}};
}

Rows itemsBench()
{
    Rows items;
    for (int i = 0; i < 30; ++i)
        items.append(Row{{u"descripcion"_s, u"Balatas Delanteras FT150 – %1"_s.arg(i)},
                         {u"cantidad"_s, qint64(1 + i % 3)},
                         {u"precio_unitario"_s, 1250.0 + i},
                         {u"importe"_s, (1250.0 + i) * (1 + i % 3)}});
    return items;
}

} // namespace

static void BM_TicketEscPos30Lineas(benchmark::State &state)
{
    const Row configuracion = configuracionBench(state.range(0));
    const Row venta = ventaBench();
    const Rows items = itemsBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(TicketPrinterService::generateTicketEscPosBytes(configuracion, items, venta));
}
BENCHMARK(BM_TicketEscPos30Lineas)->Arg(58)->Arg(80)->Unit(benchmark::kMicrosecond);

static void BM_TicketPdf30Lineas(benchmark::State &state)
{
    const Row configuracion = configuracionBench(state.range(0));
    const Row venta = ventaBench();
    const Rows items = itemsBench();
    // The first ticket loads the fonts; the shop pays that once per run.
    benchmark::DoNotOptimize(TicketPrinterService::generateTicketPdf(items, venta, configuracion));
    for (auto _ : state)
        benchmark::DoNotOptimize(TicketPrinterService::generateTicketPdf(items, venta, configuracion));
}
BENCHMARK(BM_TicketPdf30Lineas)->Arg(58)->Arg(80)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Fonts and text layout need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
