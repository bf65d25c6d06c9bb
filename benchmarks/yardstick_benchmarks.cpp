// The two yardsticks every other figure is compared with, and the presentation step alone.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "benchmarks/bench_display.h"
#include "emulator/core/presentation.h"

std::uint8_t* bench_buffer() {
    static std::uint8_t buffer[bench_buffer_size];
    return buffer;
}

namespace {

constexpr std::size_t rgba_size = bench_pixel_count * 4;

// The least any presentation can cost: moving its 480000 output bytes.
void BM_yardstick_memcpy_480000(benchmark::State& state) {
    std::vector<std::uint8_t> source(rgba_size, 0x5A);
    std::vector<std::uint8_t> destination(rgba_size, 0);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), rgba_size);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rgba_size));
}
BENCHMARK(BM_yardstick_memcpy_480000);

// The least a pixel-by-pixel fill of the display can cost: each of the 120000 bits set by its
// own read-modify-write, with no bounds or clipping test. The count goes through DoNotOptimize
// so that it is a run-time value, as the renderer's width and height are.
void BM_yardstick_bare_bit_loop(benchmark::State& state) {
    std::uint8_t* buffer = bench_buffer();
    std::size_t count = bench_pixel_count;
    benchmark::DoNotOptimize(count);
    for (auto _ : state) {
        for (std::size_t bit = 0; bit < count; ++bit) {
            buffer[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
        }
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bench_pixel_count));
}
BENCHMARK(BM_yardstick_bare_bit_loop);

// The expansion of the 120000 bits into the 480000-byte RGBA array, over a buffer with every
// byte value, so that the whole expansion table is in use.
void BM_presentation(benchmark::State& state) {
    std::vector<std::uint8_t> bits(bench_buffer_size);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = static_cast<std::uint8_t>(i * 37);
    }
    std::vector<std::uint8_t> rgba(rgba_size, 0);
    for (auto _ : state) {
        emulator::expand_bits_to_rgba(bits.data(), rgba.data(), bench_pixel_count);
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rgba_size));
}
BENCHMARK(BM_presentation);

}  // namespace
