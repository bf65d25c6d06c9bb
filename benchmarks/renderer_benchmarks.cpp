// Every operation family of the renderer at a small, a medium and a whole-display size, and
// set_pixel alone. Items processed count the pixels each operation offers to set_pixel, so the
// report shows a cost per pixel as well as per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "benchmarks/bench_display.h"
#include "renderer/fonts.h"
#include "renderer/low_level_renderer.h"

namespace {

using PointList = std::vector<std::pair<int, int>>;

// Lights every pixel of the display in row order, one set_pixel each.
void BM_set_pixel(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    for (auto _ : state) {
        for (int y = 0; y < bench_height; ++y) {
            for (int x = 0; x < bench_width; ++x) {
                renderer.set_pixel(x, y, true);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bench_pixel_count));
}
BENCHMARK(BM_set_pixel);

// Eight lines through the box's centre, one walked in each octant: four shallow and four steep
// ones, each drawn in both directions.
void BM_line_all_octants(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    const int quarter_row = box.top + box.height / 4;
    const int three_quarter_row = box.top + box.height * 3 / 4;
    const int three_eighth_column = box.left + box.width * 3 / 8;
    const int five_eighth_column = box.left + box.width * 5 / 8;
    struct Segment {
        int x0, y0, x1, y1;
    };
    const Segment segments[] = {
        {box.left, quarter_row, box.right(), three_quarter_row},
        {box.right(), three_quarter_row, box.left, quarter_row},
        {box.left, three_quarter_row, box.right(), quarter_row},
        {box.right(), quarter_row, box.left, three_quarter_row},
        {three_eighth_column, box.top, five_eighth_column, box.bottom()},
        {five_eighth_column, box.bottom(), three_eighth_column, box.top},
        {five_eighth_column, box.top, three_eighth_column, box.bottom()},
        {three_eighth_column, box.bottom(), five_eighth_column, box.top},
    };
    std::int64_t pixels = 0;
    for (const Segment& s : segments) {
        const int dx = s.x1 > s.x0 ? s.x1 - s.x0 : s.x0 - s.x1;
        const int dy = s.y1 > s.y0 ? s.y1 - s.y0 : s.y0 - s.y1;
        pixels += (dx > dy ? dx : dy) + 1;
    }
    for (auto _ : state) {
        for (const Segment& s : segments) {
            renderer.draw_line(s.x0, s.y0, s.x1, s.y1, true);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK_AT_THREE_SIZES(BM_line_all_octants);

// The two axis directions, which the filled shapes are made of.
void BM_line_horizontal(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_line(box.left, box.centre_y(), box.right(), box.centre_y(), true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * box.width);
}
BENCHMARK_AT_THREE_SIZES(BM_line_horizontal);

void BM_line_vertical(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_line(box.centre_x(), box.top, box.centre_x(), box.bottom(), true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * box.height);
}
BENCHMARK_AT_THREE_SIZES(BM_line_vertical);

void BM_rectangle(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_rectangle(box.left, box.top, box.width, box.height, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * (box.width + box.height));
}
BENCHMARK_AT_THREE_SIZES(BM_rectangle);

void BM_filled_rectangle(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_filled_rectangle(box.left, box.top, box.width, box.height, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * box.width * box.height);
}
BENCHMARK_AT_THREE_SIZES(BM_filled_rectangle);

void BM_rounded_rectangle(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_rounded_rectangle(box.left, box.top, box.width, box.height, box.height / 4,
                                        true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_rounded_rectangle);

// Circles and arcs take the largest radius that fits the box's height.
int circle_radius(const BenchBox& box) {
    return (box.height - 1) / 2;
}

void BM_circle(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_circle(box.centre_x(), box.centre_y(), circle_radius(box), true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_circle);

void BM_filled_circle(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    const std::int64_t side = 2 * std::int64_t{circle_radius(box)} + 1;
    for (auto _ : state) {
        renderer.draw_filled_circle(box.centre_x(), box.centre_y(), circle_radius(box), true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK_AT_THREE_SIZES(BM_filled_circle);

// The same disc with the clipping rectangle on and cutting it to its middle half, as the
// scene's clipped disc is: every pixel then takes the clipping test as well.
void BM_filled_circle_clipped(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    const int r = circle_radius(box);
    renderer.set_clip_rect(box.centre_x() - r / 2, box.centre_y() - r / 2, r, r);
    const std::int64_t side = 2 * std::int64_t{r} + 1;
    for (auto _ : state) {
        renderer.draw_filled_circle(box.centre_x(), box.centre_y(), r, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK_AT_THREE_SIZES(BM_filled_circle_clipped);

void BM_ellipse(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_ellipse(box.centre_x(), box.centre_y(), (box.width - 1) / 2,
                              (box.height - 1) / 2, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_ellipse);

void BM_filled_ellipse(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_filled_ellipse(box.centre_x(), box.centre_y(), (box.width - 1) / 2,
                                     (box.height - 1) / 2, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_filled_ellipse);

// The triangles have a slanted long edge and a vertex halfway down, so that both flat stages of
// the fill run.
void BM_triangle(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_triangle(box.left, box.top, box.right(), box.centre_y(), box.centre_x(),
                               box.bottom(), true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_triangle);

void BM_filled_triangle(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_filled_triangle(box.left, box.top, box.right(), box.centre_y(),
                                      box.centre_x(), box.bottom(), true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_filled_triangle);

// The scene's five-pointed star, scaled to the box; its point list is built before timing.
PointList star_in(const BenchBox& box) {
    // Vertices on a 40 x 45 grid, the star of the demonstration scene moved to the origin.
    const int grid[10][2] = {{20, 0},  {25, 15}, {40, 15}, {30, 30}, {35, 45},
                             {20, 35}, {5, 45},  {10, 30}, {0, 15},  {15, 15}};
    PointList points;
    for (const auto& vertex : grid) {
        points.emplace_back(box.left + vertex[0] * (box.width - 1) / 40,
                            box.top + vertex[1] * (box.height - 1) / 45);
    }
    return points;
}

void BM_polygon(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const PointList star = star_in(bench_box(state.range(0)));
    for (auto _ : state) {
        renderer.draw_polygon(star, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_polygon);

void BM_filled_polygon(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const PointList star = star_in(bench_box(state.range(0)));
    for (auto _ : state) {
        renderer.draw_filled_polygon(star, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_filled_polygon);

// Three quarters of a circle, across the 0 degree direction as the scene's first arc does.
void BM_arc(benchmark::State& state) {
    LowLevelRenderer renderer = bench_renderer();
    const BenchBox box = bench_box(state.range(0));
    for (auto _ : state) {
        renderer.draw_arc(box.centre_x(), box.centre_y(), circle_radius(box), 45, 315, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_AT_THREE_SIZES(BM_arc);

// Text: one character, one 12-character line, or the display filled with lines of text.
struct TextLayout {
    int lines;
    int characters_per_line;
};

TextLayout text_layout(std::int64_t size, int scale) {
    switch (size) {
        case small_size:
            return {1, 1};
        case medium_size:
            return {1, 12};
        default:
            return {bench_height / (8 * scale), bench_width / (7 * scale)};
    }
}

void text_benchmark(benchmark::State& state, int scale) {
    LowLevelRenderer renderer = bench_renderer();
    renderer.set_font(&font_acme_5_outlines);
    const TextLayout layout = text_layout(state.range(0), scale);
    std::string line;
    for (int i = 0; i < layout.characters_per_line; ++i) {
        line += static_cast<char>('A' + i % 26);
    }
    for (auto _ : state) {
        for (int row = 0; row < layout.lines; ++row) {
            renderer.draw_string_scaled(0, row * 8 * scale, line.c_str(), scale, 1);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * layout.lines * layout.characters_per_line);
}

void BM_text_scale_1(benchmark::State& state) {
    text_benchmark(state, 1);
}
BENCHMARK_AT_THREE_SIZES(BM_text_scale_1);

void BM_text_scale_3(benchmark::State& state) {
    text_benchmark(state, 3);
}
BENCHMARK_AT_THREE_SIZES(BM_text_scale_3);

}  // namespace
