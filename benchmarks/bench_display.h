// The display every benchmark draws into: a 400 x 300 bit buffer with one renderer over it, and
// the three sizes at which each operation family is measured.
#ifndef BENCHMARKS_BENCH_DISPLAY_H
#define BENCHMARKS_BENCH_DISPLAY_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "renderer/low_level_renderer.h"

constexpr int bench_width = 400;
constexpr int bench_height = 300;
constexpr std::size_t bench_pixel_count = std::size_t{bench_width} * bench_height;
constexpr std::size_t bench_buffer_size = bench_pixel_count / 8;

// A box centred on the display that a shape of one size fills: small is a few pixels, medium a
// quarter of the display's width, whole the display itself.
struct BenchBox {
    int left;
    int top;
    int width;
    int height;
    int centre_x() const { return left + width / 2; }
    int centre_y() const { return top + height / 2; }
    int right() const { return left + width - 1; }
    int bottom() const { return top + height - 1; }
};

enum BenchSize : int { small_size = 0, medium_size = 1, whole_size = 2 };

inline BenchBox bench_box(std::int64_t size) {
    switch (size) {
        case small_size:
            return {196, 147, 8, 6};
        case medium_size:
            return {150, 112, 100, 76};
        default:
            return {0, 0, bench_width, bench_height};
    }
}

inline const char* bench_size_name(std::int64_t size) {
    switch (size) {
        case small_size:
            return "small";
        case medium_size:
            return "medium";
        default:
            return "whole";
    }
}

// Registers a benchmark once for each of the three sizes, labelled with the size's name.
#define BENCHMARK_AT_THREE_SIZES(function) \
    BENCHMARK(function)->ArgName("size")->Arg(small_size)->Arg(medium_size)->Arg(whole_size)

// One buffer shared by every benchmark of the run; each benchmark starts from a cleared buffer.
std::uint8_t* bench_buffer();

inline LowLevelRenderer bench_renderer() {
    std::uint8_t* buffer = bench_buffer();
    for (std::size_t i = 0; i < bench_buffer_size; ++i) {
        buffer[i] = 0;
    }
    return LowLevelRenderer(buffer, bench_width, bench_height);
}

#endif  // BENCHMARKS_BENCH_DISPLAY_H
