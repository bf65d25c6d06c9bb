// Text in a Font: the 23-character string of the text target in Adobe Helvetica 14, drawn in
// each glyph encoding and measured (benchmarks/report.py holds the limit, a ratio to
// clear_buffer in the same run).
#include <benchmark/benchmark.h>

#include "benchmarks/bench_display.h"
#include "renderer/font.h"
#include "renderer/low_level_renderer.h"

extern const Font font_helvR14_repeated_rows;
extern const Font font_helvR14_rows;
extern const Font font_helvR14_runs;

namespace {

const char* const sample = "Hello, World 0123456789";

void draw_sample(benchmark::State& state, const Font& font) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.draw_text(20, 150, sample, font));
        benchmark::ClobberMemory();
    }
}

void BM_text_helvR14_repeated_rows(benchmark::State& state) {
    draw_sample(state, font_helvR14_repeated_rows);
}
BENCHMARK(BM_text_helvR14_repeated_rows);

void BM_text_helvR14_rows(benchmark::State& state) {
    draw_sample(state, font_helvR14_rows);
}
BENCHMARK(BM_text_helvR14_rows);

void BM_text_helvR14_runs(benchmark::State& state) {
    draw_sample(state, font_helvR14_runs);
}
BENCHMARK(BM_text_helvR14_runs);

void BM_text_width_helvR14(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(text_width(font_helvR14_repeated_rows, sample));
    }
}
BENCHMARK(BM_text_width_helvR14);

}  // namespace
