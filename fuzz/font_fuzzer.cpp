// libFuzzer target: a font file of any kind (BDF, PCF or a PNG sheet, gzip-compressed or not)
// read through read_font, the one entry point of font-import, then placed in the 6 x 8 cell as
// font-import places it, and encoded as a Font of any size and drawn. Built twice, as
// bdf_fuzzer and pcf_fuzzer, each with a corpus of its own kind.
//
// A refused file must come with a one-line reason and leave the font empty. A read font must
// hold at most 65536 glyphs, for Unicode code points, at most one each, with boxes within the
// readers' limit and exactly width * height pixels each; its kind must be the one its first
// bytes name.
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
#include "tools/font_files/glyph_placement.h"
#include "tools/font_files/limits.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "font_fuzzer: %s\n", what);
    std::abort();
}

bool one_line(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

void check_kind(std::string_view bytes, const std::string& kind) {
    std::string plain = kind;
    if (starts_with(kind, "gzip-compressed ")) {
        if (!starts_with(bytes, "\x1f\x8b")) {
            fail("a font called compressed that is not");
        }
        plain = kind.substr(16);
    } else if (starts_with(bytes, "STARTFONT")                    ? plain != "BDF"
               : starts_with(bytes, std::string_view("\1fcp", 4)) ? plain != "PCF"
               : starts_with(bytes, "\x89PNG") ? plain != "PNG sheet" && plain != "PNG font sheet"
                                               : true) {
        fail("a font read as a kind its first bytes do not name");
    }
}

void check_font(const font_files::BitmapFont& font) {
    using font_files::max_glyph_side;
    if (font.glyphs.size() > std::size_t(font_files::max_glyphs)) {
        fail("more glyphs than the limit");
    }
    if (font.ignored_glyphs < 0 || font.ignored_glyphs > font_files::max_glyphs) {
        fail("an ignored glyph count beyond the limit");
    }
    std::set<int> codes;
    for (const font_files::BitmapGlyph& glyph : font.glyphs) {
        if (glyph.code < 0 || glyph.code > font_files::last_code_point) {
            fail("a glyph kept for a code outside Unicode");
        }
        if (!codes.insert(glyph.code).second) {
            fail("two glyphs kept for one code");
        }
        if (glyph.width < 0 || glyph.height < 0 || glyph.width > max_glyph_side ||
            glyph.height > max_glyph_side) {
            fail("a glyph box beyond the limit");
        }
        if (glyph.pixels.size() != std::size_t(glyph.width) * std::size_t(glyph.height)) {
            fail("a glyph whose pixels do not fill its box");
        }
    }
}

void check_placement(const font_files::BitmapFont& font, bool crop) {
    font_files::PlacementOptions options;
    options.crop = crop;
    FontTable table{};
    font_files::PlacementReport report;
    std::string error;
    if (!font_files::place_glyphs(font, options, table, report, error)) {
        if (!one_line(error)) {
            fail("a placement refused without a one-line reason");
        }
        if (crop) {
            fail("a cropped placement refused");
        }
        return;
    }
    if (report.baseline_row < 0 || report.baseline_row > 7 || report.left_column < 0 ||
        report.left_column > 5) {
        fail("a placement outside the cell");
    }
    std::size_t in_cell = 0;
    for (const font_files::BitmapGlyph& glyph : font.glyphs) {
        in_cell += glyph.code >= font_files::first_code && glyph.code <= font_files::last_code;
    }
    if (report.missing_codes.size() + in_cell != 96) {
        fail("missing and present glyphs do not add up to 96");
    }
    for (const std::string& warning : font_files::placement_warnings(report)) {
        if (!one_line(warning)) {
            fail("a warning that is not one line");
        }
    }
}

// As font-import --format font: the glyphs of ASCII and Latin-1, encoded with the first as the
// fallback, then drawn; draw_text must move the pen exactly as text_width measures.
void check_encoding(const font_files::BitmapFont& font) {
    font_files::BitmapFont selected = font;
    selected.glyphs.clear();
    for (const font_files::BitmapGlyph& glyph : font.glyphs) {
        if ((glyph.code >= 32 && glyph.code <= 126) || (glyph.code >= 160 && glyph.code <= 255)) {
            selected.glyphs.push_back(glyph);
        }
    }
    if (selected.glyphs.empty()) {
        return;
    }
    font_files::EncodedFont encoded;
    std::string error;
    if (!font_files::encode_font(selected, selected.glyphs.front().code, encoded, error)) {
        if (!one_line(error)) {
            fail("an encoding refused without a one-line reason");
        }
        return;
    }
    const Font drawn = encoded.font();
    std::vector<std::uint8_t> bits(64 * 32 / 8);
    LowLevelRenderer renderer(bits.data(), 64, 32);
    const char* text = "Ag!o \xc3\xa4";
    if (renderer.draw_text(-5, 12, text, drawn) + 5 != text_width(drawn, text)) {
        fail("draw_text and text_width disagree");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    font_files::BitmapFont font;
    std::string kind;
    std::string error;
    if (!font_files::read_font(bytes, font, kind, error)) {
        if (!one_line(error)) {
            fail("a refusal without a one-line reason");
        }
        if (!font.glyphs.empty() || font.box_width != 0 || font.box_height != 0 ||
            font.ignored_glyphs != 0 || !font.copyright.empty()) {
            fail("a refused font left glyphs or a box behind");
        }
        return 0;
    }
    check_kind(bytes, kind);
    check_font(font);
    check_placement(font, false);
    check_placement(font, true);
    check_encoding(font);
    return 0;
}
