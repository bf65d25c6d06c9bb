// draw_bitmap and draw_image: a 32 x 32 icon and a whole-display image, each where its rows line
// up with the display's bytes and where they do not, beside the per-pixel way of drawing the
// icon (its set bits through set_pixel). Items processed count the bitmap's pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "benchmarks/bench_display.h"
#include "renderer/bitmap.h"
#include "renderer/low_level_renderer.h"

namespace {

// Bits of a fixed pseudo-random pattern, about half of them set.
std::vector<std::uint8_t> pattern_bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

const std::vector<std::uint8_t>& icon_bytes() {
    static const std::vector<std::uint8_t> bytes = pattern_bytes(32 * 4);
    return bytes;
}

const std::vector<std::uint8_t>& display_image_bytes() {
    static const std::vector<std::uint8_t> bytes = pattern_bytes(bench_buffer_size);
    return bytes;
}

// The icon at the display's centre: x 184 is a whole byte (every row of the 400-pixel display
// starts on one), x 187 is three bits into it.
int icon_left(std::int64_t aligned) {
    return aligned != 0 ? 184 : 187;
}

void BM_bitmap_icon_32x32(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const Bitmap icon{32, 32, icon_bytes().data()};
    const int left = icon_left(state.range(0));
    for (auto _ : state) {
        renderer.draw_bitmap(left, 134, icon, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 32 * 32);
}
BENCHMARK(BM_bitmap_icon_32x32)->ArgName("aligned")->Arg(1)->Arg(0);

void BM_bitmap_icon_32x32_pixel_by_pixel(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const std::uint8_t* bits = icon_bytes().data();
    const int left = icon_left(state.range(0));
    for (auto _ : state) {
        for (int row = 0; row < 32; ++row) {
            for (int column = 0; column < 32; ++column) {
                if ((bits[row * 4 + column / 8] >> (7 - column % 8)) & 1u) {
                    renderer.set_pixel(left + column, 134 + row, true);
                }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 32 * 32);
}
BENCHMARK(BM_bitmap_icon_32x32_pixel_by_pixel)->ArgName("aligned")->Arg(1)->Arg(0);

// The whole display replaced by a 400 x 300 image, at (0, 0) and one pixel to the right (the
// last column cut off by the display's edge).
void BM_image_whole_display(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const Bitmap image{bench_width, bench_height, display_image_bytes().data()};
    const int left = state.range(0) != 0 ? 0 : 1;
    for (auto _ : state) {
        renderer.draw_image(left, 0, image);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bench_pixel_count));
}
BENCHMARK(BM_image_whole_display)->ArgName("aligned")->Arg(1)->Arg(0);

}  // namespace
