// image-import's work, apart from its command line: decoding a picture file (PNG through the
// emulator's pictures, other formats through SFML when the build has it),
// turning it into one bit per pixel, and writing the C++ source of a Bitmap. Everything here
// takes bytes and returns values, so it can be tested and fuzzed without files.
#ifndef TOOLS_IMAGE_CONVERSION_H
#define TOOLS_IMAGE_CONVERSION_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/bit_picture.h"
#include "emulator/pictures/image_file.h"

// The largest picture accepted, on either side: far beyond any display this renderer drives,
// and small enough that the generated source stays a few megabytes.
constexpr int image_side_limit = 2048;
// Files larger than this are refused before they are decoded.
constexpr std::size_t image_file_limit = 64u << 20;
// Pictures up to this size on both sides are written as rows of '#' and '.'.
constexpr int picture_side_limit = 64;

enum class Dither { none, floyd_steinberg, ordered };

struct ConversionOptions {
    int threshold = 128;  // plain thresholding: lit when the luminance is at least this
    Dither dither = Dither::none;
    bool invert = false;  // opaque pixels swap lit and dark; transparent ones stay dark
};

// A one-bit picture packed as Bitmap expects it: rows padded to whole bytes, most significant
// bit first, a set bit lit.
struct OneBitImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    std::size_t row_bytes() const { return (static_cast<std::size_t>(width) + 7) / 8; }
    bool lit(int x, int y) const {
        return emulator::picture_bit(bits.data() + static_cast<std::size_t>(y) * row_bytes(),
                                     static_cast<std::size_t>(x));
    }
};

// Decodes a PNG, or with SFML a BMP, GIF, JPEG (or another format SFML reads), held in memory.
// Returns false with a one-line reason when the bytes are not such a picture or it is larger than
// image_side_limit on a side.
bool decode_image(const std::uint8_t* data, std::size_t size, emulator::RgbaImage& image,
                  std::string& reason);

// Luminance 0 to 255 of an RGB colour (ITU-R BT.601 weights, rounded).
int luminance(int red, int green, int blue);

// One bit per pixel: a pixel whose alpha is below half is dark; the others are lit or dark by
// the threshold or the dither on their luminance, then swapped by `invert`.
OneBitImage convert_to_one_bit(const emulator::RgbaImage& image, const ConversionOptions& options);

// The C++ source that defines `extern const Bitmap name` and its bytes. `origin` (the input's
// file name) and `method` (how it was converted) go into the leading comment.
std::string bitmap_source(const OneBitImage& image, const std::string& name,
                          const std::string& origin, const std::string& method);

// The one-bit picture as the display shows it (lit white, dark black), every pixel a
// scale x scale block.
emulator::RgbaImage preview_image(const OneBitImage& image, int scale);

// The block size of the preview: the largest of 1 to 8 that keeps both sides within 1024.
int preview_scale(const OneBitImage& image);

#endif  // TOOLS_IMAGE_CONVERSION_H
