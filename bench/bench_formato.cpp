// Every list, ticket and report formats amounts row by row.
#include "utils/formato_mx.h"

#include <benchmark/benchmark.h>

static void BM_Moneda(benchmark::State &state)
{
    double amount = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatoMx::moneda(amount));
        // The amount moves on each pass (0, 1234.57, 2469.14 and so on), so the digits and the
        // length to format keep changing.
        amount += 1234.57;
    }
}
BENCHMARK(BM_Moneda);

static void BM_FechaDeIso(benchmark::State &state)
{
    // Built once before the loop, so the passes time only the call.
    const QString iso = QStringLiteral("2025-03-09T14:05:09.123");
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatoMx::fechaDeIso(iso));
}
BENCHMARK(BM_FechaDeIso);

BENCHMARK_MAIN();
