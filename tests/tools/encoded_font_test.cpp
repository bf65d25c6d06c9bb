// Fonts of any size through the encoder and draw_text: every glyph of Debian's helvR14 and
// helvB24 drawn in each encoding lands exactly where the file puts its pixels, text is cut by
// the buffer and the clip rectangle as a per-pixel reference cuts it, kerning moves the pen,
// and the encoded fonts stay within their flash budgets.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "renderer/low_level_renderer.h"
#include "tools/font_files/font_encoding.h"
#include "tools/font_files/font_input.h"

namespace {

using font_files::BitmapFont;
using font_files::BitmapGlyph;
using font_files::EncodedFont;
using font_files::EncodingChoice;
using Pixels = std::set<std::pair<long long, long long>>;

// A font, read from a file or built by hand, is narrowed with only_codes, turned into tables by
// encoded, and drawn through a Canvas onto a one-bit buffer. What ends up in the buffer is
// compared as a set of (x, y) pairs with what file_pixels works out from the unencoded glyphs, so
// the reference shares no drawing code with the renderer. Pairs are 64-bit so that the reference
// can pass the range of int where the tests put the pen near its ends. Each test keeps the
// EncodedFont alive while it draws with the Font taken from it.
const std::string x11_75dpi_fonts = "/usr/share/fonts/X11/75dpi/";

// EXPECT rather than ASSERT, since a failed ASSERT returns without a value and would not compile
// here. After a failure the caller still gets a font, so it has to check the glyphs it relies on.
BitmapFont read_font_file(const std::string& path) {
    std::string bytes;
    std::string kind;
    std::string error;
    BitmapFont font;
    EXPECT_TRUE(font_files::read_whole_file(path, bytes, error) &&
                font_files::read_font(bytes, font, kind, error))
        << path << ": " << error << " (make test installs xfonts-75dpi)";
    return font;
}

// The font's glyphs for the codes first..last and the extra ones.
BitmapFont only_codes(BitmapFont font, int first, int last, std::vector<int> extra = {}) {
    std::vector<BitmapGlyph> kept;
    for (const BitmapGlyph& glyph : font.glyphs) {
        // Both ends of the range count. A code that is in the range and also among the extras is
        // kept once, because the answer is a single flag per glyph.
        bool wanted = glyph.code >= first && glyph.code <= last;
        for (const int code : extra) {
            wanted = wanted || glyph.code == code;
        }
        if (wanted) {
            kept.push_back(glyph);
        }
    }
    // Only the glyphs are replaced, in their old order. Kerning pairs stay, even those that name a
    // dropped glyph.
    font.glyphs = kept;
    return font;
}

// The fallback must be a glyph of the font, or encoding is refused; subsets without '?' therefore
// have to pass another one.
EncodedFont encoded(const BitmapFont& font, EncodingChoice choice, int fallback = '?') {
    EncodedFont result;
    std::string error;
    EXPECT_TRUE(font_files::encode_font(font, fallback, result, error, choice)) << error;
    return result;
}

// The pointer leads into the font's own glyphs, so it holds only while that font lives unchanged.
// Null means that no glyph has the code.
const BitmapGlyph* glyph_of(const BitmapFont& font, int code) {
    for (const BitmapGlyph& glyph : font.glyphs) {
        if (glyph.code == code) {
            return &glyph;
        }
    }
    return nullptr;
}

// Where the file puts a glyph's lit pixels with the pen at (x, baseline), in 64 bits.
Pixels file_pixels(const BitmapGlyph& glyph, long long x, long long baseline) {
    Pixels pixels;
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            if (glyph.lit(column, row)) {
                // y grows downwards while y_offset counts upwards from the baseline to the glyph's
                // bottom row. With height 2, y_offset 0 and baseline 1, row 0 lands on y = 0 and
                // row 1 on y = 1; a y_offset of -4 puts the bottom row 4 below the baseline.
                pixels.insert({x + glyph.x_offset + column,
                               baseline - (glyph.y_offset + glyph.height - 1 - row)});
            }
        }
    }
    return pixels;
}

// A zeroed one-bit buffer whose rows follow each other without padding, plus 8 spare bytes that
// show writes past the end. A 20 x 4 canvas needs 80 bits, so it holds 10 bytes and the 8 spare
// ones. It must outlive the renderers it hands out, which work on its bytes.
class Canvas {
  public:
    Canvas(int width, int height)
        : width_(width), height_(height), bytes_(std::size_t(width * height + 7) / 8 + 8, 0) {}
    LowLevelRenderer renderer() { return LowLevelRenderer(bytes_.data(), width_, height_); }
    Pixels lit() {
        // A new renderer over the same bytes sees what an earlier one drew, so callers need not
        // keep theirs.
        const LowLevelRenderer reader = renderer();
        Pixels pixels;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (reader.get_pixel(x, y)) {
                    pixels.insert({x, y});
                }
            }
        }
        return pixels;
    }
    bool spare_bytes_untouched() const {
        // Starts at the first byte that holds no pixel. Unused bits in the last pixel byte are not
        // looked at: 5 x 5 pixels take 25 bits of 4 bytes, and the other 7 go unchecked.
        for (std::size_t i = std::size_t(width_ * height_ + 7) / 8; i < bytes_.size(); ++i) {
            if (bytes_[i] != 0) {
                return false;
            }
        }
        return true;
    }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

// Both first and last belong to the range.
struct Source {
    const char* file;
    int first;
    int last;
};

const Source sources[] = {
    {"helvR14-ISO8859-1.pcf.gz", 32, 126},
    {"helvB24-ISO8859-1.pcf.gz", 32, 126},
    {"courB10-ISO8859-1.pcf.gz", 32, 126},
};

TEST(EncodedFonts, DrawEveryGlyphOfRealFontsWhereTheFilePutsItInEachEncoding) {
    for (const Source& source : sources) {
        const BitmapFont font =
            only_codes(read_font_file(x11_75dpi_fonts + source.file), source.first, source.last);
        // Codes 32 to 126 make 95 glyphs. Without this check, a font lacking some of them would
        // pass by drawing fewer.
        ASSERT_EQ(font.glyphs.size(), std::size_t(source.last - source.first + 1));
        for (const EncodingChoice choice :
             {EncodingChoice::rows, EncodingChoice::repeated_rows, EncodingChoice::runs}) {
            const EncodedFont tables = encoded(font, choice);
            const Font drawn_font = tables.font();
            // Makes sure the requested encoding was really used; otherwise the three rounds could
            // all test the same one.
            EXPECT_EQ(drawn_font.encoding, choice == EncodingChoice::rows ? GlyphEncoding::rows
                                           : choice == EncodingChoice::runs
                                               ? GlyphEncoding::runs
                                               : GlyphEncoding::repeated_rows);
            for (const BitmapGlyph& glyph : font.glyphs) {
                SCOPED_TRACE(testing::Message() << source.file << " code " << glyph.code);
                const char text[2] = {static_cast<char>(glyph.code), '\0'};
                // file_pixels does not cut anything, so each glyph has to fit whole: from (20, 40)
                // there are 20 columns to the left, 40 rows above and 19 below.
                Canvas canvas(80, 60);
                const int end = canvas.renderer().draw_text(20, 40, text, drawn_font);
                EXPECT_EQ(end, 20 + glyph.advance);
                EXPECT_EQ(text_width(drawn_font, text), glyph.advance);
                EXPECT_EQ(canvas.lit(), file_pixels(glyph, 20, 40));
            }
        }
    }
}

// Text drawn anywhere, clipped anyhow, lights exactly the file's pixels that fall inside the
// buffer and the clip rectangle; dark text clears exactly those.
void expect_cut_as_single_pixels(const BitmapFont& font, const char* text, int fallback,
                                 unsigned seed) {
    // A fixed seed repeats the same trials on every run. The generator is shared by the three
    // encodings, so each gets trials of its own.
    std::mt19937 random(seed);
    for (const EncodingChoice choice :
         {EncodingChoice::rows, EncodingChoice::repeated_rows, EncodingChoice::runs}) {
        const EncodedFont tables = encoded(font, choice, fallback);
        const Font drawn_font = tables.font();
        for (int trial = 0; trial < 300; ++trial) {
            const int width = 1 + int(random() % 70);
            const int height = 1 + int(random() % 40);
            long long x = int(random() % 160) - 100;
            long long y = int(random() % 80) - 20;
            // Every tenth trial puts the pen near an end of int, where adding an offset or advance
            // in 32 bits could overflow: trials 0, 20, 40 near INT_MAX and 10, 30, 50 at INT_MIN.
            // The same is done for y every fifteenth trial.
            if (trial % 10 == 0) {
                x = trial % 20 == 0 ? INT_MAX - 30 : INT_MIN;
            }
            if (trial % 15 == 0) {
                y = trial % 30 == 0 ? INT_MAX - 5 : INT_MIN + 3;
            }
            const bool clip = trial % 2 == 1;
            // The rectangle may start at a negative position, reach past the buffer or have a
            // width or height of 0, in which case no pixel may change.
            const int clip_x = int(random() % 80) - 10;
            const int clip_y = int(random() % 50) - 10;
            const int clip_width = int(random() % 60);
            const int clip_height = int(random() % 40);
            const bool on = trial % 3 != 0;
            SCOPED_TRACE(testing::Message() << "encoding " << int(choice) << ", trial " << trial);

            Pixels expected;
            long long pen = x;
            for (const char* c = text; *c != '\0'; ++c) {
                // The reference knows neither fallback nor kerning: every character of the text
                // must be ASCII with a glyph in the font, and the font must have no kerning pair
                // that applies to it.
                const BitmapGlyph& glyph = *glyph_of(font, *c);
                for (const auto& pixel : file_pixels(glyph, pen, y)) {
                    const bool inside = pixel.first >= 0 && pixel.first < width &&
                                        pixel.second >= 0 && pixel.second < height;
                    const bool in_clip =
                        !clip || (pixel.first >= clip_x && pixel.first < clip_x + clip_width &&
                                  pixel.second >= clip_y && pixel.second < clip_y + clip_height);
                    if (inside && in_clip) {
                        expected.insert(pixel);
                    }
                }
                pen += glyph.advance;
            }

            Canvas canvas(width, height);
            LowLevelRenderer renderer = canvas.renderer();
            // Dark text shows only on lit pixels. The fill comes before the clip rectangle is set,
            // so that it covers the whole buffer.
            if (!on) {
                renderer.draw_filled_rectangle(0, 0, width, height, true);
            }
            if (clip) {
                renderer.set_clip_rect(clip_x, clip_y, clip_width, clip_height);
            }
            const int end = renderer.draw_text(int(x), int(y), text, drawn_font, on);
            // The returned pen stops at INT_MAX. "ABCA" in the wide font advances by 26 + 47 + 73
            // + 26 = 172, so from INT_MAX - 30 it would pass the end by 142. No lower limit is
            // needed, as advances are not negative.
            EXPECT_EQ(end, pen > INT_MAX ? INT_MAX : pen);
            Pixels changed;
            for (long long row = 0; row < height; ++row) {
                for (long long column = 0; column < width; ++column) {
                    // A pixel counts as changed when it has the text's colour, which works both
                    // ways because the buffer starts out in the opposite one.
                    if (renderer.get_pixel(int(column), int(row)) == on) {
                        changed.insert({column, row});
                    }
                }
            }
            EXPECT_EQ(changed, expected);
            EXPECT_TRUE(canvas.spare_bytes_untouched());
        }
    }
}

// Glyphs wider than the 24 columns rows are written in at a time, so that a row's later pieces
// are cut too (or lie wholly outside), with pairs of rows that repeat.
BitmapGlyph wide_glyph(int code, int width, int height, int x_offset, int y_offset) {
    BitmapGlyph glyph;
    glyph.code = code;
    glyph.width = width;
    glyph.height = height;
    glyph.x_offset = x_offset;
    glyph.y_offset = y_offset;
    glyph.advance = width + x_offset + 1;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // row / 2 gives rows 0 and 1, 2 and 3 and so on the same pixels. For 'A' (65) the
            // first pair repeats "#..#." and the next ".#..#", so a piece drawn at the wrong
            // column or row shows up.
            glyph.pixels.push_back((column * 7 + row / 2 * 3 + code) % 5 < 2);
        }
    }
    return glyph;
}

TEST(EncodedFonts, AreCutByTheBufferAndTheClipAsSinglePixelsWouldBe) {
    expect_cut_as_single_pixels(
        only_codes(read_font_file(x11_75dpi_fonts + "helvB24-ISO8859-1.pcf.gz"), 42, 58, {32}),
        "21.5 *-/:", '0', 2024);
    BitmapFont wide;
    // Widths just past one and two pieces of 24 (25 and 49) leave a last piece of one column, and
    // 70 leaves one of 22. B also reaches left of the pen and below the baseline.
    wide.glyphs = {wide_glyph('A', 25, 9, 0, 0), wide_glyph('B', 49, 12, -3, -4),
                   wide_glyph('C', 70, 7, 2, 3)};
    expect_cut_as_single_pixels(wide, "ABCA", 'A', 7);
}

// A fully lit glyph two rows high. A caller that changes the height must refill the pixels to
// width times height.
BitmapGlyph block_glyph(int code, int width, int advance) {
    BitmapGlyph glyph;
    glyph.code = code;
    glyph.width = width;
    glyph.height = 2;
    glyph.advance = advance;
    glyph.pixels.assign(std::size_t(width * 2), true);
    return glyph;
}

TEST(EncodedFonts, MoveThePenByKerningPairsAndDrawTheChosenFallback) {
    BitmapFont font;
    font.glyphs = {block_glyph('A', 3, 4), block_glyph('V', 3, 4), block_glyph('#', 2, 3),
                   block_glyph(0x20AC, 4, 5)};
    font.kerning = {{'A', 'V', -2}, {'V', 'A', 1}};
    const EncodedFont tables = encoded(font, EncodingChoice::smallest, '#');
    const Font kerned = tables.font();
    // None of the four codes is next to another, so each needs a range of its own.
    ASSERT_EQ(kerned.range_count, 4u);
    EXPECT_EQ(text_width(kerned, "AV"), 4 - 2 + 4);
    EXPECT_EQ(text_width(kerned, "AVA"), 4 - 2 + 4 + 1 + 4);
    EXPECT_EQ(text_width(kerned, "VV"), 8);
    // The three bytes after A are U+20AC in UTF-8, which advances by 5. The missing x and the
    // stray byte 0x80 each count as the fallback '#', which advances by 3.
    EXPECT_EQ(text_width(kerned,
                         "A\xE2\x82\xAC"
                         "x\x80"),
              4 + 5 + 3 + 3);
    Canvas canvas(20, 4);
    EXPECT_EQ(canvas.renderer().draw_text(0, 1, "AV", kerned), 6);
    // A's columns 0-2 and V's 2-4 overlap at column 2.
    Pixels expected;
    for (int column = 0; column < 5; ++column) {
        expected.insert({column, 0});
        expected.insert({column, 1});
    }
    EXPECT_EQ(canvas.lit(), expected);
}

TEST(EncodedFonts, OfOneGlyphAreReadWithinTheirTables) {
    // One block glyph, so that a record's fields of no width (offset, left, top) may start just
    // past its last byte: the tables are vectors here, where reading past them is caught.
    for (const EncodingChoice choice :
         {EncodingChoice::rows, EncodingChoice::repeated_rows, EncodingChoice::runs}) {
        for (int width = 1; width <= 70; ++width) {
            for (int height = 1; height <= 4; ++height) {
                BitmapFont font;
                BitmapGlyph glyph = block_glyph('?', width, width + 1);
                glyph.height = height;
                glyph.pixels.assign(std::size_t(width * height), true);
                font.glyphs = {glyph};
                const EncodedFont tables = encoded(font, choice);
                // With the baseline at 4, the tallest block fills rows 1 to 4 and the widest 70 of
                // 80 columns, so nothing is cut and the lit pixels number exactly width times
                // height.
                Canvas canvas(80, 6);
                EXPECT_EQ(canvas.renderer().draw_text(0, 4, "?", tables.font()), width + 1);
                EXPECT_EQ(canvas.lit().size(), std::size_t(width * height))
                    << width << " x " << height;
            }
        }
    }
}

TEST(EncodedFonts, AreRefusedWithAReason) {
    BitmapFont font;
    std::string error;
    EncodedFont tables;
    EXPECT_FALSE(font_files::encode_font(font, '?', tables, error));
    EXPECT_EQ(error, "the font has no glyphs");
    // Each font from here on has one fault only, so the reason cannot come from another check; the
    // later cases name 'A' as the fallback to get past this one.
    font.glyphs = {block_glyph('A', 3, 4)};
    EXPECT_FALSE(font_files::encode_font(font, '?', tables, error));
    EXPECT_EQ(error, "the fallback '?' (63) is not in the font");
    font.glyphs = {block_glyph('A', 3, 4), block_glyph('A', 2, 4)};
    EXPECT_FALSE(font_files::encode_font(font, 'A', tables, error));
    EXPECT_EQ(error, "two glyphs for 'A' (65)");
    font.glyphs = {block_glyph('A', 3, 300)};
    EXPECT_FALSE(font_files::encode_font(font, 'A', tables, error));
    EXPECT_EQ(error, "glyph 'A' (65) advances by 300, not from 0 to 255");
}

// The budgets the encoding was chosen for: Helvetica 14 (codes 32-126) within 1698 bytes and
// Helvetica Bold 24 (32 and 42-58) within 461, as the encoder chooses by itself.
TEST(EncodedFonts, StayWithinTheirFlashBudgets) {
    const BitmapFont helvetica =
        only_codes(read_font_file(x11_75dpi_fonts + "helvR14-ISO8859-1.pcf.gz"), 32, 126);
    const BitmapFont bold =
        only_codes(read_font_file(x11_75dpi_fonts + "helvB24-ISO8859-1.pcf.gz"), 42, 58, {32});
    // The default fallback '?' (63) lies within 32 to 126, but not in the bold subset, which falls
    // back to '0' instead.
    EXPECT_LE(encoded(helvetica, EncodingChoice::smallest).flash_bytes(), 1698u);
    EXPECT_LE(encoded(bold, EncodingChoice::smallest, '0').flash_bytes(), 461u);
}

}  // namespace
