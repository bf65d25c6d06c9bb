/*
 * Rasterises a TrueType or OpenType font at one pixel size into a one-bit BitmapFont with the help
 * of FreeType. read opens the face, selects its Unicode map and size, and passes each requested
 * code that has a glyph to Renderer, which appends the result to the font. It notes which codes
 * led to which glyph index, because kerning pairs are found by index and have to be turned back
 * into codes. Limits on glyph side, glyph count and total pixels are applied along the way, and a
 * failure at any point leaves the caller an empty font.
 */
#include "tools/font_files/outline_reader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "tools/font_files/limits.h"

namespace font_files {

namespace {

// substr shortens the count to what is there, so input shorter than the prefix compares unequal.
bool starts_with(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

std::string freetype_failure(const char* what, FT_Error code) {
    return std::string(what) + " (FreeType error " + std::to_string(int(code)) + ")";
}

struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The font's copyright notice (name 0), in English where it is given in several languages,
// kept to printable ASCII.
std::string copyright_notice(FT_Face face) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    std::string best;
    int best_rank = 0;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_COPYRIGHT) {
            continue;
        }
        // Windows' names are UTF-16 with the high byte first; Macintosh's are single bytes.
        const bool wide = name.platform_id == TT_PLATFORM_MICROSOFT ||
                          name.platform_id == TT_PLATFORM_APPLE_UNICODE;
        // Windows US English ranks first, then Macintosh English, then anything else. Among names
        // of equal rank the first one stays.
        const int rank = name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == 0x409 ? 3
                         : name.platform_id == TT_PLATFORM_MACINTOSH && name.language_id == 0   ? 2
                                                                                                : 1;
        if (rank <= best_rank) {
            continue;
        }
        std::string text;
        for (FT_UInt at = wide ? 1 : 0; at < name.string_len; at += wide ? 2 : 1) {
            const unsigned char c = name.string[at];
            const bool high_zero = !wide || name.string[at - 1] == 0;
            text += high_zero && c >= 32 && c < 127 ? char(c) : ' ';
        }
        best = text;
        best_rank = rank;
    }
    return best;
}

// The caller checks that at + 1 lies within bytes.
std::uint16_t big_endian_u16(const std::vector<FT_Byte>& bytes, std::size_t at) {
    return std::uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

// The glyph pairs of the kern table's horizontal format 0 subtables (the only format
// FT_Get_Kerning reads from a TrueType kern table of version 0).
std::vector<std::pair<FT_UInt, FT_UInt>> kern_table_pairs(FT_Face face) {
    std::vector<std::pair<FT_UInt, FT_UInt>> pairs;
    FT_ULong length = 0;
    // With no buffer and a length of 0, this call just reports the table's size. Version and
    // subtable count take 4 bytes, so anything shorter cannot be read.
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) != 0 || length < 4 ||
        length > max_outline_file_bytes) {
        return pairs;
    }
    std::vector<FT_Byte> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, table.data(), &length) != 0 ||
        big_endian_u16(table, 0) != 0) {
        return pairs;
    }
    const int subtables = big_endian_u16(table, 2);
    std::size_t at = 4;
    // A subtable opens with 6 bytes: version, length and coverage, 16 bits each.
    for (int i = 0; i < subtables && at + 6 <= table.size(); ++i) {
        const std::size_t subtable_length = big_endian_u16(table, at + 2);
        const std::uint16_t coverage = big_endian_u16(table, at + 4);
        // A length below the header's own size is damage; a length of 0 would leave at on the same
        // subtable.
        if (subtable_length < 6) {
            break;
        }
        // The high byte of coverage is the format and its lowest bit marks horizontal kerning:
        // 0x0001 is taken, 0x0201 is not. The pairs start 14 bytes in, after four more 16-bit
        // fields, the first of which is their count.
        if ((coverage >> 8) == 0 && (coverage & 1u) != 0 && at + 14 <= table.size()) {
            const std::size_t count = big_endian_u16(table, at + 6);
            for (std::size_t pair = 0; pair < count; ++pair) {
                const std::size_t entry = at + 14 + pair * 6;
                // Bounded by the end of the table and not by subtable_length, whose 16 bits cannot
                // express a subtable of more than 10920 pairs (14 + 6 * 10920 = 65534).
                if (entry + 6 > table.size()) {
                    break;
                }
                // An entry is left index, right index and value. The value is skipped, as
                // FT_Get_Kerning later supplies it scaled to the pixel size.
                pairs.emplace_back(big_endian_u16(table, entry), big_endian_u16(table, entry + 2));
            }
        }
        at += subtable_length;
    }
    return pairs;
}

// Holds a face and references to the caller's font and error, and owns none of them, so it must
// not outlive them.
class Renderer {
  public:
    Renderer(FT_Face face, BitmapFont& font, std::string& error)
        : face_(face), font_(font), error_(error) {}

    // Renders one glyph and appends it to the font. The face has a single glyph slot that the next
    // load overwrites, so the pixels are copied out before returning. On failure nothing is
    // appended and error_ is set.
    bool render(int code, FT_UInt index) {
        FT_Error status = FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO);
        if (status == 0) {
            status = FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_MONO);
        }
        if (status != 0) {
            return fail(freetype_failure(("cannot render " + glyph_label(code)).c_str(), status));
        }
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Checked before the pixel array is sized from these numbers.
        if (bitmap.width > unsigned(max_glyph_side) || bitmap.rows > unsigned(max_glyph_side)) {
            return fail(glyph_label(code) + " renders to " + std::to_string(bitmap.width) + " x " +
                        std::to_string(bitmap.rows) + " pixels, more than " +
                        std::to_string(max_glyph_side) + " a side");
        }
        constexpr long far = 1 << 12;
        // Offsets are in whole pixels but the advance is in 64ths of a pixel, hence its limit is
        // multiplied by 64.
        if (slot->bitmap_left < -far || slot->bitmap_left > far || slot->bitmap_top < -far ||
            slot->bitmap_top > far || slot->advance.x < -far * 64 || slot->advance.x > far * 64) {
            return fail(glyph_label(code) + " is placed too far from its origin");
        }
        BitmapGlyph glyph;
        glyph.code = code;
        glyph.width = int(bitmap.width);
        glyph.height = int(bitmap.rows);
        glyph.x_offset = slot->bitmap_left;
        // bitmap_top is the height of the bitmap's upper edge above the baseline. With a top of 7
        // and 9 rows the offset is -2: two rows lie below the baseline.
        glyph.y_offset = slot->bitmap_top - glyph.height;
        // Rounds 64ths to the nearest pixel: 415 gives 447 >> 6 = 6, 416 gives 448 >> 6 = 7.
        glyph.advance = int((slot->advance.x + 32) >> 6);
        glyph.pixels.assign(std::size_t(glyph.width) * std::size_t(glyph.height), false);
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        // A glyph without pixels, such as a space, passes whatever its mode, because there is
        // nothing to decode.
        if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && glyph.pixels.size() > 0) {
            return fail(glyph_label(code) + " renders in a pixel mode other than one bit");
        }
        const long pitch = bitmap.pitch;
        for (int row = 0; row < glyph.height; ++row) {
            // A negative pitch stores the rows from the bottom up.
            const unsigned char* line =
                bitmap.buffer + (pitch >= 0 ? row * pitch : (glyph.height - 1 - row) * -pitch);
            for (int column = 0; column < glyph.width; ++column) {
                // One-bit rows hold 8 pixels to a byte with the leftmost in the highest bit, so
                // column 9 is bit 6 of byte 1. Grey rows hold a byte per pixel and are cut at half
                // intensity.
                const bool lit =
                    mono ? (line[column / 8] >> (7 - column % 8)) & 1u : line[column] >= 128;
                glyph.pixels[std::size_t(row * glyph.width + column)] = lit;
            }
        }
        font_.glyphs.push_back(std::move(glyph));
        return true;
    }

  private:
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

    FT_Face face_;
    BitmapFont& font_;
    std::string& error_;
};

// May leave a partly filled font when it fails; read_outline_font clears it.
bool read(std::string_view bytes, const OutlineOptions& options, BitmapFont& font,
          std::string& error) {
    if (bytes.size() > max_outline_file_bytes) {
        error = "larger than the TrueType and OpenType limit of " +
                std::to_string(max_outline_file_bytes) + " bytes";
        return false;
    }
    if (options.pixel_size < min_pixel_size || options.pixel_size > max_pixel_size) {
        error = "a TrueType or OpenType font needs --size from " + std::to_string(min_pixel_size) +
                " to " + std::to_string(max_pixel_size) + " pixels";
        return false;
    }
    FT_Library raw_library = nullptr;
    if (FT_Error status = FT_Init_FreeType(&raw_library); status != 0) {
        error = freetype_failure("cannot start FreeType", status);
        return false;
    }
    // Declared before the face's owner so that it is destroyed after it: a face has to be released
    // while its library still exists.
    const std::unique_ptr<FT_LibraryRec_, LibraryDone> library(raw_library);
    FT_Face raw_face = nullptr;
    // FreeType reads from the given memory without copying it, so bytes must stay valid as long as
    // the face does. Index 0 selects the first font of a collection.
    if (FT_Error status =
            FT_New_Memory_Face(raw_library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               FT_Long(bytes.size()), 0, &raw_face);
        status != 0) {
        error = freetype_failure("not a font FreeType can read", status);
        return false;
    }
    const std::unique_ptr<FT_FaceRec_, FaceDone> face(raw_face);
    if (FT_Select_Charmap(raw_face, FT_ENCODING_UNICODE) != 0) {
        error = "the font has no Unicode character map";
        return false;
    }
    // A width of 0 means the same as the height.
    if (FT_Error status = FT_Set_Pixel_Sizes(raw_face, 0, FT_UInt(options.pixel_size));
        status != 0) {
        error = freetype_failure(
            ("cannot size the font to " + std::to_string(options.pixel_size) + " pixels").c_str(),
            status);
        return false;
    }
    font.encoding = "ISO10646-1";
    font.copyright = copyright_notice(raw_face);
    const FT_Size_Metrics& metrics = raw_face->size->metrics;
    constexpr long far = 1 << 12;
    // Both values round up to whole pixels, so 450 / 64 becomes 8. FreeType's descender is
    // negative below the baseline and is negated first: -100 gives 163 / 64 = 2. The clamp matches
    // the range that read_font_sheet_png accepts.
    font.ascent = int(std::clamp<long>((metrics.ascender + 63) / 64, -far, far));
    font.descent = int(std::clamp<long>((-metrics.descender + 63) / 64, -far, far));

    Renderer renderer(raw_face, font, error);
    // Several codes can share one glyph, so each index leads to a list.
    std::map<FT_UInt, std::vector<int>> codes_of_glyph;
    long long pixels = 0;
    for (const CodeRange& range : options.codes) {
        for (int code = range.first; code <= range.last; ++code) {
            const FT_UInt index = FT_Get_Char_Index(raw_face, FT_ULong(code));
            // Index 0 means that the font has no glyph for the code; that is a gap, not an error.
            if (index == 0) {
                continue;
            }
            if (font.glyphs.size() >= std::size_t(max_glyphs)) {
                error = "more than " + std::to_string(max_glyphs) + " glyphs in the range";
                return false;
            }
            if (!renderer.render(code, index)) {
                return false;
            }
            // Widened before multiplying, and added up after each glyph, so a large range stops
            // soon after passing the limit.
            pixels += (long long)font.glyphs.back().width * font.glyphs.back().height;
            if (pixels > max_font_pixels) {
                error = "glyphs of more than " + std::to_string(max_font_pixels) + " pixels in all";
                return false;
            }
            codes_of_glyph[index].push_back(code);
        }
    }
    set_font_box(font);

    if (options.kerning && FT_HAS_KERNING(raw_face)) {
        std::set<std::pair<int, int>> seen;
        for (const auto& [left_index, right_index] : kern_table_pairs(raw_face)) {
            const auto left = codes_of_glyph.find(left_index);
            const auto right = codes_of_glyph.find(right_index);
            // A pair matters only if both of its glyphs were rendered for some requested code.
            if (left == codes_of_glyph.end() || right == codes_of_glyph.end()) {
                continue;
            }
            FT_Vector kerning{};
            if (FT_Get_Kerning(raw_face, left_index, right_index, FT_KERNING_DEFAULT, &kerning) !=
                    0 ||
                kerning.x == 0) {
                continue;
            }
            const int adjust = int(std::clamp<long>((kerning.x + 32) >> 6, -far, far));
            // An adjustment that rounds to no pixels would be a pair without effect.
            if (adjust == 0) {
                continue;
            }
            for (const int left_code : left->second) {
                for (const int right_code : right->second) {
                    // One pair of glyphs yields a pair for each combination of their codes. If the
                    // table lists a pair again, the first one stands.
                    if (seen.insert({left_code, right_code}).second) {
                        font.kerning.push_back({left_code, right_code, adjust});
                    }
                }
            }
        }
        std::sort(font.kerning.begin(), font.kerning.end(),
                  [](const KerningPair& a, const KerningPair& b) {
                      return a.left != b.left ? a.left < b.left : a.right < b.right;
                  });
    }
    return true;
}

}  // namespace

// The first signature contains zero bytes, so its length is given explicitly; as a plain literal
// it would end at once and match any input.
bool is_outline_font(std::string_view bytes) {
    return starts_with(bytes, std::string_view("\0\1\0\0", 4)) || starts_with(bytes, "OTTO") ||
           starts_with(bytes, "true") || starts_with(bytes, "ttcf");
}

// Gives all or nothing: error is cleared first, and whatever read had filled in before a failure
// is thrown away.
bool read_outline_font(std::string_view bytes, const OutlineOptions& options, BitmapFont& font,
                       std::string& error) {
    font = BitmapFont{};
    error.clear();
    if (!read(bytes, options, font, error)) {
        font = BitmapFont{};
        return false;
    }
    return true;
}

}  // namespace font_files
