// Text in Fonts with the built-in fonts as Font values: UTF-8 decoding, where draw_text puts
// glyphs (against the 6 x 8 text it stands beside), clipping, dark text, far coordinates, text
// boxes and invert_rectangle. Imported fonts are drawn in tests/tools.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "renderer/font.h"
#include "renderer/font_registry.h"
#include "tests/renderer/canvas.h"

namespace {

struct Decoding {
    const char* name;
    // A std::string, so that size() tells the test where decoding has to stop. A case must not
    // contain a NUL, because the decoding loop ends at the first one.
    std::string bytes;
    std::vector<std::uint32_t> codes;  // in order; invalid_code_point for each fallback
};

constexpr std::uint32_t bad = invalid_code_point;

TEST(Utf8, DecodesWellFormedTextAndGivesOneFallbackPerByteThatBeginsNoSequence) {
    // A rejected lead byte costs one fallback and uses up one byte only; the next byte is then
    // judged afresh. So ED A0 80, a surrogate, gives three fallbacks, and E2 82 followed by A
    // gives two and then the A itself. Some literals are split in two because a hex escape takes
    // every hex digit after it: written in one piece, \x80b would be a single escape and not the
    // byte 80 followed by b.
    const Decoding cases[] = {
        {"ASCII", "Az~", {'A', 'z', '~'}},
        {"two bytes",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         {'G', 'r', 0xFC, 0xDF, 'e'}},
        {"three bytes", "\xE2\x82\xAC 3", {0x20AC, ' ', '3'}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"largest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"stray continuation",
         "a\x80"
         "b",
         {'a', bad, 'b'}},
        {"two stray continuations", "\xBF\x80", {bad, bad}},
        {"overlong two bytes", "\xC0\xAF", {bad, bad}},
        {"overlong C1", "\xC1\xBF", {bad, bad}},
        {"overlong three bytes", "\xE0\x80\xAF", {bad, bad, bad}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {bad, bad, bad, bad}},
        {"surrogate", "\xED\xA0\x80", {bad, bad, bad}},
        {"last surrogate", "\xED\xBF\xBF", {bad, bad, bad}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {bad, bad, bad, bad}},
        {"F5 lead", "\xF5\x80", {bad, bad}},
        {"FF byte",
         "\xFF"
         "a",
         {bad, 'a'}},
        {"cut short by text",
         "\xE2\x82"
         "A",
         {bad, bad, 'A'}},
        {"cut short by the NUL", "x\xF0\x9F\x98", {'x', bad, bad, bad}},
    };
    for (const Decoding& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::uint32_t> codes;
        const char* text = test.bytes.c_str();
        // decode_utf8 moves text past what it consumed, which is what ends this loop. The pointer
        // check after it catches a decoder that returns the right codes but steps over the NUL
        // when a sequence is cut short.
        while (*text != '\0') {
            codes.push_back(decode_utf8(text));
        }
        EXPECT_EQ(codes, test.codes);
        EXPECT_EQ(text, test.bytes.c_str() + test.bytes.size());
    }
}

TEST(Utf8, NeverReadsAtOrPastTheEndItIsGiven) {
    // The byte at end is a continuation byte that would complete the sequence.
    const char bytes[] = "\xC3\xBC";
    const char* text = bytes;
    // Only C3 lies before the end, so the result is one fallback and a pointer exactly at the end.
    // Reading on to BC would give 0xFC and leave the pointer one byte too far.
    EXPECT_EQ(decode_utf8(text, bytes + 1), bad);
    EXPECT_EQ(text, bytes + 1);
}

// The built-in fonts as Font values draw what draw_string draws, with the baseline on the
// bottom row of the font's H.
TEST(CellFonts, DrawWhatDrawStringDrawsWithTheBaselineOnTheBottomOfH) {
    const std::pair<const Font*, const FontTable*> fonts[] = {
        {&font_5x5_text, &font_5x5},           {&font_7linedigital_text, &font_7linedigital},
        {&font_BMplain_text, &font_BMplain},   {&font_Blokus_text, &font_Blokus},
        {&font_HISKYF21_text, &font_HISKYF21}, {&font_Minimum_text, &font_Minimum},
        {&font_SUPERDIG_text, &font_SUPERDIG}, {&font_acme_5_outlines_text, &font_acme_5_outlines},
        {&font_aztech_text, &font_aztech},     {&font_crackers_text, &font_crackers},
        {&font_haiku_text, &font_haiku},       {&font_sloth_text, &font_sloth},
        {&font_zxpix_text, &font_zxpix},
    };
    // All 95 printable ASCII characters, 32 to 126. At 6 columns each they take 570, which fits
    // the 600-wide canvases from x = 1, so no glyph is lost at the right edge.
    std::string all;
    for (int c = 32; c < 127; ++c) {
        all += static_cast<char>(c);
    }
    for (const auto& [font, table] : fonts) {
        Canvas expected(600, 12);
        Canvas drawn(600, 12);
        expected.renderer.set_font(table);
        expected.renderer.draw_string(1, 2, all.c_str(), 0);
        // draw_string is given the top row, here 2, while draw_text is given the baseline. The row
        // that matches is top + ascent - 1, which for zxpix is 2 + 6 - 1 = 7.
        const int baseline = 2 + font->ascent - 1;
        EXPECT_EQ(drawn.renderer.draw_text(1, baseline, all.c_str(), *font), 1 + 6 * 95);
        EXPECT_EQ(drawn.lit_pixels(), expected.lit_pixels());
        EXPECT_EQ(text_width(*font, all.c_str()), 6 * 95);
        // The H sits on the baseline.
        Canvas h;
        h.renderer.draw_text(0, 10, "H", *font);
        // Rows grow downwards, so the largest y among the lit pixels is the bottom of the glyph.
        // The start value of -1 survives only if the H lights nothing, and the check below accepts
        // that as well as row 10.
        int bottom = -1;
        for (const Pixel& pixel : h.lit_pixels()) {
            bottom = std::max(bottom, pixel.second);
        }
        EXPECT_TRUE(bottom == 10 || bottom == -1);
    }
    EXPECT_EQ(font_zxpix_text.ascent, 6);
    EXPECT_EQ(font_zxpix_text.descent + font_zxpix_text.ascent, 8);
}

TEST(CellFonts, DrawTheQuestionMarkForMissingCodePointsAndMalformedBytes) {
    Canvas expected(200, 10);
    Canvas drawn(200, 10);
    expected.renderer.set_font(&font_zxpix);
    // Seven glyphs stand for nine bytes: C3 BC is one well-formed code that the font lacks and
    // gives one question mark, while the stray 80 and the cut-off E2 82 give one for each byte.
    // Seven advances of 6 make the 42 expected from both draw_text and text_width.
    expected.renderer.draw_string(0, 0, "G?n?e??", 0);
    const int end = drawn.renderer.draw_text(0, 5,
                                             "G\xC3\xBCn\x80"
                                             "e\xE2\x82",
                                             font_zxpix_text);
    EXPECT_EQ(end, 42);
    EXPECT_EQ(drawn.lit_pixels(), expected.lit_pixels());
    EXPECT_EQ(text_width(font_zxpix_text,
                         "G\xC3\xBCn\x80"
                         "e\xE2\x82"),
              42);
}

// Four characters, so the pen moves 24. The space lights nothing but still takes columns 12 to 17,
// which puts the 7 at column 18; the tests below use that offset.
const char* const sample = "Hi 7";

// zxpix "Hi 7" from x = 0 with the baseline on row 5, as a picture.
const char* const sample_picture =
    "#....#..#.........######..\n"
    "#....#.................#..\n"
    "######.##.............#...\n"
    "#....#..#............#....\n"
    "#....#..#...........#.....\n"
    "#....#.###..........#.....\n";

TEST(DrawText, DrawsAPictureAndReturnsThePenAfterIt) {
    Canvas canvas(32, 8);
    EXPECT_EQ(canvas.renderer.draw_text(0, 5, sample, font_zxpix_text), 24);
    // The corners given to picture are both included: columns 0 to 25 and rows 0 to 5 make 26 by
    // 6. The two columns past the pen show that nothing is lit beyond the last glyph.
    EXPECT_EQ(canvas.picture(0, 0, 25, 5), sample_picture);
    EXPECT_EQ(canvas.picture(0, 6, 31, 7),
              std::string(32, '.') + "\n" + std::string(32, '.') + "\n");
}

TEST(DrawText, DarkTextClearsExactlyThePixelsLitTextSets) {
    Canvas lit(40, 10);
    // Starts with every pixel lit, so dark text shows up as cleared pixels. If both calls touch
    // the same pixels, the two canvases differ everywhere: lit against dark on the glyphs, dark
    // against lit around them.
    Canvas dark(40, 10, 0xFF);
    lit.renderer.draw_text(3, 7, sample, font_zxpix_text);
    dark.renderer.draw_text(3, 7, sample, font_zxpix_text, false);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_NE(lit.lit(x, y), dark.lit(x, y)) << x << ", " << y;
        }
    }
}

// Every placement and clip keeps exactly the pixels of the unclipped text inside the buffer
// and the clip rectangle, and nothing is written past the buffer.
TEST(DrawText, IsCutByTheBufferEdgesAndTheClipRectangle) {
    // Large enough to hold the text whole, at columns 20 to 43 and rows 15 to 20, so the reference
    // has lost nothing to an edge. The origin of 20, 20 is subtracted again when the expected
    // pixels are computed.
    Canvas whole(80, 40);
    whole.renderer.draw_text(20, 20, sample, font_zxpix_text);
    const PixelSet reference = whole.lit_pixels();
    struct Case {
        int dx;
        int dy;
        bool clip;
        int clip_x, clip_y, clip_w, clip_h;
    };
    const Case cases[] = {
        {-22, 0, false, 0, 0, 0, 0},    {-3, -18, false, 0, 0, 0, 0},  {40, 0, false, 0, 0, 0, 0},
        {0, 17, false, 0, 0, 0, 0},     {-20, -20, false, 0, 0, 0, 0}, {33, 19, false, 0, 0, 0, 0},
        {0, 0, true, 22, 16, 9, 3},     {0, 0, true, 0, 18, 80, 1},    {0, 0, true, 30, 0, 1, 40},
        {-10, 5, true, -5, -5, 20, 27}, {0, 0, true, 0, 0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.dx << ", " << test.dy << " clip " << test.clip);
        Canvas canvas(13, 7);
        if (test.clip) {
            // The clip has to be set before the text is drawn. Cases without one leave the
            // renderer as constructed, and only the buffer edges cut the text.
            canvas.renderer.set_clip_rect(test.clip_x, test.clip_y, test.clip_w, test.clip_h);
        }
        canvas.renderer.draw_text(test.dx, test.dy, sample, font_zxpix_text);
        PixelSet expected;
        for (const Pixel& pixel : reference) {
            // Shifts a reference pixel to where this case draws it. For the offset -10, 5 the top
            // left pixel of the 7, at 38, 15 in the reference, lands on 8, 0, which is inside both
            // the 13 x 7 buffer and the clip.
            const int x = pixel.first - 20 + test.dx;
            const int y = pixel.second - 20 + test.dy;
            const bool in_buffer = x >= 0 && x < 13 && y >= 0 && y < 7;
            // The clip is half open, so a rectangle of width or height 0 holds no pixel and the
            // expected set stays empty.
            const bool in_clip = !test.clip || (x >= test.clip_x && x < test.clip_x + test.clip_w &&
                                                y >= test.clip_y && y < test.clip_y + test.clip_h);
            if (in_buffer && in_clip) {
                expected.insert({x, y});
            }
        }
        EXPECT_EQ(canvas.lit_pixels(), expected);
        EXPECT_TRUE(canvas.guards_intact());
    }
}

TEST(DrawText, WorksAnywhereInTheIntRange) {
    Canvas canvas(16, 8);
    // Pens and baselines far away draw nothing, and the pen saturates at the range's ends.
    EXPECT_EQ(canvas.renderer.draw_text(INT_MAX - 10, 5, sample, font_zxpix_text), INT_MAX);
    // The sum fits in an int here, so the pen is exact and not saturated, unlike the case above
    // where INT_MAX - 10 + 24 would pass the end of the range.
    EXPECT_EQ(canvas.renderer.draw_text(INT_MIN, 5, sample, font_zxpix_text), INT_MIN + 24);
    EXPECT_EQ(canvas.renderer.draw_text(0, INT_MAX, sample, font_zxpix_text), 24);
    EXPECT_EQ(canvas.renderer.draw_text(0, INT_MIN, sample, font_zxpix_text), 24);
    EXPECT_EQ(canvas.lit_count(), 0u);
    // A text that starts far to the left reaches the buffer with its last glyph.
    EXPECT_EQ(canvas.renderer.draw_text(-18, 5, sample, font_zxpix_text), 6);
    EXPECT_EQ(canvas.picture(0, 0, 5, 5), "######\n.....#\n....#.\n...#..\n..#...\n..#...\n");
    EXPECT_EQ(canvas.lit_count(), 11u);
}

TEST(TextWidth, IsWhatDrawTextAdvances) {
    const char* const texts[] = {"", "a", "Hello, World 0123456789", "\xC3\xBC\x80\xE2\x82\xAC"};
    for (const char* text : texts) {
        Canvas canvas(8, 8);
        // Starting at -7 on a canvas 8 wide puts glyphs outside the buffer on the left and, for
        // the long text, on the right; they must advance the pen all the same. Adding 7 takes the
        // start off again.
        EXPECT_EQ(canvas.renderer.draw_text(-7, 3, text, font_5x5_text) + 7,
                  text_width(font_5x5_text, text));
    }
    // The length limits the text to its first three bytes, Hel, so both calls give 3 * 6 = 18
    // although the string goes on.
    EXPECT_EQ(text_width(font_5x5_text, "Hello", 3), 18);
    Canvas canvas(40, 8);
    EXPECT_EQ(canvas.renderer.draw_text(0, 6, "Hello", 3, font_5x5_text), 18);
}

// Text boxes with a monospace font: every glyph advances 6, so widths read as characters.
struct BoxCase {
    const char* text;
    int width;   // in characters
    int height;  // in lines
    std::vector<std::string> lines;
    bool complete;
};

// Spaces at a wrap belong to neither line, a newline ends a line even when that line is empty, and
// a word wider than the box is cut at the width, as abcdefgh is into abc, def and gh. A box of
// width 0 still takes one character for its line. A box of height 0 gives no lines and is
// incomplete if there is text.
TEST(TextBox, WrapsAtSpacesAndNewlinesAndReportsWhatFit) {
    const BoxCase cases[] = {
        {"aaa bbb ccc", 7, 3, {"aaa bbb", "ccc"}, true},
        {"aaa bbb ccc", 5, 3, {"aaa", "bbb", "ccc"}, true},
        {"aaa bbb ccc", 5, 2, {"aaa", "bbb"}, false},
        {"aaa   bbb", 4, 3, {"aaa", "bbb"}, true},
        {"one\ntwo three", 20, 3, {"one", "two three"}, true},
        {"one\n\ntwo", 20, 3, {"one", "", "two"}, true},
        {"abcdefgh ij", 3, 4, {"abc", "def", "gh", "ij"}, true},
        {"x", 0, 1, {"x"}, true},
        {"", 5, 1, {}, true},
        {"a b", 5, 0, {}, false},
    };
    for (const BoxCase& test : cases) {
        SCOPED_TRACE(testing::Message() << '"' << test.text << "\" in " << test.width);
        const int width = test.width * 6;
        const TextBoxFit fit = fit_text_box(font_zxpix_text, test.text, width, test.height * 8);
        std::vector<std::string> lines;
        const char* text = test.text;
        // Walks the lines one at a time, each starting at the next pointer of the one before. This
        // ties the two functions together: after fit.lines steps the walk must stand exactly
        // fit.bytes into the text.
        for (int i = 0; i < fit.lines; ++i) {
            const TextLine line = text_box_line(font_zxpix_text, text, width);
            lines.emplace_back(line.begin, line.end);
            EXPECT_EQ(line.width, text_width(font_zxpix_text, line.begin,
                                             static_cast<std::size_t>(line.end - line.begin)));
            text = line.next;
        }
        EXPECT_EQ(lines, test.lines);
        EXPECT_EQ(fit.complete, test.complete);
        EXPECT_EQ(test.text + fit.bytes, text);
    }
}

TEST(TextBox, AlignsEachLineWithinTheWidth) {
    struct Case {
        TextAlign align;
        int first_column;  // of "ab" and of "c", in a box 8 characters wide at x = 2
        int second_column;
    };
    // The free space decides the columns: 48 - 12 = 36 for ab and 48 - 6 = 42 for c. Centred text
    // starts after half of it, 18 or 21, and right-aligned text after all of it, each added to the
    // box's x of 2.
    const Case cases[] = {
        {TextAlign::left, 2, 2},
        {TextAlign::centre, 2 + 18, 2 + 21},
        {TextAlign::right, 2 + 36, 2 + 42},
    };
    for (const Case& test : cases) {
        Canvas boxed(60, 30);
        const TextBoxFit fit =
            boxed.renderer.draw_text_box(2, 3, 48, 16, "ab\nc", font_zxpix_text, test.align);
        EXPECT_TRUE(fit.complete);
        EXPECT_EQ(fit.lines, 2);
        Canvas expected(60, 30);
        expected.renderer.draw_text(test.first_column, 3 + 5, "ab", font_zxpix_text);
        expected.renderer.draw_text(test.second_column, 3 + 5 + 8, "c", font_zxpix_text);
        EXPECT_EQ(boxed.lit_pixels(), expected.lit_pixels());
    }
}

TEST(TextBox, DrawsOnlyTheLinesThatFitAndDarkWhenAsked) {
    Canvas canvas(40, 30, 0xFF);
    // A height of 15 is one row short of two lines, so only one is drawn. The width of 40 holds ab
    // cd at 30 but not ab cd ef at 48. The 6 bytes used include the space at the wrap, so a caller
    // can go on from there with ef.
    const TextBoxFit fit = canvas.renderer.draw_text_box(0, 0, 40, 15, "ab cd ef gh",
                                                         font_zxpix_text, TextAlign::left, false);
    EXPECT_EQ(fit.lines, 1);
    EXPECT_EQ(fit.bytes, 6u);
    EXPECT_FALSE(fit.complete);
    Canvas expected(40, 30, 0xFF);
    expected.renderer.draw_text(0, 5, "ab cd", font_zxpix_text, false);
    EXPECT_EQ(canvas.lit_pixels(), expected.lit_pixels());
}

TEST(InvertRectangle, FlipsThePixelsInsideTheBufferAndTheClip) {
    Canvas canvas(12, 5);
    canvas.renderer.draw_filled_rectangle(0, 0, 6, 5, true);
    // Covers columns 4 to 8 of rows 1 to 3: columns 4 and 5 were lit and go dark, columns 6 to 8
    // light up.
    canvas.renderer.invert_rectangle(4, 1, 5, 3);
    EXPECT_EQ(canvas.picture(0, 0, 11, 4),
              "######......\n"
              "####..###...\n"
              "####..###...\n"
              "####..###...\n"
              "######......\n");
    canvas.renderer.set_clip_rect(8, 0, 100, 2);
    // Ends left of and above the buffer, since INT_MIN + INT_MAX is -1, so it changes nothing.
    canvas.renderer.invert_rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // The right edge, 7 + INT_MAX, does not fit in an int. Of rows -3 to 0 only row 0 is in the
    // buffer, and the clip starts at column 8, so columns 8 to 11 of row 0 flip and column 7 stays
    // dark.
    canvas.renderer.invert_rectangle(7, -3, INT_MAX, 4);
    EXPECT_EQ(canvas.picture(0, 0, 11, 4),
              "######..####\n"
              "####..###...\n"
              "####..###...\n"
              "####..###...\n"
              "######......\n");
    canvas.renderer.invert_rectangle(0, 0, 0, 5);
    canvas.renderer.invert_rectangle(0, 0, 5, -1);
    EXPECT_TRUE(canvas.guards_intact());
}

}  // namespace
