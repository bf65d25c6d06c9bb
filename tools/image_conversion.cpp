/*
 * Turns the bytes of a picture file into a one-bit picture, then into C++ source text or a
 * magnified preview, all in memory. decode_image comes first and hands over an RGBA picture that
 * is neither empty nor over the side limit. convert_to_one_bit has lit_by_luminance choose lit or
 * dark for the whole picture, then applies alpha and inversion and packs the bits. The packed
 * picture feeds both bitmap_source, which picks one of two source layouts by size, and
 * preview_image. Nothing is kept between calls; SFML's error stream is redirected only while SFML
 * decodes.
 */
#include "tools/image_conversion.h"

#if IMAGE_IMPORT_WITH_SFML
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#endif

#include <cstdio>
#include <cstring>
#include <sstream>

#include "emulator/bit_picture.h"
#include "emulator/pictures/image_header.h"
#include "emulator/pictures/png_file.h"

namespace {

#if IMAGE_IMPORT_WITH_SFML
// SFML reports a failed decode on its own error stream, in several lines; the tool reports one
// line of its own, so the stream is silenced while SFML decodes.
class SilencedSfmlErrors {
  public:
    // rdbuf with an argument installs the new buffer and returns the old one, which the destructor
    // needs. discarded_ is declared before previous_, so it already exists when the stream
    // receives its address.
    SilencedSfmlErrors() : previous_(sf::err().rdbuf(&discarded_)) {}
    ~SilencedSfmlErrors() { sf::err().rdbuf(previous_); }
    // A copy would restore the stream when it died, ending the silence while the first object
    // still lives.
    SilencedSfmlErrors(const SilencedSfmlErrors&) = delete;
    SilencedSfmlErrors& operator=(const SilencedSfmlErrors&) = delete;

  private:
    std::stringbuf discarded_;
    std::streambuf* previous_;
};
#endif

// Bayer's 8 x 8 matrix: the order in which an even grey lights the cells of each 8 x 8 tile,
// so that every level's lit cells are spread as evenly as they can be.
constexpr int bayer_side = 8;
// Each rank from 0 to 63 occurs exactly once, so a rising grey lights the cells of a tile one at a
// time.
constexpr int bayer[bayer_side][bayer_side] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// Points at the red byte; green, blue and alpha follow at 1, 2 and 3. Nothing is checked here, so
// x and y must lie inside the picture.
const std::uint8_t* pixel_at(const emulator::RgbaImage& image, int x, int y) {
    return &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x)) *
                         4];
}

// Can only light a pixel, so the bits must start out as zeros. Rows begin on a byte: at width 10 a
// row takes 2 bytes, and pixel (9, 1) is bit 9 counted from byte 2, which falls in byte 3.
void set_bit(OneBitImage& image, int x, int y) {
    emulator::set_picture_bit(image.bits.data() + static_cast<std::size_t>(y) * image.row_bytes(),
                              static_cast<std::size_t>(x));
}

// Which pixels the threshold or the dither lights, before transparency and inversion.
std::vector<bool> lit_by_luminance(const emulator::RgbaImage& image,
                                   const ConversionOptions& options) {
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    // Every pixel gets a grey, transparent ones included, so they take part in the error diffusion
    // below with their stored colour.
    std::vector<int> grey(count);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = pixel_at(image, x, y);
            grey[static_cast<std::size_t>(y) * image.width + x] = luminance(p[0], p[1], p[2]);
        }
    }
    std::vector<bool> lit(count);
    switch (options.dither) {
        case Dither::none:
            for (std::size_t i = 0; i < count; ++i) {
                // The comparison includes the threshold itself: at 128 a grey of 128 is lit and
                // 127 is dark, and a threshold of 0 lights everything.
                lit[i] = grey[i] >= options.threshold;
            }
            break;
        case Dither::ordered:
            // Lit when grey / 255 exceeds the cell's (rank + 1/2) / 64: a flat grey g lights
            // g / 255 of each tile, to the nearest of its 65 levels.
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const int rank = bayer[y % bayer_side][x % bayer_side];
                    // Both sides are multiplied out to stay in whole numbers. Grey 128 gives 16384
                    // on the right: rank 31 gives 63 * 255 = 16065 and is lit, rank 32 gives 65 *
                    // 255 = 16575 and is not, so 32 of the 64 cells light. Grey 0 lights none and
                    // grey 255 all of them.
                    lit[static_cast<std::size_t>(y) * image.width + x] =
                        (2 * rank + 1) * 255 <
                        2 * bayer_side * bayer_side *
                            grey[static_cast<std::size_t>(y) * image.width + x];
                }
            }
            break;
        case Dither::floyd_steinberg: {
            // Each pixel is set to the nearer of black and white, and what that rounding got
            // wrong is passed on to the neighbours not yet visited: 7/16 to the right, 3/16,
            // 5/16 and 1/16 to the row below.
            const std::size_t padded = static_cast<std::size_t>(image.width) + 2;
            // Pixel x keeps its incoming error at index x + 1. The spare slot at each end catches
            // what falls off the left and right edges, so the loop needs no edge cases; that share
            // is dropped.
            std::vector<float> current(padded, 0.0f);
            std::vector<float> next(padded, 0.0f);
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
                    const float value = static_cast<float>(grey[i]) + current[x + 1];
                    // A grey of 100 with no incoming error stays dark and passes on +100, of which
                    // 43.75 goes right; a grey of 200 is lit and passes on -55, which darkens its
                    // neighbours.
                    lit[i] = value >= 127.5f;
                    const float error = value - (lit[i] ? 255.0f : 0.0f);
                    current[x + 2] += error * 7.0f / 16.0f;
                    next[x] += error * 3.0f / 16.0f;
                    next[x + 1] += error * 5.0f / 16.0f;
                    next[x + 2] += error * 1.0f / 16.0f;
                }
                // The errors gathered for the row below become current. The other buffer still
                // holds this row's used errors and must be cleared before it collects again.
                current.swap(next);
                std::fill(next.begin(), next.end(), 0.0f);
            }
            break;
        }
    }
    return lit;
}

// The origin as it may stand in a one-line comment: control characters would end the line.
std::string printable(const std::string& text) {
    std::string result;
    for (const char c : text) {
        // char may be signed, and a byte of 0x80 or more would then be negative and count as a
        // control character. As unsigned it passes through, so UTF-8 names survive.
        const unsigned char u = static_cast<unsigned char>(c);
        result += u < 0x20 || u == 0x7f ? '?' : c;
    }
    return result;
}

// Writes the rows as strings that the compiler packs through bitmap_picture, so the drawing can be
// edited in the source. The name is pasted in as it is and must already be a valid identifier.
std::string picture_source(const OneBitImage& image, const std::string& name) {
    const std::string width = std::to_string(image.width);
    std::string text = "#include \"renderer/bitmap_picture.h\"\n\nnamespace {\n\n";
    // One display row a line, which a formatter would otherwise reflow.
    text += "// clang-format off\n";
    text += "constexpr const char* " + name + "_rows[] = {\n";
    for (int y = 0; y < image.height; ++y) {
        text += "    \"";
        for (int x = 0; x < image.width; ++x) {
            text += image.lit(x, y) ? '#' : '.';
        }
        text += "\",\n";
    }
    text += "};\n// clang-format on\n";
    text += "static_assert(bitmap_picture::is_well_formed<" + width + ">(" + name + "_rows),\n";
    text += "              \"every row of " + name + " is " + width + " '#' or '.'\");\n";
    text += "constexpr auto " + name + "_bytes = bitmap_picture::pack<" + width + ">(" + name +
            "_rows);\n\n}  // namespace\n\n";
    // A const variable at namespace scope is private to its source file in C++ unless an earlier
    // declaration says extern; without this line other files could not link to the Bitmap.
    text += "extern const Bitmap " + name + ";\n";
    text += "const Bitmap " + name + " = {" + width + ", " + std::to_string(image.height) + ", " +
            name + "_bytes.bytes};\n";
    return text;
}

// Writes the packed bytes directly, for pictures too large to be read as a drawing.
std::string bytes_source(const OneBitImage& image, const std::string& name) {
    std::string text = "#include <cstdint>\n\n#include \"renderer/bitmap.h\"\n\nnamespace {\n\n";
    text += "// clang-format off\n";
    text += "constexpr std::uint8_t " + name + "_bytes[] = {\n";
    constexpr std::size_t per_line = 12;
    char hex[8];
    for (std::size_t i = 0; i < image.bits.size(); ++i) {
        text += i % per_line == 0 ? "    " : " ";
        // One entry is 5 characters plus the terminating zero, which fits the 8 bytes of hex.
        std::snprintf(hex, sizeof hex, "0x%02x,", image.bits[i]);
        text += hex;
        // Breaks after every twelfth byte and after the last: 30 bytes make lines of 12, 12 and 6.
        // With 24 bytes both conditions hold at the last one, and still only one newline is added.
        if (i % per_line == per_line - 1 || i + 1 == image.bits.size()) {
            text += '\n';
        }
    }
    text += "};\n// clang-format on\n";
    // Lets the compiler catch a later edit that adds or loses a byte. A 100 x 80 picture has 13
    // bytes a row and asserts 1040.
    text += "static_assert(sizeof " + name + "_bytes == " + std::to_string(image.bits.size()) +
            ", \"" + std::to_string(image.height) + " rows of " +
            std::to_string(image.row_bytes()) + " bytes\");\n\n}  // namespace\n\n";
    text += "extern const Bitmap " + name + ";\n";
    text += "const Bitmap " + name + " = {" + std::to_string(image.width) + ", " +
            std::to_string(image.height) + ", " + name + "_bytes};\n";
    return text;
}

}  // namespace

bool decode_image(const std::uint8_t* data, std::size_t size, emulator::RgbaImage& image,
                  std::string& reason) {
    // An empty vector may hand over a null pointer, so this comes before anything reads data.
    if (size == 0) {
        reason = "the file is empty";
        return false;
    }
    if (size > image_file_limit) {
        reason = "the file is larger than " + std::to_string(image_file_limit >> 20) + " MiB";
        return false;
    }
    // The size the header declares first: a decoder makes room for the whole picture as soon as
    // it has read it.
    if (!emulator::check_declared_image_size(data, size, image_side_limit, reason)) {
        return false;
    }
    // The size test keeps memcmp from reading past a file shorter than the signature.
    const bool png = size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    emulator::RgbaImage decoded(0, 0, 0);
    if (png) {
        if (!emulator::decode_png(data, size, image_side_limit, decoded, reason)) {
            reason = "not a picture that can be read: " + reason;
            return false;
        }
    } else {
#if IMAGE_IMPORT_WITH_SFML
        sf::Image other;
        bool loaded = false;
        {
            // The inner block ends the silence right after the decode, before any other code runs.
            const SilencedSfmlErrors silenced;
            loaded = other.loadFromMemory(data, size);
        }
        if (!loaded) {
            reason = "not a picture that can be read (PNG, BMP, GIF, JPEG, TGA, PSD, HDR or PIC)";
            return false;
        }
        const sf::Vector2u dimensions = other.getSize();
        decoded.width = static_cast<int>(dimensions.x);
        decoded.height = static_cast<int>(dimensions.y);
        const std::uint8_t* pixels = other.getPixelsPtr();
        // Copies the pixels, since SFML's pointer is valid only as long as the sf::Image lives.
        decoded.pixels.assign(pixels, pixels + std::size_t(dimensions.x) * dimensions.y * 4);
#else
        reason = "not a PNG picture, the one format this build reads (built without SFML)";
        return false;
#endif
    }
    if (decoded.width == 0 || decoded.height == 0) {
        reason = "the picture has no pixels";
        return false;
    }
    if (decoded.width > image_side_limit || decoded.height > image_side_limit) {
        reason = "the picture is " + std::to_string(decoded.width) + " x " +
                 std::to_string(decoded.height) + " pixels; at most " +
                 std::to_string(image_side_limit) + " on either side is accepted";
        return false;
    }
    // The caller's picture is replaced only here, so a failed decode leaves it as it was.
    image = std::move(decoded);
    return true;
}

// The weights add up to 1000, so white gives exactly 255, and the 500 rounds to nearest. Pure red
// gives (76245 + 500) / 1000 = 76, green 150 and blue 29.
int luminance(int red, int green, int blue) {
    return (299 * red + 587 * green + 114 * blue + 500) / 1000;
}

OneBitImage convert_to_one_bit(const emulator::RgbaImage& image, const ConversionOptions& options) {
    OneBitImage result;
    result.width = image.width;
    result.height = image.height;
    // row_bytes depends on width, which therefore has to be set first. The zeros make every pixel
    // dark until set_bit lights it.
    result.bits.assign(result.row_bytes() * static_cast<std::size_t>(image.height), 0);
    const std::vector<bool> lit = lit_by_luminance(image, options);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool opaque = pixel_at(image, x, y)[3] >= 128;
            // Comparing with != flips the choice when invert is set. Alpha is tested separately,
            // so inversion cannot light a transparent pixel.
            if (opaque && lit[static_cast<std::size_t>(y) * image.width + x] != options.invert) {
                set_bit(result, x, y);
            }
        }
    }
    return result;
}

std::string bitmap_source(const OneBitImage& image, const std::string& name,
                          const std::string& origin, const std::string& method) {
    std::string text = "// " + name + ": " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " pixels, from \"" + printable(origin) +
                       "\" by image-import (" + method + ").\n";
    // Both sides must fit: 64 x 64 is written as a drawing, 65 x 1 as bytes.
    const bool as_picture = image.width <= picture_side_limit && image.height <= picture_side_limit;
    if (as_picture) {
        text += "// Each row is a row of the display, '#' lit and '.' dark.\n";
    } else {
        text += "// Rows of " + std::to_string(image.row_bytes()) +
                " bytes, top to bottom, most significant bit first; a set bit is lit.\n";
    }
    text += "// Where it is drawn: extern const Bitmap " + name + ";\n";
    return text + (as_picture ? picture_source(image, name) : bytes_source(image, name));
}

emulator::RgbaImage preview_image(const OneBitImage& image, int scale) {
    // Starts as opaque black, so only the lit pixels need their blocks painted.
    emulator::RgbaImage preview(image.width * scale, image.height * scale, 0x000000ffu);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!image.lit(x, y)) {
                continue;
            }
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    preview.set(x * scale + dx, y * scale + dy, 0xffffffffu);
                }
            }
        }
    }
    return preview;
}

// A longer side of 200 steps down from 8 to 5, as 6 * 200 is over 1024 and 5 * 200 is not. The
// scale stops at 1, so a picture over 1024 keeps its own size.
int preview_scale(const OneBitImage& image) {
    const int longer = image.width > image.height ? image.width : image.height;
    int scale = 8;
    while (scale > 1 && longer * scale > 1024) {
        --scale;
    }
    return scale;
}
