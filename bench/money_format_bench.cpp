// Cost of the money texts: the count-up rewrites the money text on every
// tween step and the runner re-labels its price tag on every worth change.
//   make bench   (or build-bench/money_format_bench)
#include <benchmark/benchmark.h>

#include <string>

#include "core/economy_manager.h"
#include "runner/money_format.h"

namespace {

// Amounts across every unit band, fractions and signs included.
constexpr float kAmounts[] = {950.0f, 999.6f, 1550.0f, 12345.0f, 999999.0f, 1005000.0f, 2500000.0f, -2500.0f, 2.5f};

template <std::string (*Format)(float)>
void BM_Format(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        std::string text = Format(kAmounts[i++ % std::size(kAmounts)]);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Format<&EconomyManager::FormatString>)->Name("FormatString");
BENCHMARK(BM_Format<&money::PriceTag>)->Name("PriceTag");
BENCHMARK(BM_Format<&money::GateLabel>)->Name("GateLabel");
BENCHMARK(BM_Format<&money::FlyingWorth>)->Name("FlyingWorth");

}  // namespace
