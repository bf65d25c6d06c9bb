// The refresh tick without the texture upload, whole and in its four parts: the clear, the
// demonstration scene, the text (heading and a 56-character command line) and the presentation.
// The whole tick is the host's own draw_tick_picture followed by the expansion, so it measures
// what the program runs; the parts repeat its steps one at a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "apps/demo/scene.h"
#include "benchmarks/bench_display.h"
#include "emulator/core/presentation.h"
#include "renderer/fonts.h"
#include "renderer/low_level_renderer.h"

namespace {

// As many characters as the bottom line of the display shows.
const std::string& full_command_line() {
    static const std::string line = "make bench; echo 0123456789 the quick brown fox jumps ov";
    return line;
}

std::vector<std::uint8_t>& rgba_array() {
    static std::vector<std::uint8_t> rgba(bench_pixel_count * 4, 0);
    return rgba;
}

void BM_tick_whole(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const bool inverted_mode = state.range(0) != 0;
    std::vector<std::uint8_t>& rgba = rgba_array();
    for (auto _ : state) {
        draw_tick_picture(renderer, inverted_mode, full_command_line().c_str());
        emulator::expand_bits_to_rgba(bench_buffer(), rgba.data(), bench_pixel_count);
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_tick_whole)->ArgName("inverted")->Arg(0)->Arg(1);

void BM_tick_clear(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.clear_buffer();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_tick_clear);

void BM_tick_scene(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        draw_demonstration_scene(renderer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_tick_scene);

// The heading and the command line, in the fonts and at the places the tick uses.
void BM_tick_text(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        renderer.set_font(&font_acme_5_outlines);
        renderer.draw_string_scaled(10, 10, heading_text(false), 2, 1);
        renderer.set_font(&font_5x5);
        renderer.draw_string_scaled(10, 270, full_command_line().c_str(), 1, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_tick_text);

void BM_tick_presentation(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    draw_tick_picture(renderer, false, full_command_line().c_str());
    std::vector<std::uint8_t>& rgba = rgba_array();
    for (auto _ : state) {
        emulator::expand_bits_to_rgba(bench_buffer(), rgba.data(), bench_pixel_count);
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_tick_presentation);

}  // namespace
