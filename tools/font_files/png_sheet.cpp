#include "tools/font_files/png_sheet.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <cstdint>

#include "tools/font_files/limits.h"

namespace font_files {

namespace {

constexpr char png_signature[] = "\x89PNG\r\n\x1a\n";

std::uint32_t big_endian_u32(std::string_view bytes, std::size_t offset) {
    return std::uint32_t(std::uint8_t(bytes[offset])) << 24 |
           std::uint32_t(std::uint8_t(bytes[offset + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[offset + 2])) << 8 |
           std::uint32_t(std::uint8_t(bytes[offset + 3]));
}

bool is_lit(const sf::Color& colour) {
    const int luma = (299 * colour.r + 587 * colour.g + 114 * colour.b) / 1000;
    return colour.a >= 128 && luma < 128;
}

// SFML reports failures on its own error stream; the reader gives one line of its own.
class SilencedSfmlErrors {
  public:
    SilencedSfmlErrors() : previous_(sf::err().rdbuf(nullptr)) {}
    ~SilencedSfmlErrors() { sf::err().rdbuf(previous_); }
    SilencedSfmlErrors(const SilencedSfmlErrors&) = delete;
    SilencedSfmlErrors& operator=(const SilencedSfmlErrors&) = delete;

  private:
    std::streambuf* previous_;
};

}  // namespace

bool read_png_sheet(std::string_view bytes, BitmapFont& font, std::string& error) {
    font = BitmapFont{};
    error.clear();
    if (bytes.size() > max_png_bytes) {
        error = "larger than the PNG sheet limit of " + std::to_string(max_png_bytes) + " bytes";
        return false;
    }
    // The size is read from the header first, so that no large picture is ever decoded.
    if (bytes.size() < 24 || bytes.substr(0, 8) != std::string_view(png_signature, 8) ||
        bytes.substr(12, 4) != "IHDR") {
        error = "not a PNG file";
        return false;
    }
    const std::uint32_t width = big_endian_u32(bytes, 16);
    const std::uint32_t height = big_endian_u32(bytes, 20);
    if (width != sheet_width || height != sheet_height) {
        error = "a PNG sheet is " + std::to_string(sheet_width) + " x " +
                std::to_string(sheet_height) + " pixels (16 x 6 cells of 6 x 8), this one is " +
                std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    sf::Image image;
    {
        const SilencedSfmlErrors silence;
        if (!image.loadFromMemory(bytes.data(), bytes.size()) ||
            image.getSize() != sf::Vector2u(sheet_width, sheet_height)) {
            error = "truncated or damaged PNG file";
            return false;
        }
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
        const int left = (code - first_code) % sheet_columns * 6;
        const int top = (code - first_code) / sheet_columns * 8;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 6; ++column) {
                glyph.pixels[std::size_t(row * 6 + column)] =
                    is_lit(image.getPixel(unsigned(left + column), unsigned(top + row)));
            }
        }
        font.glyphs.push_back(std::move(glyph));
    }
    return true;
}

RgbaImage png_sheet_image(const FontTable& table) {
    RgbaImage image(sheet_width, sheet_height, 0xffffffffu);
    for (int glyph = 0; glyph < 96; ++glyph) {
        const int left = glyph % sheet_columns * 6;
        const int top = glyph / sheet_columns * 8;
        for (int column = 0; column < 6; ++column) {
            for (int row = 0; row < 8; ++row) {
                if ((table[glyph][column] >> row) & 1u) {
                    image.set(left + column, top + row, 0x000000ffu);
                }
            }
        }
    }
    return image;
}

}  // namespace font_files
