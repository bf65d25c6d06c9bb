// Characters and strings: which pixels a glyph lights, where each cell of a string goes, and
// what text never does (darken a pixel, draw a character it has no glyph for, overflow).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "renderer/font_registry.h"
#include "tests/renderer/canvas.h"

namespace {

// A font in which every glyph lights something, so that the bounds of the character range can
// be seen: the space and 127 are full blocks here, unlike in every built-in font. 'A' has the
// bytes of font_5x5's A; 'L' is lopsided and uses the corner bits (row 7, column 5) that the
// A leaves dark, so that a mirrored glyph or a swapped bit order shows.
struct FixtureFont {
    FontTable table;
    FixtureFont() {
        for (auto& glyph : table) {
            for (auto& column : glyph) {
                column = 0xFF;
            }
        }
        set('A', {0x7C, 0x24, 0x24, 0x24, 0x7C, 0x00});
        set('L', {0xFF, 0x80, 0x80, 0x80, 0x80, 0xC0});
    }
    void set(char c, const std::uint8_t (&bytes)[6]) {
        std::memcpy(table[c - 32], bytes, sizeof bytes);
    }
};

const FixtureFont& fixture_font() {
    static const FixtureFont font;
    return font;
}

const PixelSet& a_at_origin() {
    static const PixelSet pixels = pixels_of_picture({
        "......",
        "......",
        "#####.",
        "#...#.",
        "#...#.",
        "#####.",
        "#...#.",
        "......",
    });
    return pixels;
}

const PixelSet& l_at_origin() {
    static const PixelSet pixels = pixels_of_picture({
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#....#",
        "######",
    });
    return pixels;
}

PixelSet moved(const PixelSet& pixels, int dx, int dy) {
    PixelSet result;
    for (const Pixel& p : pixels) {
        result.insert({p.first + dx, p.second + dy});
    }
    return result;
}

PixelSet united(const PixelSet& a, const PixelSet& b) {
    PixelSet result = a;
    result.insert(b.begin(), b.end());
    return result;
}

PixelSet within(const PixelSet& pixels, int x0, int y0, int x1, int y1) {
    PixelSet result;
    for (const Pixel& p : pixels) {
        if (p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1) {
            result.insert(p);
        }
    }
    return result;
}

// Each pixel of the glyph becomes a scale x scale block.
PixelSet magnified(const PixelSet& pixels, int scale) {
    PixelSet result;
    for (const Pixel& p : pixels) {
        for (int k = 0; k < scale; ++k) {
            for (int l = 0; l < scale; ++l) {
                result.insert({p.first * scale + l, p.second * scale + k});
            }
        }
    }
    return result;
}

struct FixtureCanvas : Canvas {
    explicit FixtureCanvas(int width = 64, int height = 32, std::uint8_t fill = 0)
        : Canvas(width, height, fill) {
        renderer.set_font(&fixture_font().table);
    }
};

TEST(TextCharacter, AGlyphLightsItsSetBitsColumnByColumnFromTheTopBit) {
    // At scale 1, 0 and below, draw_char_scaled must draw exactly what draw_char_vcol draws.
    for (const int scale : {0, 1, -1, -3, INT_MIN}) {
        for (const char c : {'A', 'L'}) {
            const PixelSet& glyph = c == 'A' ? a_at_origin() : l_at_origin();
            FixtureCanvas vcol;
            vcol.renderer.draw_char_vcol(5, 3, c);
            EXPECT_EQ(vcol.lit_pixels(), moved(glyph, 5, 3)) << c;
            FixtureCanvas scaled;
            scaled.renderer.draw_char_scaled(5, 3, c, scale);
            EXPECT_EQ(scaled.lit_pixels(), moved(glyph, 5, 3)) << c << " at scale " << scale;
        }
    }
}

TEST(TextCharacter, ScaledGlyphsAreExactMagnificationsWithoutGaps) {
    FixtureCanvas canvas;
    canvas.renderer.draw_char_scaled(0, 0, 'A', 2);
    // Columns 0-1 and 8-9 rows 4 to 13; columns 2 to 7 rows 4, 5, 10 and 11: 64 pixels.
    EXPECT_EQ(canvas.lit_pixels(), pixels_of_picture({
                                       "..........",
                                       "..........",
                                       "..........",
                                       "..........",
                                       "##########",
                                       "##########",
                                       "##......##",
                                       "##......##",
                                       "##......##",
                                       "##......##",
                                       "##########",
                                       "##########",
                                       "##......##",
                                       "##......##",
                                       "..........",
                                       "..........",
                                   }));
    EXPECT_EQ(canvas.lit_count(), 64u);

    for (const int scale : {3, 5}) {
        FixtureCanvas big(64, 48);
        big.renderer.draw_char_scaled(2, 1, 'L', scale);
        EXPECT_EQ(big.lit_pixels(), moved(magnified(l_at_origin(), scale), 2, 1)) << scale;
    }
}

TEST(TextCharacter, OnlyTheCodes32To127HaveGlyphs) {
    struct Case {
        int code;
        bool drawn;
    };
    // The fixture's space and 127 are full blocks, so both ends of the range are visible.
    const Case cases[] = {{0, false},   {10, false},   {31, false},  {32, true},
                          {126, true},  {127, true},   {128, false}, {200, false},
                          {255, false}, {-128, false}, {-1, false}};
    for (const Case& c : cases) {
        const char character = static_cast<char>(c.code);
        FixtureCanvas vcol;
        vcol.renderer.draw_char_vcol(0, 0, character);
        FixtureCanvas scaled;
        scaled.renderer.draw_char_scaled(0, 0, character, 2);
        EXPECT_EQ(vcol.lit_count(), c.drawn ? 48u : 0u) << "code " << c.code;
        EXPECT_EQ(scaled.lit_count(), c.drawn ? 192u : 0u) << "code " << c.code;
    }
}

TEST(TextCharacter, GlyphsAreReadFromTheCurrentTableAtEachCall) {
    FixtureFont font;
    Canvas canvas;
    canvas.renderer.set_font(&font.table);
    font.set('A', {0x01, 0, 0, 0, 0, 0x80});
    canvas.renderer.draw_char_vcol(0, 0, 'A');
    EXPECT_EQ(canvas.lit_pixels(), (PixelSet{{0, 0}, {5, 7}}));
}

TEST(TextCharacter, TextOnlyLightsPixelsAndNeverDarkensOne) {
    // A checkerboard background: every lit square must survive, and the glyph is added to it.
    const auto background = [] {
        PixelSet pixels;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                if ((x + y) % 2 == 0) {
                    pixels.insert({x, y});
                }
            }
        }
        return pixels;
    }();
    FixtureCanvas canvas;
    for (const Pixel& p : background) {
        canvas.renderer.set_pixel(p.first, p.second, true);
    }
    canvas.renderer.draw_char_vcol(1, 1, 'A');
    canvas.renderer.draw_char_scaled(10, 2, 'L', 2);
    canvas.renderer.draw_string(30, 1, "AL", 1);
    canvas.renderer.draw_string_scaled(30, 12, "LA", 2, 0);
    PixelSet expected = background;
    for (const PixelSet& text :
         {moved(a_at_origin(), 1, 1), moved(magnified(l_at_origin(), 2), 10, 2),
          moved(a_at_origin(), 30, 1), moved(l_at_origin(), 37, 1),
          moved(magnified(l_at_origin(), 2), 30, 12), moved(magnified(a_at_origin(), 2), 42, 12)}) {
        expected = united(expected, text);
    }
    EXPECT_EQ(canvas.lit_pixels(), expected);

    // On a lit area text is invisible.
    FixtureCanvas lit(64, 32, 0xFF);
    lit.renderer.draw_string_scaled(0, 0, "ALL A", 3, -2);
    EXPECT_EQ(lit.lit_count(), 64u * 32u);
}

TEST(TextCharacter, GlyphsAreCutPixelByPixelAtTheBufferAndClipEdges) {
    FixtureCanvas canvas(20, 12);
    canvas.renderer.draw_char_scaled(-3, -4, 'L', 2);
    canvas.renderer.draw_char_vcol(17, 7, 'L');
    EXPECT_EQ(canvas.lit_pixels(), within(united(moved(magnified(l_at_origin(), 2), -3, -4),
                                                 moved(l_at_origin(), 17, 7)),
                                          0, 0, 19, 11));
    EXPECT_TRUE(canvas.guards_intact());

    FixtureCanvas clipped(40, 20);
    clipped.renderer.set_clip_rect(3, 2, 10, 9);
    clipped.renderer.draw_string_scaled(0, 0, "AL", 2, 0);
    EXPECT_EQ(clipped.lit_pixels(),
              within(united(magnified(a_at_origin(), 2), moved(magnified(l_at_origin(), 2), 12, 0)),
                     3, 2, 12, 10));
}

TEST(TextCharacter, PositionsAtTheEndsOfTheIntRangeDrawNothingAndDoNotOverflow) {
    FixtureCanvas canvas(16, 16);
    for (const int far : {INT_MAX, INT_MAX - 3, INT_MIN, INT_MIN + 3}) {
        canvas.renderer.draw_char_vcol(far, 0, 'L');
        canvas.renderer.draw_char_vcol(0, far, 'L');
        canvas.renderer.draw_char_scaled(far, 0, 'L', 3);
        canvas.renderer.draw_char_scaled(0, far, 'L', 3);
        canvas.renderer.draw_char_scaled(far, far, 'L', 2);
    }
    EXPECT_EQ(canvas.lit_count(), 0u);
    EXPECT_TRUE(canvas.guards_intact());
}

// Where the left edges of a string's cells fall, for both string operations.
struct Layout {
    int x;
    int scale;  // 1 for draw_string
    int spacing;
    int first;  // expected left edge of the first and second cell
    int second;
};

TEST(TextString, CellsFollowEachOtherSixPlusSpacingTimesScaleApart) {
    const Layout layouts[] = {
        {0, 1, 1, 0, 7},      {0, 1, 0, 0, 6},  {2, 1, 3, 2, 11},
        {20, 1, -6, 20, 20},  // both characters on one cell, their pixels combined
        {20, 1, -10, 20, 16}, {0, 2, 1, 0, 14}, {3, 3, -4, 3, 9},
        {40, 2, -9, 40, 34},
    };
    for (const Layout& l : layouts) {
        const PixelSet a = moved(magnified(a_at_origin(), l.scale), l.first, 0);
        const PixelSet second_l = moved(magnified(l_at_origin(), l.scale), l.second, 0);
        const PixelSet expected = within(united(a, second_l), 0, 0, 63, 31);
        FixtureCanvas scaled;
        scaled.renderer.draw_string_scaled(l.x, 0, "AL", l.scale, l.spacing);
        EXPECT_EQ(scaled.lit_pixels(), expected)
            << "x " << l.x << " scale " << l.scale << " spacing " << l.spacing;
        if (l.scale == 1) {
            FixtureCanvas plain;
            plain.renderer.draw_string(l.x, 0, "AL", l.spacing);
            EXPECT_EQ(plain.lit_pixels(), expected) << "x " << l.x << " spacing " << l.spacing;
        }
    }
}

TEST(TextString, AScaleBelowOneDrawsAtOneToOneButAdvancesByTheScaleAsPassed) {
    // Scale 0: every character on the cell at x. Scale -1 with spacing 1: character i at
    // x - 7 * i. Scale -2 with spacing 0: x - 12 * i.
    const Layout layouts[] = {
        {20, 0, 1, 20, 20}, {20, 0, 40, 20, 20}, {20, -1, 1, 20, 13}, {30, -2, 0, 30, 18}};
    for (const Layout& l : layouts) {
        FixtureCanvas canvas;
        canvas.renderer.draw_string_scaled(l.x, 0, "AL", l.scale, l.spacing);
        EXPECT_EQ(canvas.lit_pixels(),
                  united(moved(a_at_origin(), l.first, 0), moved(l_at_origin(), l.second, 0)))
            << "scale " << l.scale << " spacing " << l.spacing;
    }
}

TEST(TextString, ACharacterWithoutAGlyphKeepsItsCell) {
    const std::string texts[] = {std::string("A\xC8L"), std::string("A\nL"), std::string("A\0L", 3),
                                 std::string("A\x1FL")};
    for (const std::string& text : texts) {
        FixtureCanvas canvas;
        canvas.renderer.draw_string(1, 2, text, 1);
        EXPECT_EQ(canvas.lit_pixels(),
                  united(moved(a_at_origin(), 1, 2), moved(l_at_origin(), 1 + 2 * 7, 2)))
            << "middle code " << int{text[1]};
    }
    FixtureCanvas scaled;
    scaled.renderer.draw_string_scaled(1, 2, "A\xC8L", 2, 1);
    EXPECT_EQ(scaled.lit_pixels(), united(moved(magnified(a_at_origin(), 2), 1, 2),
                                          moved(magnified(l_at_origin(), 2), 1 + 2 * 14, 2)));
}

TEST(TextString, DrawStringScaledStopsAtTheFirstNul) {
    const char text[] = "A\0LLL";
    FixtureCanvas canvas;
    canvas.renderer.draw_string_scaled(0, 0, text, 1, 1);
    EXPECT_EQ(canvas.lit_pixels(), a_at_origin());

    FixtureCanvas empty;
    empty.renderer.draw_string_scaled(0, 0, "", 2, 1);
    empty.renderer.draw_string(0, 0, std::string(), 1);
    EXPECT_EQ(empty.lit_count(), 0u);
}

// A null pointer is no text: both C-string forms draw nothing rather than read address 0.
TEST(TextString, ANullTextDrawsNothing) {
    FixtureCanvas canvas;
    canvas.renderer.draw_string(0, 0, nullptr, 1);
    canvas.renderer.draw_string_scaled(0, 0, nullptr, 2, 1);
    EXPECT_EQ(canvas.lit_count(), 0u);
}

// The C-string form draws what the std::string form draws for the same characters, up to the
// first NUL; the std::string form goes on past an embedded NUL, keeping its cell.
TEST(TextString, TheCStringFormDrawsTheStringFormsCellsUpToTheFirstNul) {
    struct Case {
        std::string text;
        int spacing;
    };
    const Case cases[] = {{"AL", 1}, {"LAAL", -3}, {"A\xC8L A", 0}, {"", 4}, {"ALALALALAL", 9}};
    for (const Case& c : cases) {
        FixtureCanvas from_c_string;
        from_c_string.renderer.draw_string(3, 4, c.text.c_str(), c.spacing);
        FixtureCanvas from_string;
        from_string.renderer.draw_string(3, 4, c.text, c.spacing);
        FixtureCanvas scaled_once;
        scaled_once.renderer.draw_string_scaled(3, 4, c.text.c_str(), 1, c.spacing);
        EXPECT_EQ(from_c_string.lit_pixels(), from_string.lit_pixels()) << c.text;
        EXPECT_EQ(from_c_string.lit_pixels(), scaled_once.lit_pixels()) << c.text;
    }

    const std::string with_nul("A\0L", 3);
    FixtureCanvas c_string;
    c_string.renderer.draw_string(1, 2, with_nul.c_str(), 1);
    EXPECT_EQ(c_string.lit_pixels(), moved(a_at_origin(), 1, 2));
    FixtureCanvas string;
    string.renderer.draw_string(1, 2, with_nul, 1);
    EXPECT_EQ(string.lit_pixels(),
              united(moved(a_at_origin(), 1, 2), moved(l_at_origin(), 1 + 2 * 7, 2)));
}

TEST(TextString, AdvancesBeyondTheIntRangeLeaveTheLaterCellsOutsideEveryBuffer) {
    struct Case {
        int x, scale, spacing;
        const char* text;
        int drawn_at;  // the one cell expected on the canvas, or INT_MIN for none
        const char* what;
    };
    const Case cases[] = {
        // 32-bit wrapping would bring the third cell back to x = 24.
        {0, 2, 1 << 30, "LLL", 0, "(6 + spacing) * scale past INT_MAX"},
        {0, 2, INT_MAX, "LLL", 0, "6 + spacing past INT_MAX"},
        {0, -2, INT_MIN, "LLL", 0, "a negative spacing and scale multiplying to a huge advance"},
        {INT_MAX, 1, INT_MIN, "LLL", 5, "INT_MAX + (6 + INT_MIN) comes back to 5"},
        {INT_MAX, 0, INT_MIN, "LLL", INT_MIN, "scale 0 keeps every character on the far cell"},
        // Characters without glyphs, so that the huge scale never reaches a glyph loop.
        {INT_MIN, INT_MAX, INT_MAX, "\x01\x01\x01", INT_MIN, "an advance of about 2^62"},
        {INT_MAX, INT_MIN, INT_MIN, "\x01\x01\x01", INT_MIN, "an advance of about 2^62"},
    };
    for (const Case& c : cases) {
        const int glyph_scale = c.scale > 1 ? c.scale : 1;
        const PixelSet expected = c.drawn_at == INT_MIN
                                      ? PixelSet{}
                                      : moved(magnified(l_at_origin(), glyph_scale), c.drawn_at, 0);
        if (c.scale == 1) {
            FixtureCanvas canvas;
            canvas.renderer.draw_string(c.x, 0, c.text, c.spacing);
            EXPECT_EQ(canvas.lit_pixels(), expected) << c.what;
        }
        FixtureCanvas scaled;
        scaled.renderer.draw_string_scaled(c.x, 0, c.text, c.scale, c.spacing);
        EXPECT_EQ(scaled.lit_pixels(), expected) << c.what;
        EXPECT_TRUE(scaled.guards_intact());
    }
}

// The built-in fonts.

TEST(TextBuiltInFonts, TheSpace127AndCodesOutsideTheRangeDrawNothingInAnyFont) {
    std::string text;
    for (int code = 0; code < 33; ++code) {
        text += static_cast<char>(code);
    }
    for (int code = 127; code < 256; ++code) {
        text += static_cast<char>(code);
    }
    for (const BuiltinFont& font : builtin_fonts) {
        Canvas canvas(400, 20);
        canvas.renderer.set_font(font.table);
        canvas.renderer.draw_string(0, 0, text, -4);
        canvas.renderer.draw_string_scaled(0, 8, text.c_str() + 1, 2, -5);
        EXPECT_EQ(canvas.lit_count(), 0u) << font.name;
    }
}

TEST(TextBuiltInFonts, ANewRendererDrawsInAcmeWhereLowerCaseRepeatsTheCapitals) {
    Canvas by_default;
    by_default.renderer.draw_char_vcol(0, 0, 'A');
    EXPECT_EQ(by_default.lit_pixels(), pixels_of_picture({
                                           "#####.",
                                           "#...#.",
                                           "#.#.#.",
                                           "#...#.",
                                           "#.#.#.",
                                           "#.#.#.",
                                           "#####.",
                                           "......",
                                       }));
    Canvas lower;
    lower.renderer.draw_char_vcol(0, 0, 'a');
    EXPECT_EQ(lower.lit_pixels(), by_default.lit_pixels());
}

// All lit pixels of a string must be those of its characters drawn one by one at the expected
// cells, and none may leave the given area.
void expect_cells(const FontTable& font, int x, int y, const char* text, int scale, int spacing,
                  int advance, int x0, int y0, int x1, int y1) {
    Canvas string_canvas(400, 300);
    string_canvas.renderer.set_font(&font);
    string_canvas.renderer.draw_string_scaled(x, y, text, scale, spacing);
    Canvas cells(400, 300);
    cells.renderer.set_font(&font);
    for (int i = 0; text[i] != '\0'; ++i) {
        cells.renderer.draw_char_scaled(x + i * advance, y, text[i], scale);
    }
    const PixelSet drawn = string_canvas.lit_pixels();
    EXPECT_FALSE(drawn.empty()) << text;
    EXPECT_EQ(drawn, cells.lit_pixels()) << text;
    EXPECT_EQ(within(drawn, x0, y0, x1, y1), drawn) << text << " leaves its area";
}

TEST(TextBuiltInFonts, TheHeadingAndTheCommandLineOfTheDemonstrationSceneKeepTheirMetrics) {
    // The heading: twelve 12 x 16 cells 14 pixels apart, x = 10, 24, ... 164.
    expect_cells(font_acme_5_outlines, 10, 10, "Drawing Demo", 2, 1, 14, 10, 10, 175, 25);
    expect_cells(font_acme_5_outlines, 10, 10, "INVERTED MODE", 2, 1, 14, 10, 10, 189, 25);
    // The command line: character i at x = 10 + 7 * i, rows 270 to 277.
    expect_cells(font_5x5, 10, 270, "ls -la /tmp | grep _x", 1, 1, 7, 10, 270, 156, 277);
}

}  // namespace
