#include "tools/font_files/png_sheet.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include "tools/font_files/limits.h"

namespace font_files {

namespace {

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
    if (!check_sheet_header(bytes, error)) {
        return false;
    }
    sf::Image image;
    {
        const SilencedSfmlErrors silence;
        if (!image.loadFromMemory(bytes.data(), bytes.size())) {
            error = "truncated or damaged PNG file";
            return false;
        }
    }
    const sf::Vector2u size = image.getSize();
    return sheet_from_rgba(size.x, size.y, image.getPixelsPtr(), std::size_t(size.x) * size.y * 4,
                           font, error);
}

emulator::RgbaImage png_sheet_image(const FontTable& table) {
    emulator::RgbaImage image(sheet_width, sheet_height, 0xffffffffu);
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
