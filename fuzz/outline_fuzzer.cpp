// libFuzzer target: a TrueType or OpenType file read through read_font, so through FreeType,
// at a pixel size taken from the input's last byte (4 to 67), for ASCII, Latin-1 and the euro
// sign; then encoded as font-import --format font does it, and drawn.
//
// A refused file must come with a one-line reason and leave the font empty. A read font must
// hold glyphs only for code points of the range, at most one each, with boxes within the
// readers' limit and exactly width * height pixels each, and kerning pairs between its own
// glyphs, sorted, at most one for each pair.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "renderer/font.h"
#include "renderer/low_level_renderer.h"
#include "tools/font_files/font_encoding.h"
#include "tools/font_files/font_input.h"
#include "tools/font_files/limits.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "outline_fuzzer: %s\n", what);
    std::abort();
}

bool one_line(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos;
}

void check_font(const font_files::BitmapFont& font, const font_files::CodeRanges& codes) {
    std::set<int> seen;
    for (const font_files::BitmapGlyph& glyph : font.glyphs) {
        if (!font_files::contains(codes, glyph.code)) {
            fail("a glyph for a code point outside the range");
        }
        if (!seen.insert(glyph.code).second) {
            fail("two glyphs for one code point");
        }
        if (glyph.width < 0 || glyph.height < 0 || glyph.width > font_files::max_glyph_side ||
            glyph.height > font_files::max_glyph_side) {
            fail("a glyph box beyond the limit");
        }
        if (glyph.pixels.size() != std::size_t(glyph.width) * std::size_t(glyph.height)) {
            fail("a glyph whose pixels do not fill its box");
        }
    }
    for (std::size_t i = 0; i < font.kerning.size(); ++i) {
        const font_files::KerningPair& pair = font.kerning[i];
        if (seen.count(pair.left) == 0 || seen.count(pair.right) == 0) {
            fail("a kerning pair for a glyph the font does not hold");
        }
        if (pair.adjust == 0) {
            fail("a kerning pair that moves nothing");
        }
        if (i > 0) {
            const font_files::KerningPair& before = font.kerning[i - 1];
            if (before.left > pair.left ||
                (before.left == pair.left && before.right >= pair.right)) {
                fail("kerning pairs out of order or twice");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    font_files::ReadOptions options;
    options.pixel_size = size == 0 ? 16 : 4 + data[size - 1] % 64;
    options.codes = {{32, 126}, {160, 255}, {0x20ac, 0x20ac}};
    font_files::BitmapFont font;
    std::string kind;
    std::string error;
    if (!font_files::read_font(bytes, options, font, kind, error)) {
        if (!one_line(error)) {
            fail("a refusal without a one-line reason");
        }
        if (!font.glyphs.empty() || !font.kerning.empty() || !font.copyright.empty()) {
            fail("a refused font left glyphs behind");
        }
        return 0;
    }
    check_font(font, options.codes);
    if (font.glyphs.empty()) {
        return 0;
    }
    font_files::EncodedFont encoded;
    if (!font_files::encode_font(font, font.glyphs.front().code, encoded, error)) {
        if (!one_line(error)) {
            fail("an encoding refused without a one-line reason");
        }
        return 0;
    }
    const Font drawn = encoded.font();
    std::vector<std::uint8_t> bits(64 * 32 / 8);
    LowLevelRenderer renderer(bits.data(), 64, 32);
    const char* text = "Hg 21.5\xc2\xb0 \xe2\x82\xac";
    const int pen = renderer.draw_text(3, 20, text, drawn);
    if (pen - 3 != text_width(drawn, text)) {
        fail("draw_text and text_width disagree");
    }
    return 0;
}
