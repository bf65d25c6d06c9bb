// The span and fill targets on a panel of every layout and rotation: the viewer's display is
// 400 x 300 in all of them (a 300 x 400 panel at 90 and 270 degrees), and each shape is the one
// of span_target_benchmarks.cpp, so that benchmarks/report.py can hold each against its cost in
// today's layout at 0 degrees. The row and the column are 300 pixels long, so that a rotated row
// can be compared with a native column of the same length.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "renderer/low_level_renderer.h"
#include "renderer/panel.h"

namespace {

constexpr PanelLayout bench_layouts[] = {PanelLayout::rows, PanelLayout::padded_rows,
                                         PanelLayout::pages};

// Room for the largest of the panels (300 x 400 in padded rows: 38 bytes a row).
alignas(64) std::uint8_t panel_storage[38 * 400];

LowLevelRenderer bench_panel(const benchmark::State& state) {
    const PanelLayout layout = bench_layouts[state.range(0)];
    const int rotation = static_cast<int>(state.range(1));
    const bool turned = rotation % 180 != 0;
    const Panel panel{turned ? 300 : 400, turned ? 400 : 300, layout, rotation};
    for (std::uint8_t& byte : panel_storage) {
        byte = 0;
    }
    return LowLevelRenderer(panel_storage, panel);
}

void every_panel(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"layout", "rotation"});
    for (int layout = 0; layout < 3; ++layout) {
        for (const int rotation : {0, 90, 180, 270}) {
            benchmark->Args({layout, rotation});
        }
    }
}

void BM_panel_clear_buffer(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.clear_buffer();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_clear_buffer)->Apply(every_panel);

void BM_panel_row_300(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.draw_line(50, 150, 349, 150, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_row_300)->Apply(every_panel);

void BM_panel_column_300(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.draw_line(201, 0, 201, 299, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_column_300)->Apply(every_panel);

void BM_panel_filled_rectangle_400x300(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.draw_filled_rectangle(0, 0, 400, 300, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_filled_rectangle_400x300)->Apply(every_panel);

void BM_panel_filled_rectangle_40x30(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.draw_filled_rectangle(181, 135, 40, 30, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_filled_rectangle_40x30)->Apply(every_panel);

void BM_panel_filled_circle_25(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.draw_filled_circle(200, 150, 25, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_filled_circle_25)->Apply(every_panel);

void BM_panel_filled_circle_140(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.draw_filled_circle(200, 150, 140, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_filled_circle_140)->Apply(every_panel);

void BM_panel_filled_triangle_60(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.draw_filled_triangle(171, 122, 229, 139, 187, 181, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_filled_triangle_60)->Apply(every_panel);

void BM_panel_filled_ellipse_30x20(benchmark::State& state) {
    LowLevelRenderer renderer = bench_panel(state);
    for (auto _ : state) {
        renderer.draw_filled_ellipse(200, 150, 30, 20, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_panel_filled_ellipse_30x20)->Apply(every_panel);

}  // namespace
