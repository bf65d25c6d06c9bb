// The operations with a speed target of their own, each at the one size its target names, and
// clear_buffer, the yardstick the targets are ratios of (benchmarks/report.py holds the limits).
// Every shape sits well inside the 400 x 300 display, drawn on a cleared buffer with `on` true.
#include <benchmark/benchmark.h>

#include "benchmarks/bench_display.h"
#include "renderer/low_level_renderer.h"

namespace {

void BM_clear_buffer(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.clear_buffer();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_clear_buffer);

void BM_target_row_400(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.draw_line(0, 150, 399, 150, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_row_400);

void BM_target_column_300(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.draw_line(201, 0, 201, 299, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_column_300);

void BM_target_rectangle_200x150(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.draw_rectangle(101, 75, 200, 150, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_rectangle_200x150);

void BM_target_filled_rectangle_400x300(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.draw_filled_rectangle(0, 0, 400, 300, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_filled_rectangle_400x300);

// Not on byte boundaries at either end, as a rectangle placed by hand seldom is.
void BM_target_filled_rectangle_40x30(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.draw_filled_rectangle(181, 135, 40, 30, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_filled_rectangle_40x30);

void BM_target_filled_circle(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const int r = static_cast<int>(state.range(0));
    for (auto _ : state) {
        renderer.draw_filled_circle(200, 150, r, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_filled_circle)->ArgName("r")->Arg(25)->Arg(140);

// A triangle with sides of 58 to 62 pixels and no horizontal edge, so both flat stages run.
void BM_target_filled_triangle_60(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.draw_filled_triangle(171, 122, 229, 139, 187, 181, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_filled_triangle_60);

void BM_target_filled_ellipse_30x20(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.draw_filled_ellipse(200, 150, 30, 20, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_filled_ellipse_30x20);

void BM_target_rounded_rectangle_80x60(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.draw_rounded_rectangle(161, 120, 80, 60, 10, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_rounded_rectangle_80x60);

// A quarter whose ends lie inside octants (20 and 110 degrees), so that the arc has to find
// where it starts and stops rather than taking whole octants.
void BM_target_quarter_arc(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const int r = static_cast<int>(state.range(0));
    for (auto _ : state) {
        renderer.draw_arc(200, 150, r, 20, 110, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_target_quarter_arc)->ArgName("r")->Arg(25)->Arg(140);

}  // namespace
