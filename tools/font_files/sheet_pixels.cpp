/*
 * Takes a PNG sheet from raw bytes to glyphs in two steps, with the decoding left to the caller in
 * between. The header check reads the declared size straight from the bytes; the second step then
 * tests the decoder's size and byte count for itself, so it does not rely on the first having run.
 * Both report through error and return false.
 */
#include "tools/font_files/sheet_pixels.h"

#include "emulator/pictures/byte_reader.h"
#include "emulator/pictures/decoded_picture.h"

namespace font_files {

namespace {

// Dark ink on a light ground counts as lit. The weights add up to 1000, so luma stays within 0 to
// 255: pure red gives 76 and is lit, pure green gives 149 and is not. Transparent black stays
// unlit through the alpha test.
bool is_lit(const std::uint8_t* rgba) {
    const int luma = (299 * rgba[0] + 587 * rgba[1] + 114 * rgba[2]) / 1000;
    return rgba[3] >= 128 && luma < 128;
}

std::string wrong_size(std::uint32_t width, std::uint32_t height) {
    return "a PNG sheet is " + std::to_string(sheet_width) + " x " + std::to_string(sheet_height) +
           " pixels (16 x 6 cells of 6 x 8), this one is " + std::to_string(width) + " x " +
           std::to_string(height);
}

}  // namespace

bool check_sheet_header(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The length test must come first: substr throws when its start lies past the end, and the two
    // sizes read below occupy bytes 16 to 23.
    if (bytes.size() < 24 || bytes.substr(0, 8) != "\x89PNG\r\n\x1a\n" ||
        bytes.substr(12, 4) != "IHDR") {
        error = "not a PNG file";
        return false;
    }
    const std::uint32_t width = emulator::big_endian_u32(data + 16);
    const std::uint32_t height = emulator::big_endian_u32(data + 20);
    if (width != unsigned(sheet_width) || height != unsigned(sheet_height)) {
        error = wrong_size(width, height);
        return false;
    }
    int read_width = 0;
    int read_height = 0;
    std::string reason;
    if (!emulator::read_png_size(data, bytes.size(), sheet_width, read_width, read_height,
                                 reason)) {
        error = "truncated or damaged PNG file";
        return false;
    }
    return true;
}

bool sheet_from_rgba(unsigned width, unsigned height, const std::uint8_t* rgba,
                     std::size_t rgba_bytes, BitmapFont& font, std::string& error) {
    // Cleared before the checks, so a refused sheet leaves an empty font, not the caller's old
    // glyphs.
    font = BitmapFont{};
    if (width != unsigned(sheet_width) || height != unsigned(sheet_height)) {
        error = wrong_size(width, height);
        return false;
    }
    if (rgba == nullptr || rgba_bytes < std::size_t(sheet_width) * sheet_height * 4) {
        error = "truncated or damaged PNG file";
        return false;
    }
    font.box_width = 6;
    font.box_height = 8;
    font.box_x_offset = 0;
    font.box_y_offset = -1;
    for (int code = first_code; code <= last_code; ++code) {
        BitmapGlyph glyph;
        glyph.code = code;
        glyph.width = 6;
        glyph.height = 8;
        glyph.x_offset = 0;
        glyph.y_offset = -1;
        glyph.pixels.assign(6 * 8, false);
        // The cell at index 33 is in column 1 of row 2, so left is 6 and top is 16.
        const int left = (code - first_code) % sheet_columns * 6;
        const int top = (code - first_code) / sheet_columns * 8;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 6; ++column) {
                const std::size_t pixel = std::size_t(top + row) * sheet_width + (left + column);
                glyph.pixels[std::size_t(row * 6 + column)] = is_lit(rgba + pixel * 4);
            }
        }
        font.glyphs.push_back(std::move(glyph));
    }
    return true;
}

}  // namespace font_files
