// A headless run of the demonstration, 100 refreshes on the virtual clock (5000 passes): what a
// CI check with --headless --ticks 100 spends in the loop and the drawing, without the start-up
// of a process and the writing of files.
#include <benchmark/benchmark.h>

#include "apps/demo/demo_app.h"
#include "emulator/core/loop.h"
#include "emulator/desktop/headless.h"

namespace {

void BM_headless_100_ticks(benchmark::State& state) {
    DemoApp demo;
    emulator::RunSettings settings;
    settings.program = "bench";
    settings.ticks = 100;
    for (auto _ : state) {
        emulator::Session session(demo, demo.display_size(), nullptr);
        benchmark::DoNotOptimize(emulator::run_headless(session, settings));
        benchmark::DoNotOptimize(session.bits());
    }
}
BENCHMARK(BM_headless_100_ticks)->Unit(benchmark::kMillisecond);

}  // namespace
