// libFuzzer target: the renderer driven by hostile input.
//
// The input is read from the front as a buffer size, a fill byte for the buffer and then a
// sequence of operations, each an opcode byte followed by its arguments (see the decoders
// below; a finished input reads as zeros). The buffer sits between guard bytes in one
// allocation, so AddressSanitizer catches writes past the guards and the guard check catches
// the ones that land in them. After every operation the fuzzer checks what the operation may
// have changed:
//
// - the guards are intact, and no bit outside the pixels (the spare bits of the last byte, or
//   every bit of a buffer whose width or height is not positive) has changed, except through
//   invert_buffer and clear_buffer, which must complement or zero exactly the whole buffer;
// - set_pixel changes exactly the one bit a model of the bounds and the clipping rectangle
//   names, or nothing;
// - a shape drawn with `on` true only lights pixels and with `on` false only darkens them, text
//   only lights them, and while clipping is on no pixel outside the rectangle changes;
// - draw_bitmap and draw_image change exactly the bits that the per-pixel rule (each bitmap
//   pixel through the model of set_pixel) names;
// - the clipping state and is_point_in_clip_rect agree with a model of the rectangle.
//
// Coordinates, sizes and radii range over the whole int range, but an operation whose work (the
// number of pixels it offers to set_pixel) would exceed a budget is skipped, so that one call
// stays fast; set_pixel, the clipping operations and the whole-buffer operations cost nothing
// to bound and take any int.
//
// Set RENDERER_FUZZER_TRACE=1 to print every call made, as C++ over a renderer `r`.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "renderer/bitmap.h"
#include "renderer/font_registry.h"
#include "renderer/low_level_renderer.h"

namespace {

bool tracing = false;

// The work allowed to one operation and to one input, in pixels offered to set_pixel.
constexpr double operation_budget = 1 << 18;
constexpr double input_budget = 1 << 21;
constexpr int operation_limit = 600;

struct Size {
    int width;
    int height;
};

// Sizes chosen for their edges: empty buffers, a single pixel, single rows and columns, widths
// that are not multiples of 8, pixel counts that leave spare bits in the last byte, negative
// sizes (whose product can still be positive) and the host's 400 x 300.
constexpr Size sizes[] = {
    {400, 300}, {0, 0},   {1, 1},   {3, 3},   {7, 5}, {10, 10}, {13, 7},    {8, 8},
    {1, 17},    {17, 1},  {33, 9},  {64, 64}, {9, 1}, {31, 31}, {-10, -10}, {-5, 3},
    {0, 100},   {100, 0}, {401, 3}, {5, 301}, {2, 2}, {12, 12}, {63, 65},   {-1, -1},
};
constexpr int size_count = sizeof(sizes) / sizeof(sizes[0]);

// Reads the input from the front; past its end every byte reads as 0.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool finished() const { return position_ >= size_; }

    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

    std::uint16_t u16() {
        const unsigned low = byte();
        return static_cast<std::uint16_t>(low | (unsigned{byte()} << 8));
    }

    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | (std::uint32_t{u16()} << 16);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

class Decoder {
  public:
    Decoder(Input& input, int width, int height) : in_(input), width_(width), height_(height) {}

    std::uint8_t byte() { return in_.byte(); }
    bool on() { return (in_.byte() & 1) != 0; }

    // A coordinate, size or radius of a shape: mostly near the buffer, sometimes at its edges,
    // a few thousand or a few hundred thousand away (radii whose squares leave the int range),
    // at the ends of the int range or anywhere.
    int coordinate() {
        switch (in_.byte() % 9) {
            case 0:
            case 1:
            case 2:
                return int{in_.byte()} - 32;
            case 3:
                return in_.u16() % 460 - 30;
            case 4:
                return static_cast<std::int16_t>(in_.u16()) % 4097;
            case 5: {
                const int special[] = {
                    0,       -1,          1,   2,   width_ - 1, width_, width_ + 1, height_ - 1,
                    height_, height_ + 1, 399, 400, 299,        300,    4096,       -4096};
                return special[in_.byte() % 16];
            }
            case 6:
                return (in_.byte() & 1) != 0 ? INT_MAX - in_.byte() : INT_MIN + in_.byte();
            case 7:
                return static_cast<int>(in_.u32());
            default:
                return static_cast<int>(in_.u32() % 400001) - 200000;
        }
    }

    // Any int, with the ends of the range and the buffer's own edges well represented.
    int any() {
        switch (in_.byte() % 4) {
            case 0:
                return int{in_.byte()} - 32;
            case 1: {
                const int special[] = {INT_MIN,  INT_MIN + 1, INT_MAX,     INT_MAX - 1,
                                       0,        -1,          1,           width_,
                                       height_,  width_ - 1,  height_ - 1, -width_,
                                       -height_, INT_MAX / 2, INT_MIN / 2, 1 << 16};
                return special[in_.byte() % 16];
            }
            case 2:
                return static_cast<int>(in_.u32());
            default:
                return coordinate();
        }
    }

    // Mostly small scales, including zero and negative ones, sometimes any int.
    int scale() {
        const std::uint8_t b = in_.byte();
        return b < 224 ? b % 12 - 2 : any();
    }

    // Draw quadrants 0 to 3 most of the time, and also the codes that draw nothing.
    int quadrant() {
        const std::uint8_t b = in_.byte();
        return b < 200 ? b % 6 - 1 : any();
    }

    // Any bytes, NUL and 128 to 255 included.
    std::string text() {
        std::string s(in_.byte() % 40, '\0');
        for (char& c : s) {
            c = static_cast<char>(in_.byte());
        }
        return s;
    }

    std::vector<std::pair<int, int>> points() {
        std::vector<std::pair<int, int>> list(in_.byte() % 14);
        for (auto& point : list) {
            point.first = coordinate();
            point.second = coordinate();
        }
        return list;
    }

  private:
    Input& in_;
    int width_;
    int height_;
};

// ---- Work estimates: an upper bound on the pixels an operation offers to set_pixel. ----

double magnitude(double value) {
    return value < 0 ? -value : value;
}

double line_cost(double x0, double y0, double x1, double y1) {
    const double dx = magnitude(x1 - x0);
    const double dy = magnitude(y1 - y0);
    return (dx > dy ? dx : dy) + 1;
}

double rectangle_cost(double w, double h) {
    return 2 * (magnitude(w - 1) + 1) + 2 * (magnitude(h - 1) + 1);
}

double circle_walk_cost(double r) {
    return r < 0 ? 1 : r + 2;
}

double max3(double a, double b, double c) {
    const double ab = a > b ? a : b;
    return ab > c ? ab : c;
}

double min3(double a, double b, double c) {
    const double ab = a < b ? a : b;
    return ab < c ? ab : c;
}

// Rows times the widest span, where the span ends are carried in single precision: each row
// adds at most a rounding of the ends' magnitude to the drift.
double span_fill_cost(double rows, double x_low, double x_high) {
    if (rows <= 0) {
        return 1;
    }
    const double reach =
        magnitude(x_low) > magnitude(x_high) ? magnitude(x_low) : magnitude(x_high);
    const double drift = rows * (reach / (1 << 22) + 1);
    return rows * (x_high - x_low + 2 + 2 * drift);
}

double filled_triangle_cost(double x1, double y1, double x2, double y2, double x3, double y3) {
    return span_fill_cost(max3(y1, y2, y3) - min3(y1, y2, y3) + 1, min3(x1, x2, x3),
                          max3(x1, x2, x3));
}

// The flat stages take their vertices as given, so an edge may end on a row the stage never
// reaches, and its span end then runs on past the vertex: the estimate follows that end to the
// last row drawn.
double bottom_flat_cost(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (y1 > y2) {
        return 1;
    }
    const double rows = y2 - y1 + 1;
    const double slope_b = y3 == y1 ? 0 : (x3 - x1) / (y3 - y1);
    const double end_b = x1 + (rows - 1) * slope_b;
    return span_fill_cost(rows, min3(x1, x2, end_b), max3(x1, x2, end_b));
}

double top_flat_cost(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (y3 <= y1) {
        return 1;
    }
    const double rows = y3 - y1;
    const double slope_a = (x3 - x1) / (y3 - y1);
    const double slope_b = y3 == y2 ? 0 : (x3 - x2) / (y3 - y2);
    const double end_a = x3 - (rows - 1) * slope_a;
    const double end_b = x3 - (rows - 1) * slope_b;
    return span_fill_cost(rows, min3(x3, end_a, end_b), max3(x3, end_a, end_b));
}

// ---- The buffer under test and the model it is checked against. ----

class Board {
  public:
    static constexpr std::size_t guard_size = 64;
    static constexpr std::uint8_t guard_value = 0xA5;

    Board(int width, int height, std::uint8_t fill)
        : width_(width),
          height_(height),
          byte_count_(byte_count(width, height)),
          pixel_bits_(width > 0 && height > 0 ? std::int64_t{width} * height : 0),
          storage_(guard_size * 2 + byte_count_, guard_value),
          before_(byte_count_),
          renderer(storage_.data() + guard_size, width, height) {
        std::memset(bytes(), fill, byte_count_);
        reset_clip_model();
    }

    // The caller's side of the contract: (width * height + 7) / 8 bytes, none when that is not
    // positive.
    static std::size_t byte_count(int width, int height) {
        const std::int64_t count = (std::int64_t{width} * height + 7) / 8;
        return count > 0 ? static_cast<std::size_t>(count) : 0;
    }

    std::uint8_t* bytes() { return storage_.data() + guard_size; }

    void remember() {
        if (byte_count_ != 0) {
            std::memcpy(before_.data(), bytes(), byte_count_);
        }
    }

    void set_clip_model(int x, int y, int w, int h) {
        clip_on_ = true;
        clip_x_ = x;
        clip_y_ = y;
        clip_w_ = w;
        clip_h_ = h;
    }

    void reset_clip_model() {
        clip_on_ = false;
        clip_x_ = 0;
        clip_y_ = 0;
        clip_w_ = width_;
        clip_h_ = height_;
    }

    bool clip_model_contains(int x, int y) const {
        if (!clip_on_) {
            return true;
        }
        return std::int64_t{clip_x_} <= x && x < std::int64_t{clip_x_} + clip_w_ &&
               std::int64_t{clip_y_} <= y && y < std::int64_t{clip_y_} + clip_h_;
    }

    bool clip_model_on() const { return clip_on_; }

    bool in_buffer(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

    // The checks common to every operation: intact guards and the model's clipping state.
    const char* check_common() {
        for (std::size_t i = 0; i < guard_size; ++i) {
            if (storage_[i] != guard_value) {
                return "the guard before the buffer changed";
            }
            if (storage_[guard_size + byte_count_ + i] != guard_value) {
                return "the guard after the buffer changed";
            }
        }
        if (renderer.is_clipping_enabled() != clip_on_) {
            return "is_clipping_enabled disagrees with the clipping state";
        }
        return nullptr;
    }

    const char* check_unchanged() {
        if (byte_count_ != 0 && std::memcmp(before_.data(), bytes(), byte_count_) != 0) {
            return "an operation that draws nothing changed the buffer";
        }
        return nullptr;
    }

    const char* check_inverted() {
        for (std::size_t i = 0; i < byte_count_; ++i) {
            if (bytes()[i] != static_cast<std::uint8_t>(~before_[i])) {
                return "invert_buffer did not complement every byte";
            }
        }
        return nullptr;
    }

    const char* check_cleared() {
        for (std::size_t i = 0; i < byte_count_; ++i) {
            if (bytes()[i] != 0) {
                return "clear_buffer left a byte set";
            }
        }
        return nullptr;
    }

    const char* check_pixel(int x, int y, bool on) {
        if (in_buffer(x, y) && clip_model_contains(x, y)) {
            const std::size_t bit = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                    static_cast<std::size_t>(x);
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
            before_[bit / 8] =
                static_cast<std::uint8_t>(on ? before_[bit / 8] | mask : before_[bit / 8] & ~mask);
        }
        if (byte_count_ != 0 && std::memcmp(before_.data(), bytes(), byte_count_) != 0) {
            return "set_pixel changed other bits than the one it names";
        }
        return nullptr;
    }

    // A drawing operation: every changed bit is a pixel inside the clipping rectangle, and it
    // changed towards `on`.
    const char* check_drawn(bool on) {
        constexpr std::size_t chunk = 64;
        for (std::size_t i = 0; i < byte_count_; ++i) {
            // Most of a large buffer is untouched by one operation: skip equal chunks whole.
            if (i % chunk == 0 && i + chunk <= byte_count_ &&
                std::memcmp(before_.data() + i, bytes() + i, chunk) == 0) {
                i += chunk - 1;
                continue;
            }
            const unsigned changed = before_[i] ^ bytes()[i];
            if (changed == 0) {
                continue;
            }
            for (int b = 0; b < 8; ++b) {
                const unsigned mask = 0x80u >> b;
                if ((changed & mask) == 0) {
                    continue;
                }
                const std::int64_t bit = static_cast<std::int64_t>(i) * 8 + b;
                if (bit >= pixel_bits_) {
                    return "a spare bit outside the pixels changed";
                }
                const int x = static_cast<int>(bit % width_);
                const int y = static_cast<int>(bit / width_);
                if (!clip_model_contains(x, y)) {
                    return "a pixel outside the clipping rectangle changed";
                }
                if (((bytes()[i] & mask) != 0) != on) {
                    return on ? "a pixel was darkened by an operation that lights"
                              : "a pixel was lit by an operation that darkens";
                }
            }
        }
        return nullptr;
    }

    // draw_bitmap (`image` false) or draw_image (`image` true): the model applies the rule of
    // each bitmap pixel to every pixel of the buffer that it covers and the clipping lets through.
    const char* check_bitmap(int x, int y, const Bitmap& bitmap, bool image, bool on) {
        if (bitmap.width > 0 && bitmap.height > 0) {
            const std::size_t row_bytes = (static_cast<std::size_t>(bitmap.width) + 7) / 8;
            // Only the buffer pixels under the bitmap, so that a small bitmap costs little.
            const std::int64_t top = y > 0 ? y : 0;
            const std::int64_t left = x > 0 ? x : 0;
            const std::int64_t bottom = std::int64_t{y} + bitmap.height;
            const std::int64_t right = std::int64_t{x} + bitmap.width;
            for (std::int64_t py = top; py < height_ && py < bottom; ++py) {
                const std::int64_t row = py - y;
                for (std::int64_t px = left; px < width_ && px < right; ++px) {
                    const std::int64_t column = px - x;
                    if (!clip_model_contains(static_cast<int>(px), static_cast<int>(py))) {
                        continue;
                    }
                    const std::size_t source = static_cast<std::size_t>(row) * row_bytes +
                                               static_cast<std::size_t>(column) / 8;
                    const bool set = (bitmap.bits[source] >> (7 - column % 8)) & 1u;
                    if (!image && !set) {
                        continue;
                    }
                    const std::size_t bit =
                        static_cast<std::size_t>(py) * width_ + static_cast<std::size_t>(px);
                    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
                    const bool lit = image ? set : on;
                    before_[bit / 8] = static_cast<std::uint8_t>(lit ? before_[bit / 8] | mask
                                                                     : before_[bit / 8] & ~mask);
                }
            }
        }
        if (byte_count_ != 0 && std::memcmp(before_.data(), bytes(), byte_count_) != 0) {
            return image ? "draw_image differs from the per-pixel rule"
                         : "draw_bitmap differs from the per-pixel rule";
        }
        return nullptr;
    }

  private:
    int width_;
    int height_;
    std::size_t byte_count_;
    std::int64_t pixel_bits_;
    std::vector<std::uint8_t> storage_;
    std::vector<std::uint8_t> before_;
    bool clip_on_ = false;
    int clip_x_ = 0;
    int clip_y_ = 0;
    int clip_w_ = 0;
    int clip_h_ = 0;

  public:
    LowLevelRenderer renderer;
};

// ---- Tracing: each call printed as C++, so that a finding can be replayed in a unit test. ----

void trace_value(int v) {
    if (v == INT_MIN) {
        std::fprintf(stderr, "INT_MIN");
    } else if (v == INT_MAX) {
        std::fprintf(stderr, "INT_MAX");
    } else {
        std::fprintf(stderr, "%d", v);
    }
}

void trace_value(bool v) {
    std::fprintf(stderr, "%s", v ? "true" : "false");
}

void trace_value(char c) {
    std::fprintf(stderr, "static_cast<char>(%u)", unsigned{static_cast<unsigned char>(c)});
}

void trace_value(const std::string& s) {
    std::fprintf(stderr, "std::string(\"");
    for (const char c : s) {
        std::fprintf(stderr, "\\x%02x\" \"", static_cast<unsigned>(static_cast<unsigned char>(c)));
    }
    std::fprintf(stderr, "\", %zu)", s.size());
}

void trace_value(const char* text) {
    std::fprintf(stderr, "\"");
    for (; *text != '\0'; ++text) {
        std::fprintf(stderr, "\\x%02x\" \"",
                     static_cast<unsigned>(static_cast<unsigned char>(*text)));
    }
    std::fprintf(stderr, "\"");
}

void trace_value(const std::vector<std::pair<int, int>>& points) {
    std::fprintf(stderr, "std::vector<std::pair<int, int>>{");
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::fprintf(stderr, "%s{", i == 0 ? "" : ", ");
        trace_value(points[i].first);
        std::fprintf(stderr, ", ");
        trace_value(points[i].second);
        std::fprintf(stderr, "}");
    }
    std::fprintf(stderr, "}");
}

void trace_arguments() {}

template <typename First, typename... Rest>
void trace_arguments(const First& first, const Rest&... rest) {
    trace_value(first);
    if (sizeof...(rest) > 0) {
        std::fprintf(stderr, ", ");
    }
    trace_arguments(rest...);
}

template <typename... Arguments>
void trace(const char* operation, bool skipped, const Arguments&... arguments) {
    if (!tracing) {
        return;
    }
    std::fprintf(stderr, "%sr.%s(", skipped ? "// skipped: " : "", operation);
    trace_arguments(arguments...);
    std::fprintf(stderr, ");\n");
}

[[noreturn]] void fail(const char* what, int index, const char* operation) {
    std::fprintf(stderr, "renderer_fuzzer: %s, at operation %d (%s)\n", what, index, operation);
    std::abort();
}

enum class Effect { none, pixel, draw, text, invert, clear, bitmap };

// The bytes of a fuzzed bitmap: a short pattern from the input, repeated over as many rows as
// the size needs, in an allocation of exactly that size so that a read past it is caught. An
// empty bitmap gets no bytes and a null pointer, which must never be read.
struct FuzzedBitmap {
    std::vector<std::uint8_t> bytes;
    Bitmap bitmap{0, 0, nullptr};
};

void fill_bitmap(Decoder& d, FuzzedBitmap& fuzzed, bool allocate) {
    std::uint8_t pattern[16];
    const int length = d.byte() % 16 + 1;
    for (int i = 0; i < length; ++i) {
        pattern[i] = d.byte();
    }
    const Bitmap& b = fuzzed.bitmap;
    if (allocate && b.width > 0 && b.height > 0) {
        fuzzed.bytes.resize((static_cast<std::size_t>(b.width) + 7) / 8 *
                            static_cast<std::size_t>(b.height));
        for (std::size_t i = 0; i < fuzzed.bytes.size(); ++i) {
            fuzzed.bytes[i] = pattern[i % static_cast<std::size_t>(length)];
        }
        fuzzed.bitmap.bits = fuzzed.bytes.data();
    }
}

enum class Operation {
#define RENDERER_OPERATION(name) name,
#include "fuzz/renderer_operations.def"
#undef RENDERER_OPERATION
    count
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* trace_setting = std::getenv("RENDERER_FUZZER_TRACE");
    tracing = trace_setting != nullptr && trace_setting[0] != '\0' && trace_setting[0] != '0';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t size_choice = in.byte();
    Size buffer_size = sizes[size_choice % size_count];
    if (size_choice >= 128) {
        buffer_size.width = static_cast<std::int8_t>(in.byte());
        buffer_size.height = static_cast<std::int8_t>(in.byte());
    }
    const std::uint8_t fill = in.byte();
    const int width = buffer_size.width;
    const int height = buffer_size.height;
    Board board(width, height, fill);
    LowLevelRenderer& r = board.renderer;
    Decoder d(in, width, height);
    if (tracing) {
        std::fprintf(stderr, "// %d x %d, every byte 0x%02x\n", width, height, fill);
    }

    double spent = 0;
    for (int index = 0; index < operation_limit && !in.finished(); ++index) {
        board.remember();
        const char* name = "";
        Effect effect = Effect::none;
        bool on = true;
        int px = 0;
        int py = 0;
        // Whether an operation of the given work may run; a call over budget is not made.
        const auto afford = [&spent](double work) {
            if (work > operation_budget || spent + work > input_budget) {
                return false;
            }
            spent += work;
            return true;
        };

        const auto operation =
            static_cast<Operation>(in.byte() % static_cast<int>(Operation::count));
        switch (operation) {
            case Operation::set_pixel: {
                name = "set_pixel";
                px = d.any();
                py = d.any();
                on = d.on();
                effect = Effect::pixel;
                trace(name, false, px, py, on);
                r.set_pixel(px, py, on);
                break;
            }
            case Operation::set_clip_rect: {
                name = "set_clip_rect";
                const int x = d.any();
                const int y = d.any();
                const int w = d.any();
                const int h = d.any();
                trace(name, false, x, y, w, h);
                r.set_clip_rect(x, y, w, h);
                board.set_clip_model(x, y, w, h);
                break;
            }
            case Operation::reset_clip_rect:
                name = "reset_clip_rect";
                trace(name, false);
                r.reset_clip_rect();
                board.reset_clip_model();
                break;
            case Operation::is_point_in_clip_rect: {
                name = "is_point_in_clip_rect";
                const int x = d.any();
                const int y = d.any();
                trace(name, false, x, y);
                if (r.is_point_in_clip_rect(x, y) != board.clip_model_contains(x, y)) {
                    fail("is_point_in_clip_rect disagrees with the rectangle", index, name);
                }
                break;
            }
            case Operation::invert_buffer:
                name = "invert_buffer";
                effect = Effect::invert;
                trace(name, false);
                r.invert_buffer();
                break;
            case Operation::clear_buffer:
                name = "clear_buffer";
                effect = Effect::clear;
                trace(name, false);
                r.clear_buffer();
                break;
            case Operation::draw_line: {
                name = "draw_line";
                const int x0 = d.coordinate();
                const int y0 = d.coordinate();
                const int x1 = d.coordinate();
                const int y1 = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const bool affordable = afford(line_cost(x0, y0, x1, y1));
                trace(name, !affordable, x0, y0, x1, y1, on);
                if (affordable) {
                    r.draw_line(x0, y0, x1, y1, on);
                }
                break;
            }
            case Operation::draw_rectangle: {
                name = "draw_rectangle";
                const int x = d.coordinate();
                const int y = d.coordinate();
                const int w = d.coordinate();
                const int h = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const bool affordable = afford(rectangle_cost(w, h));
                trace(name, !affordable, x, y, w, h, on);
                if (affordable) {
                    r.draw_rectangle(x, y, w, h, on);
                }
                break;
            }
            case Operation::draw_filled_rectangle: {
                name = "draw_filled_rectangle";
                const int x = d.coordinate();
                const int y = d.coordinate();
                const int w = d.coordinate();
                const int h = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const bool affordable = afford((h > 0 ? static_cast<double>(h) : 0) *
                                                   (magnitude(static_cast<double>(w) - 1) + 1) +
                                               1);
                trace(name, !affordable, x, y, w, h, on);
                if (affordable) {
                    r.draw_filled_rectangle(x, y, w, h, on);
                }
                break;
            }
            case Operation::draw_rounded_rectangle: {
                name = "draw_rounded_rectangle";
                const int x = d.coordinate();
                const int y = d.coordinate();
                const int w = d.coordinate();
                const int h = d.coordinate();
                const int radius = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const double arcs = 8 * circle_walk_cost(magnitude(w < h ? w : h) / 2);
                const bool affordable = afford(rectangle_cost(w, h) + arcs);
                trace(name, !affordable, x, y, w, h, radius, on);
                if (affordable) {
                    r.draw_rounded_rectangle(x, y, w, h, radius, on);
                }
                break;
            }
            case Operation::draw_corner_arc: {
                name = "draw_corner_arc";
                const int cx = d.coordinate();
                const int cy = d.coordinate();
                const int radius = d.coordinate();
                const int quadrant = d.quadrant();
                on = d.on();
                effect = Effect::draw;
                const bool affordable = afford(2 * circle_walk_cost(radius));
                trace(name, !affordable, cx, cy, radius, quadrant, on);
                if (affordable) {
                    r.draw_corner_arc(cx, cy, radius, quadrant, on);
                }
                break;
            }
            case Operation::draw_triangle: {
                name = "draw_triangle";
                const int x1 = d.coordinate();
                const int y1 = d.coordinate();
                const int x2 = d.coordinate();
                const int y2 = d.coordinate();
                const int x3 = d.coordinate();
                const int y3 = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const bool affordable =
                    afford(line_cost(x1, y1, x2, y2) + line_cost(x2, y2, x3, y3) +
                           line_cost(x3, y3, x1, y1));
                trace(name, !affordable, x1, y1, x2, y2, x3, y3, on);
                if (affordable) {
                    r.draw_triangle(x1, y1, x2, y2, x3, y3, on);
                }
                break;
            }
            case Operation::draw_filled_triangle: {
                name = "draw_filled_triangle";
                const int x1 = d.coordinate();
                const int y1 = d.coordinate();
                const int x2 = d.coordinate();
                const int y2 = d.coordinate();
                const int x3 = d.coordinate();
                const int y3 = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const bool affordable = afford(filled_triangle_cost(x1, y1, x2, y2, x3, y3));
                trace(name, !affordable, x1, y1, x2, y2, x3, y3, on);
                if (affordable) {
                    r.draw_filled_triangle(x1, y1, x2, y2, x3, y3, on);
                }
                break;
            }
            case Operation::fill_bottom_flat_triangle: {
                name = "fill_bottom_flat_triangle";
                // Usually arranged as the stage expects (apex above a flat lower edge), sometimes
                // not at all.
                const bool arranged = (in.byte() & 3) != 0;
                const int x1 = d.coordinate();
                const int y1 = d.coordinate();
                const int x2 = d.coordinate();
                const int y2 = d.coordinate();
                const int x3 = d.coordinate();
                const int y3 = arranged ? y2 : d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const bool affordable = afford(bottom_flat_cost(x1, y1, x2, y2, x3, y3));
                trace(name, !affordable, x1, y1, x2, y2, x3, y3, on);
                if (affordable) {
                    r.fill_bottom_flat_triangle(x1, y1, x2, y2, x3, y3, on);
                }
                break;
            }
            case Operation::fill_top_flat_triangle: {
                name = "fill_top_flat_triangle";
                const bool arranged = (in.byte() & 3) != 0;
                const int x1 = d.coordinate();
                const int y1 = d.coordinate();
                const int x2 = d.coordinate();
                const int y2 = arranged ? y1 : d.coordinate();
                const int x3 = d.coordinate();
                const int y3 = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const bool affordable = afford(top_flat_cost(x1, y1, x2, y2, x3, y3));
                trace(name, !affordable, x1, y1, x2, y2, x3, y3, on);
                if (affordable) {
                    r.fill_top_flat_triangle(x1, y1, x2, y2, x3, y3, on);
                }
                break;
            }
            case Operation::draw_polygon:
            case Operation::draw_filled_polygon: {
                const bool filled = operation == Operation::draw_filled_polygon;
                name = filled ? "draw_filled_polygon" : "draw_polygon";
                const std::vector<std::pair<int, int>> points = d.points();
                on = d.on();
                effect = Effect::draw;
                double work = 1;
                const std::size_t count = points.size();
                if (count >= 3) {
                    for (std::size_t i = 0; i < count; ++i) {
                        const auto& a = points[i];
                        const auto& b = points[(i + 1) % count];
                        work += line_cost(a.first, a.second, b.first, b.second);
                        if (filled && i >= 1 && i + 1 < count) {
                            work += filled_triangle_cost(points[0].first, points[0].second, a.first,
                                                         a.second, b.first, b.second);
                        }
                    }
                }
                const bool affordable = afford(work);
                trace(name, !affordable, points, on);
                if (affordable) {
                    if (filled) {
                        r.draw_filled_polygon(points, on);
                    } else {
                        r.draw_polygon(points, on);
                    }
                }
                break;
            }
            case Operation::draw_circle:
            case Operation::draw_filled_circle: {
                const bool filled = operation == Operation::draw_filled_circle;
                name = filled ? "draw_filled_circle" : "draw_circle";
                const int cx = d.coordinate();
                const int cy = d.coordinate();
                const int radius = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const double side = radius < 0 ? 0 : 2 * static_cast<double>(radius) + 1;
                const bool affordable =
                    afford(filled ? side * side + 1 : 8 * circle_walk_cost(radius));
                trace(name, !affordable, cx, cy, radius, on);
                if (affordable) {
                    if (filled) {
                        r.draw_filled_circle(cx, cy, radius, on);
                    } else {
                        r.draw_circle(cx, cy, radius, on);
                    }
                }
                break;
            }
            case Operation::draw_ellipse:
            case Operation::draw_filled_ellipse: {
                const bool filled = operation == Operation::draw_filled_ellipse;
                name = filled ? "draw_filled_ellipse" : "draw_ellipse";
                const int cx = d.coordinate();
                const int cy = d.coordinate();
                const int rx = d.coordinate();
                const int ry = d.coordinate();
                on = d.on();
                effect = Effect::draw;
                const double wide = 2 * magnitude(rx) + 1;
                const double tall = 2 * magnitude(ry) + 1;
                // The outline plots four points per pass of its two regions, which take at most
                // |rx| + 1 and |ry| + 1 passes; the fill also searches each row's half-width
                // downward, at most |rx| steps.
                const bool affordable = afford(filled ? 2 * wide * tall + wide : 2 * (wide + tall));
                trace(name, !affordable, cx, cy, rx, ry, on);
                if (affordable) {
                    if (filled) {
                        r.draw_filled_ellipse(cx, cy, rx, ry, on);
                    } else {
                        r.draw_ellipse(cx, cy, rx, ry, on);
                    }
                }
                break;
            }
            case Operation::draw_arc: {
                name = "draw_arc";
                const int cx = d.coordinate();
                const int cy = d.coordinate();
                const int radius = d.coordinate();
                const int start = d.any();
                const int end = d.any();
                on = d.on();
                effect = Effect::draw;
                // Eight arctangents per step, and a wrapping arc walks the circle twice.
                const bool affordable = afford(64 * circle_walk_cost(radius));
                trace(name, !affordable, cx, cy, radius, start, end, on);
                if (affordable) {
                    r.draw_arc(cx, cy, radius, start, end, on);
                }
                break;
            }
            case Operation::set_font: {
                name = "set_font";
                const BuiltinFont& font = builtin_fonts[d.byte() % builtin_font_count];
                if (tracing) {
                    std::fprintf(stderr, "r.set_font(&%s);\n", font.name);
                }
                r.set_font(font.table);
                break;
            }
            case Operation::draw_char_vcol: {
                name = "draw_char_vcol";
                const int x = d.coordinate();
                const int y = d.coordinate();
                const char c = static_cast<char>(d.byte());
                effect = Effect::text;
                trace(name, false, x, y, c);
                r.draw_char_vcol(x, y, c);
                break;
            }
            case Operation::draw_string:
            case Operation::draw_c_string: {
                // The std::string form draws every character, embedded NULs included; the
                // C-string form ends at the first NUL the text holds.
                const bool until_nul = operation == Operation::draw_c_string;
                name = "draw_string";
                const int x = d.coordinate();
                const int y = d.coordinate();
                const std::string text = d.text();
                const int spacing = d.any();
                effect = Effect::text;
                const std::size_t length = until_nul ? std::strlen(text.c_str()) : text.size();
                const bool affordable = afford(48 * double(length) + 1);
                if (until_nul) {
                    trace(name, !affordable, x, y, text.c_str(), spacing);
                } else {
                    trace(name, !affordable, x, y, text, spacing);
                }
                if (affordable && until_nul) {
                    r.draw_string(x, y, text.c_str(), spacing);
                } else if (affordable) {
                    r.draw_string(x, y, text, spacing);
                }
                break;
            }
            case Operation::draw_char_scaled: {
                name = "draw_char_scaled";
                const int x = d.coordinate();
                const int y = d.coordinate();
                const char c = static_cast<char>(d.byte());
                const int scale = d.scale();
                effect = Effect::text;
                const double block = scale < 1 ? 1 : static_cast<double>(scale);
                const bool affordable = afford(48 * block * block);
                trace(name, !affordable, x, y, c, scale);
                if (affordable) {
                    r.draw_char_scaled(x, y, c, scale);
                }
                break;
            }
            case Operation::draw_string_scaled: {
                name = "draw_string_scaled";
                const int x = d.coordinate();
                const int y = d.coordinate();
                // Passed as a NUL-terminated array, so it ends at the first NUL it holds.
                const std::string text = d.text();
                const int scale = d.scale();
                const int spacing = d.any();
                effect = Effect::text;
                const double block = scale < 1 ? 1 : static_cast<double>(scale);
                const double length = static_cast<double>(std::strlen(text.c_str()));
                const bool affordable = afford(48 * block * block * length + 1);
                trace(name, !affordable, x, y, text, scale, spacing);
                if (affordable) {
                    r.draw_string_scaled(x, y, text.c_str(), scale, spacing);
                }
                break;
            }
            case Operation::draw_bitmap:
            case Operation::draw_image: {
                const bool image = operation == Operation::draw_image;
                name = image ? "draw_image" : "draw_bitmap";
                const int x = d.coordinate();
                const int y = d.coordinate();
                FuzzedBitmap fuzzed;
                fuzzed.bitmap.width = d.coordinate();
                fuzzed.bitmap.height = d.coordinate();
                const Bitmap& b = fuzzed.bitmap;
                // The bitmap's bytes are allocated whole, so its area is the work.
                const double area =
                    b.width > 0 && b.height > 0 ? static_cast<double>(b.width) * b.height : 0;
                const bool affordable = afford(area + 1);
                fill_bitmap(d, fuzzed, affordable);
                on = image || d.on();
                effect = Effect::bitmap;
                if (tracing) {
                    std::fprintf(stderr, "%sr.%s(", affordable ? "" : "// skipped: ", name);
                    trace_arguments(x, y);
                    std::fprintf(stderr, ", Bitmap{");
                    trace_arguments(b.width, b.height);
                    std::fprintf(stderr, ", bits}");
                    if (!image) {
                        std::fprintf(stderr, ", %s", on ? "true" : "false");
                    }
                    std::fprintf(stderr, ");  // bits: %zu bytes from {", fuzzed.bytes.size());
                    for (std::size_t i = 0; i < fuzzed.bytes.size() && i < 16; ++i) {
                        std::fprintf(stderr, "%s0x%02x", i == 0 ? "" : ", ", fuzzed.bytes[i]);
                    }
                    std::fprintf(stderr, "%s}\n", fuzzed.bytes.size() > 16 ? ", ..." : "");
                }
                if (affordable) {
                    if (image) {
                        r.draw_image(x, y, b);
                    } else {
                        r.draw_bitmap(x, y, b, on);
                    }
                    const char* problem = board.check_common();
                    if (problem == nullptr) {
                        problem = board.check_bitmap(x, y, b, image, on);
                    }
                    if (problem != nullptr) {
                        fail(problem, index, name);
                    }
                }
                break;
            }
            default:
                break;
        }
        const char* problem = board.check_common();
        if (problem == nullptr) {
            switch (effect) {
                case Effect::none:
                    problem = board.check_unchanged();
                    break;
                case Effect::pixel:
                    problem = board.check_pixel(px, py, on);
                    break;
                case Effect::draw:
                    problem = board.check_drawn(on);
                    break;
                case Effect::text:
                    problem = board.check_drawn(true);
                    break;
                case Effect::invert:
                    problem = board.check_inverted();
                    break;
                case Effect::clear:
                    problem = board.check_cleared();
                    break;
                case Effect::bitmap:
                    // A call that was made is checked above, while its bitmap exists, and leaves
                    // the model equal to the buffer; a skipped one must have changed nothing.
                    problem = board.check_unchanged();
                    break;
            }
        }
        if (problem != nullptr) {
            fail(problem, index, name);
        }
    }
    return 0;
}
