/*
 * Converts between PNG sheets and fonts in both directions. Reading checks the file size and
 * header, decodes to RGBA and leaves the pixels to sheet_from_rgba; writing paints the set bits of
 * a FontTable. The font is emptied before the first check, so a file refused before
 * sheet_from_rgba leaves it empty.
 */
#include "tools/font_files/png_sheet.h"

#include "emulator/pictures/png_file.h"
#include "tools/font_files/limits.h"

namespace font_files {

bool read_png_sheet(std::string_view bytes, BitmapFont& font, std::string& error) {
    font = BitmapFont{};
    error.clear();
    if (bytes.size() > max_png_bytes) {
        error = "larger than the PNG sheet limit of " + std::to_string(max_png_bytes) + " bytes";
        return false;
    }
    // The size is read from the header first, so that no large picture is ever decoded.
    if (!check_sheet_header(bytes, error)) {
        return false;
    }
    emulator::RgbaImage image(0, 0, 0);
    std::string reason;
    if (!emulator::decode_png(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                              sheet_width, image, reason)) {
        error = "truncated or damaged PNG file";
        return false;
    }
    return sheet_from_rgba(unsigned(image.width), unsigned(image.height), image.pixels.data(),
                           image.pixels.size(), font, error);
}

emulator::RgbaImage png_sheet_image(const FontTable& table) {
    emulator::RgbaImage image(sheet_width, sheet_height, 0xffffffffu);
    for (int glyph = 0; glyph < 96; ++glyph) {
        // Glyph 33, the letter A, falls in cell 1 of row 2, so its corner is at 6, 16.
        const int left = glyph % sheet_columns * 6;
        const int top = glyph / sheet_columns * 8;
        for (int column = 0; column < 6; ++column) {
            for (int row = 0; row < 8; ++row) {
                // A table byte is one column of the glyph, with bit 0 at the top.
                if ((table[glyph][column] >> row) & 1u) {
                    image.set(left + column, top + row, 0x000000ffu);
                }
            }
        }
    }
    return image;
}

}  // namespace font_files
