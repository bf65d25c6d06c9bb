// draw_bitmap and draw_image against the per-pixel rule they must reproduce exactly: every
// bitmap pixel offered to set_pixel (as `on` for a set bit in draw_bitmap, as its own value in
// draw_image), over buffers whose rows do not start on whole bytes and with clipping on and off.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "renderer/bitmap.h"
#include "tests/renderer/canvas.h"

namespace {

enum class Mode { bitmap_on, bitmap_off, image };

const char* mode_name(Mode mode) {
    switch (mode) {
        case Mode::bitmap_on:
            return "draw_bitmap(on)";
        case Mode::bitmap_off:
            return "draw_bitmap(off)";
        default:
            return "draw_image";
    }
}

// The bytes of a bitmap in their own allocation of exactly the packed size, so that
// AddressSanitizer reports a read past the last row.
struct OwnedBitmap {
    int width;
    int height;
    std::vector<std::uint8_t> bytes;

    std::size_t row_bytes() const { return (static_cast<std::size_t>(width) + 7) / 8; }
    Bitmap view() const { return {width, height, bytes.empty() ? nullptr : bytes.data()}; }
    bool bit(int column, int row) const {
        return (bytes[static_cast<std::size_t>(row) * row_bytes() + column / 8] >>
                (7 - column % 8)) &
               1u;
    }
};

// Random bits, the padding at the end of each row included: the padding must never be drawn.
OwnedBitmap random_bitmap(int width, int height, std::mt19937& random) {
    OwnedBitmap bitmap{width, height, {}};
    if (width > 0 && height > 0) {
        bitmap.bytes.resize(bitmap.row_bytes() * static_cast<std::size_t>(height));
        for (std::uint8_t& byte : bitmap.bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
    }
    return bitmap;
}

// The per-pixel rule. Points beyond the int range lie outside every buffer and are left out.
void draw_pixel_by_pixel(LowLevelRenderer& renderer, int x, int y, const OwnedBitmap& bitmap,
                         Mode mode) {
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column) {
            const long long px = static_cast<long long>(x) + column;
            const long long py = static_cast<long long>(y) + row;
            if (px < INT_MIN || px > INT_MAX || py < INT_MIN || py > INT_MAX) {
                continue;
            }
            const bool lit = bitmap.bit(column, row);
            if (mode == Mode::image) {
                renderer.set_pixel(static_cast<int>(px), static_cast<int>(py), lit);
            } else if (lit) {
                renderer.set_pixel(static_cast<int>(px), static_cast<int>(py),
                                   mode == Mode::bitmap_on);
            }
        }
    }
}

void draw(LowLevelRenderer& renderer, int x, int y, const Bitmap& bitmap, Mode mode) {
    if (mode == Mode::image) {
        renderer.draw_image(x, y, bitmap);
    } else {
        renderer.draw_bitmap(x, y, bitmap, mode == Mode::bitmap_on);
    }
}

struct Clip {
    bool on;
    int x, y, w, h;
};

// Draws the bitmap both ways onto two buffers of the same contents and clipping, and says how
// they differ (empty when they do not). The bytes are compared whole, spare bits included.
std::string compare_with_reference(int width, int height, const std::vector<std::uint8_t>& fill,
                                   const Clip& clip, int x, int y, const OwnedBitmap& bitmap,
                                   Mode mode) {
    Canvas subject(width, height);
    Canvas reference(width, height);
    std::copy(fill.begin(), fill.end(), subject.bytes());
    std::copy(fill.begin(), fill.end(), reference.bytes());
    for (Canvas* canvas : {&subject, &reference}) {
        if (clip.on) {
            canvas->renderer.set_clip_rect(clip.x, clip.y, clip.w, clip.h);
        }
    }
    draw(subject.renderer, x, y, bitmap.view(), mode);
    draw_pixel_by_pixel(reference.renderer, x, y, bitmap, mode);

    std::string problem;
    if (!subject.guards_intact()) {
        problem = "wrote outside the buffer; ";
    }
    for (std::size_t i = 0; i < subject.size(); ++i) {
        if (subject.bytes()[i] != reference.bytes()[i]) {
            problem += "byte " + std::to_string(i) + " is " + std::to_string(subject.bytes()[i]) +
                       ", the per-pixel rule gives " + std::to_string(reference.bytes()[i]);
            break;
        }
    }
    if (problem.empty()) {
        return problem;
    }
    return std::string(mode_name(mode)) + " of " + std::to_string(bitmap.width) + "x" +
           std::to_string(bitmap.height) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
           ") on " + std::to_string(width) + "x" + std::to_string(height) +
           (clip.on ? " clipped to (" + std::to_string(clip.x) + ", " + std::to_string(clip.y) +
                          ", " + std::to_string(clip.w) + ", " + std::to_string(clip.h) + ")"
                    : "") +
           ": " + problem;
}

std::vector<std::uint8_t> random_bytes(std::size_t count, std::mt19937& random) {
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

constexpr Mode every_mode[] = {Mode::bitmap_on, Mode::bitmap_off, Mode::image};

// Every bitmap of the table at every position where one of its edges crosses an edge of the
// buffer (29 x 13, so rows start at every bit of a byte) or of the clipping rectangle.
TEST(Bitmaps, StraddlingEveryBufferAndClipEdgeMatchThePerPixelRule) {
    constexpr int width = 29;
    constexpr int height = 13;
    const Clip clips[] = {{false, 0, 0, 0, 0}, {true, 5, 3, 15, 7}};
    const int sizes[][2] = {{1, 1},  {7, 3},  {8, 2},  {9, 5},  {17, 4},
                            {1, 13}, {16, 1}, {17, 9}, {33, 2}, {31, 15}};
    std::mt19937 random(20261230);
    int cases = 0;
    for (const Clip& clip : clips) {
        const int left_edges[] = {0, width, clip.on ? clip.x : 0, clip.on ? clip.x + clip.w : 0};
        const int top_edges[] = {0, height, clip.on ? clip.y : 0, clip.on ? clip.y + clip.h : 0};
        for (const auto& size : sizes) {
            const OwnedBitmap bitmap = random_bitmap(size[0], size[1], random);
            std::vector<int> xs;
            std::vector<int> ys;
            // The bitmap's left or right edge one pixel either side of each vertical edge.
            for (const int edge : left_edges) {
                for (const int delta : {-1, 0, 1}) {
                    xs.push_back(edge + delta);
                    xs.push_back(edge - size[0] + delta);
                }
            }
            for (const int edge : top_edges) {
                for (const int delta : {-1, 0, 1}) {
                    ys.push_back(edge + delta);
                    ys.push_back(edge - size[1] + delta);
                }
            }
            for (const int x : xs) {
                for (const int y : ys) {
                    for (const Mode mode : every_mode) {
                        const std::vector<std::uint8_t> fill =
                            random_bytes(Canvas::byte_count(width, height), random);
                        const std::string problem =
                            compare_with_reference(width, height, fill, clip, x, y, bitmap, mode);
                        ASSERT_EQ(problem, "");
                        ++cases;
                    }
                }
            }
        }
    }
    EXPECT_GT(cases, 10000);
}

// Random buffers (widths mostly not a multiple of 8), clipping rectangles, bitmap sizes (zero
// and negative ones among them) and positions, some far outside, wide enough that rows take the
// eight-bytes-at-a-time path.
TEST(Bitmaps, RandomPositionsSizesClipsAndBuffersMatchThePerPixelRule) {
    std::mt19937 random(17);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int trial = 0; trial < 4000; ++trial) {
        const int width = between(1, 211);
        const int height = between(1, 24);
        const int bitmap_width = between(-3, 170);
        const int bitmap_height = between(-3, 14);
        const OwnedBitmap bitmap = random_bitmap(bitmap_width, bitmap_height, random);
        const Clip clip = between(0, 2) == 0
                              ? Clip{false, 0, 0, 0, 0}
                              : Clip{true, between(-10, width), between(-5, height),
                                     between(-5, width + 10), between(-5, height + 5)};
        int x = between(-bitmap_width - 10, width + 10);
        int y = between(-bitmap_height - 5, height + 5);
        if (trial % 20 == 0) {
            x = between(0, 1) != 0 ? INT_MAX - between(0, 200) : INT_MIN + between(0, 200);
        } else if (trial % 20 == 1) {
            y = between(0, 1) != 0 ? INT_MAX - between(0, 20) : INT_MIN + between(0, 20);
        }
        const std::vector<std::uint8_t> fill =
            random_bytes(Canvas::byte_count(width, height), random);
        for (const Mode mode : every_mode) {
            const std::string problem =
                compare_with_reference(width, height, fill, clip, x, y, bitmap, mode);
            ASSERT_EQ(problem, "") << "trial " << trial;
        }
    }
}

// The rule read as a picture: an icon drawn with on = false over a lit background darkens only
// its set bits, and draw_image over a lit background darkens its clear bits as well.
TEST(Bitmaps, OffDarkensOnlySetBitsWhileAnImageWritesEveryPixel) {
    const std::uint8_t arrow[] = {
        0b00010000, 0b00000000,  // ...#.....
        0b00111000, 0b00000000,  // ..###....
        0b11111111, 0b10000000,  // #########
    };
    const Bitmap bitmap{9, 3, arrow};

    Canvas icon(12, 5, 0xFF);
    icon.renderer.draw_bitmap(2, 1, bitmap, false);
    EXPECT_EQ(icon.picture(0, 0, 11, 4),
              "############\n"
              "#####.######\n"
              "####...#####\n"
              "##.........#\n"
              "############\n");

    Canvas image(12, 5, 0xFF);
    image.renderer.draw_image(2, 1, bitmap);
    EXPECT_EQ(image.picture(0, 0, 11, 4),
              "############\n"
              "##...#.....#\n"
              "##..###....#\n"
              "############\n"
              "############\n");
    EXPECT_TRUE(icon.guards_intact());
    EXPECT_TRUE(image.guards_intact());
}

// An empty bitmap is never read (its pointer may be null) and draws nothing, wherever it is.
TEST(Bitmaps, EmptyBitmapsDrawNothingAndAreNotRead) {
    const int sizes[][2] = {{0, 0},  {0, 5},       {5, 0},       {-1, 8},
                            {8, -1}, {INT_MIN, 3}, {3, INT_MIN}, {INT_MAX, 0}};
    for (const auto& size : sizes) {
        for (const Mode mode : every_mode) {
            Canvas canvas(20, 10, 0x5A);
            draw(canvas.renderer, 0, 0, Bitmap{size[0], size[1], nullptr}, mode);
            draw(canvas.renderer, INT_MIN, INT_MIN, Bitmap{size[0], size[1], nullptr}, mode);
            EXPECT_EQ(canvas.lit_count(), 100u) << size[0] << "x" << size[1];
            EXPECT_TRUE(canvas.guards_intact());
        }
    }
}

// A row far longer than the display: only its visible end is read, from the right byte of the
// right row.
TEST(Bitmaps, AVeryWideBitmapFarToTheLeftShowsItsLastColumns) {
    std::mt19937 random(5);
    const OwnedBitmap wide = random_bitmap(100003, 3, random);
    const std::vector<std::uint8_t> fill(Canvas::byte_count(37, 5), 0x33);
    for (const Mode mode : every_mode) {
        EXPECT_EQ(compare_with_reference(37, 5, fill, {false, 0, 0, 0, 0}, -99990, 1, wide, mode),
                  "");
        EXPECT_EQ(compare_with_reference(37, 5, fill, {true, 3, 0, 5, 3}, -99990, 1, wide, mode),
                  "");
    }
}

}  // namespace
