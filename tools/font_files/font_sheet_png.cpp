/*
 * Draws a font as a PNG grid with a text description beside the pixels, and reads such a sheet
 * back. Writer and reader share geometry_of and the same cell arithmetic, so a change to the
 * layout on one side has to be made on the other. Cells carry no label in the picture: the i-th
 * glyph line of the text describes the i-th cell, counted along the rows. The reader parses the
 * text first, compares the size it implies with the PNG header, and decodes the pixels last.
 */
#include "tools/font_files/font_sheet_png.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "emulator/pictures/decoded_picture.h"
#include "emulator/pictures/png_file.h"
#include "tools/font_files/limits.h"

namespace font_files {

namespace {

// The array's terminating zero is used on purpose: sizeof keyword counts it, and a tEXt chunk
// needs exactly that zero byte between its keyword and its text.
constexpr char keyword[] = "LowLevelRenderer font";
// The description does not record the column count, so sheets already written would no longer read
// back if this changed.
constexpr int columns = 16;
constexpr int largest_side = 4096;
constexpr std::size_t largest_description = 4u << 20;

// Red is in the high byte and alpha in the low one. The reader calls a pixel lit when its luma is
// below 128; the two guide colours come to 218 and 228, well clear of that.
constexpr std::uint32_t ground = 0xffffffffu;
constexpr std::uint32_t separator = 0xc8c8c8ffu;
constexpr std::uint32_t baseline_colour = 0xc8dcffffu;  // light: read as unlit
constexpr std::uint32_t origin_colour = 0xffdcc8ffu;
constexpr std::uint32_t ink = 0x000000ffu;

// The caller makes sure that four bytes follow at. The casts through uint8_t keep a char above 127
// from being sign-extended into the higher bytes.
std::uint32_t big_endian_u32(std::string_view bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 3]));
}

std::string big_endian(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// Each cell is followed by a one-pixel line, and one more line runs along the left and top edges.
// 96 glyphs in a 6 x 8 box take 6 rows: 1 + 16 * 7 = 113 pixels wide and 1 + 6 * 9 = 55 high.
struct Geometry {
    int box_width;
    int box_height;
    int rows;
    int width() const { return 1 + columns * (box_width + 1); }
    int height() const { return 1 + rows * (box_height + 1); }
};

// Rows are rounded up, so 17 glyphs take 2. The lower bounds of 1 give a font without glyphs or
// pixels a valid image of 33 x 3, and a box line that the reader's minimum of 1 accepts.
Geometry geometry_of(int box_width, int box_height, std::size_t glyphs) {
    return {std::max(box_width, 1), std::max(box_height, 1),
            std::max(1, int((glyphs + columns - 1) / columns))};
}

// The text chunk's contents, if the file has one with the keyword; the chunks are walked
// within the file's bounds.
bool description_of(std::string_view bytes, std::string& text) {
    if (bytes.size() < 8 || bytes.substr(0, 8) != "\x89PNG\r\n\x1a\n") {
        return false;
    }
    std::size_t at = 8;
    // A chunk is a length, a type, the data and a CRC, 12 bytes besides the data. This condition
    // also keeps the unsigned subtraction below from wrapping around.
    while (at + 12 <= bytes.size()) {
        const std::size_t length = big_endian_u32(bytes, at);
        // Compared by subtraction, because adding a length taken from the file to at could
        // overflow where size_t has 32 bits.
        if (length > bytes.size() - at - 12) {
            return false;
        }
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view data = bytes.substr(at + 8, length);
        // The comparison includes the zero after the keyword, so a longer keyword that merely
        // begins the same way does not match. At least one byte of text must follow.
        if (type == "tEXt" && data.size() > sizeof keyword &&
            data.substr(0, sizeof keyword) == std::string_view(keyword, sizeof keyword)) {
            text = std::string(data.substr(sizeof keyword));
            return true;
        }
        if (type == "IEND") {
            return false;
        }
        at += 12 + length;
    }
    return false;
}

// Reads the next word as a number from low to high and leaves value alone on failure. Parsing as
// long long lets a number too large for int be refused by the range test instead of being cut down
// to a wrong value.
bool number(std::istringstream& words, int low, int high, int& value) {
    long long parsed = 0;
    if (!(words >> parsed) || parsed < low || parsed > high) {
        return false;
    }
    value = int(parsed);
    return true;
}

}  // namespace

bool font_sheet_png(const BitmapFont& font, std::string& png, std::string& error) {
    // Every glyph lies in the font's box; one without a box of its own has none.
    const GlyphsBox box = box_of_glyphs(font.glyphs);
    const int left = box.x_offset;
    const int bottom = box.y_offset;
    const Geometry geometry = geometry_of(box.width, box.height, font.glyphs.size());
    // Tested before the image is allocated. With 16 columns the widest box that passes is 254
    // pixels (1 + 16 * 255 = 4081); 255 would give 4097.
    if (geometry.width() > largest_side || geometry.height() > largest_side) {
        error = "the sheet would be " + std::to_string(geometry.width()) + " x " +
                std::to_string(geometry.height()) + " pixels, more than " +
                std::to_string(largest_side) + " a side";
        return false;
    }
    // Sorted in a copy, as the font is const. The order fixes both the cells and the glyph lines,
    // which have to agree.
    std::vector<BitmapGlyph> glyphs = font.glyphs;
    std::sort(glyphs.begin(), glyphs.end(),
              [](const BitmapGlyph& a, const BitmapGlyph& b) { return a.code < b.code; });

    // The image starts out filled with the separator colour, so the grid lines are simply the
    // pixels that no cell paints over.
    emulator::RgbaImage image(geometry.width(), geometry.height(), separator);
    std::string text = "box " + std::to_string(geometry.box_width) + " " +
                       std::to_string(geometry.box_height) + " " + std::to_string(left) + " " +
                       std::to_string(bottom) + "\nascent " + std::to_string(font.ascent) +
                       "\ndescent " + std::to_string(font.descent) + "\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const BitmapGlyph& glyph = glyphs[i];
        text += "glyph " + std::to_string(glyph.code) + " " + std::to_string(glyph.advance) + "\n";
        const int cell_x = 1 + int(i % columns) * (geometry.box_width + 1);
        const int cell_y = 1 + int(i / columns) * (geometry.box_height + 1);
        for (int row = 0; row < geometry.box_height; ++row) {
            // Image rows run down while font coordinates run up, so row 0 is the top of the box.
            // With a bottom of -2 and a height of 8 it is y = 5, and the baseline y = 0 falls on
            // row 5.
            const int y = bottom + geometry.box_height - 1 - row;
            for (int column = 0; column < geometry.box_width; ++column) {
                const int x = left + column;
                // The baseline wins where the two guides cross. A guide outside the font's box
                // does not appear in the cells.
                const std::uint32_t colour = y == 0   ? baseline_colour
                                             : x == 0 ? origin_colour
                                                      : ground;
                image.set(cell_x + column, cell_y + row, colour);
            }
        }
        // Ink goes on after the background and so covers the guides. The start row is the box's
        // top y less the glyph's top y: with a box top of 5, a glyph of height 5 at y_offset 0 has
        // its top at 4 and starts on row 1.
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                if (glyph.lit(column, row)) {
                    image.set(cell_x + glyph.x_offset - left + column,
                              cell_y + (bottom + geometry.box_height - 1) -
                                  (glyph.y_offset + glyph.height - 1) + row,
                              ink);
                }
            }
        }
    }
    for (const KerningPair& pair : font.kerning) {
        text += "kerning " + std::to_string(pair.left) + " " + std::to_string(pair.right) + " " +
                std::to_string(pair.adjust) + "\n";
    }

    std::vector<std::uint8_t> encoded;
    if (!emulator::encode_png(image, encoded, error)) {
        return false;
    }
    const std::string written(encoded.begin(), encoded.end());
    // The description goes right after the header (the signature and IHDR: 33 bytes).
    const std::string chunk_data = std::string(keyword, sizeof keyword) + text;
    // A PNG chunk's CRC covers its type and data but not its length, hence the type is joined to
    // the data here and the length is added separately.
    const std::string type_and_data = "tEXt" + chunk_data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(type_and_data.data()), uInt(type_and_data.size()));
    png = written.substr(0, 33) + big_endian(std::uint32_t(chunk_data.size())) + type_and_data +
          big_endian(std::uint32_t(crc)) + written.substr(33);
    return true;
}

// Finds the description without parsing it, so true does not promise that read_font_sheet_png will
// accept the sheet.
bool is_font_sheet_png(std::string_view bytes) {
    std::string text;
    return description_of(bytes, text);
}

// The font is emptied at the start and again on each later failure, so a caller never sees a
// half-read one. The lines of the description may come in any order, because the box is first used
// after the last line is read; just the order among glyph lines matters.
bool read_font_sheet_png(std::string_view bytes, BitmapFont& font, std::string& error) {
    font = BitmapFont{};
    std::string text;
    if (!description_of(bytes, text)) {
        error = "not a font sheet: no description of its cells";
        return false;
    }
    if (text.size() > largest_description) {
        error =
            "a sheet description of more than " + std::to_string(largest_description) + " bytes";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int line_number = 0;
    bool have_box = false;
    int box_width = 0, box_height = 0, box_x = 0, box_y = 0;
    std::vector<std::pair<int, int>> cells;  // code point and advance
    std::unordered_set<int> codes;
    constexpr int far = 1 << 12;
    while (std::getline(lines, line)) {
        ++line_number;
        std::istringstream words(line);
        std::string word;
        words >> word;
        const std::string at = "sheet description line " + std::to_string(line_number) + ": ";
        bool well_formed = true;
        if (word == "box") {
            well_formed = number(words, 1, largest_side, box_width) &&
                          number(words, 1, largest_side, box_height) &&
                          number(words, -far, far, box_x) && number(words, -far, far, box_y);
            have_box = well_formed;
        } else if (word == "ascent" || word == "descent") {
            well_formed = number(words, -far, far, word == "ascent" ? font.ascent : font.descent);
        } else if (word == "glyph") {
            int code = 0, advance = 0;
            well_formed =
                number(words, 0, last_code_point, code) && number(words, -far, far, advance);
            // A repeated code is refused because two cells would then claim the same character.
            // The count is tested before the cell is stored, so cells never grows beyond
            // max_glyphs.
            if (well_formed &&
                (!codes.insert(code).second || cells.size() >= std::size_t(max_glyphs))) {
                error = at + "a second glyph for code point " + std::to_string(code) +
                        ", or more than " + std::to_string(max_glyphs);
                font = BitmapFont{};
                return false;
            }
            cells.emplace_back(code, advance);
        } else if (word == "kerning") {
            KerningPair pair;
            well_formed = number(words, 0, last_code_point, pair.left) &&
                          number(words, 0, last_code_point, pair.right) &&
                          number(words, -far, far, pair.adjust);
            // A malformed pair is stored too, but the test below then empties the whole font.
            font.kerning.push_back(pair);
        } else if (!word.empty()) {
            well_formed = false;
        }
        std::string rest;
        // Words left over after the expected ones make the line an error. A blank line passes,
        // since neither extraction finds a word.
        if (!well_formed || (words >> rest)) {
            error = at + "not understood";
            font = BitmapFont{};
            return false;
        }
    }
    if (!have_box) {
        error = "the sheet description gives no box";
        font = BitmapFont{};
        return false;
    }
    // The limits on the box and on the number of cells keep these products within int: at most 1 +
    // 16 * 4097 wide and 1 + 4096 * 4097 high.
    const Geometry geometry = geometry_of(box_width, box_height, cells.size());
    int width = 0, height = 0;
    std::string reason;
    if (!emulator::read_png_size(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                 largest_side, width, height, reason) ||
        width != geometry.width() || height != geometry.height()) {
        // An empty reason means that the header was read and its size disagrees with the
        // description; otherwise the PNG reader's own message is passed on.
        error = reason.empty()
                    ? "the sheet is " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels, its description says " + std::to_string(geometry.width()) +
                          " x " + std::to_string(geometry.height())
                    : reason;
        font = BitmapFont{};
        return false;
    }
    emulator::RgbaImage image(0, 0, 0);
    // The size is compared once more after decoding, because the loops below index the pixels by
    // the width and height that were checked above.
    if (!emulator::decode_png(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                              largest_side, image, reason) ||
        image.width != width || image.height != height) {
        error = "truncated or damaged PNG file";
        font = BitmapFont{};
        return false;
    }
    const std::uint8_t* pixels = image.pixels.data();
    font.box_width = box_width;
    font.box_height = box_height;
    font.box_x_offset = box_x;
    font.box_y_offset = box_y;
    font.encoding = "ISO10646-1";
    // Each glyph comes back with the full box of its cell, not the tighter box it may have had
    // when written. Its lit pixels keep their place relative to the origin, since the offsets are
    // the box's too.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        BitmapGlyph glyph;
        glyph.code = cells[i].first;
        glyph.advance = cells[i].second;
        glyph.width = box_width;
        glyph.height = box_height;
        glyph.x_offset = box_x;
        glyph.y_offset = box_y;
        glyph.pixels.assign(std::size_t(box_width) * std::size_t(box_height), false);
        // The same formula as in font_sheet_png: the leading 1 and the + 1 step over the separator
        // lines.
        const int cell_x = 1 + int(i % columns) * (box_width + 1);
        const int cell_y = 1 + int(i / columns) * (box_height + 1);
        for (int row = 0; row < box_height; ++row) {
            for (int column = 0; column < box_width; ++column) {
                const std::uint8_t* rgba =
                    pixels + (std::size_t(cell_y + row) * std::size_t(width) +
                              std::size_t(cell_x + column)) *
                                 4;
                // The weights add up to 1000, so luma stays within 0 to 255. Grey edges left by an
                // image editor fall to one side of 128, and a pixel less than half opaque is unlit
                // whatever its colour.
                const int luma = (299 * rgba[0] + 587 * rgba[1] + 114 * rgba[2]) / 1000;
                glyph.pixels[std::size_t(row * box_width + column)] = rgba[3] >= 128 && luma < 128;
            }
        }
        font.glyphs.push_back(std::move(glyph));
    }
    // The text may list the pairs in any order; the font gets them by left code, then right code.
    std::sort(font.kerning.begin(), font.kerning.end(),
              [](const KerningPair& a, const KerningPair& b) {
                  return a.left != b.left ? a.left < b.left : a.right < b.right;
              });
    return true;
}

}  // namespace font_files
