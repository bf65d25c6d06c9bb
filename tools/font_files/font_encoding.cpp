/*
 * Encodes a BitmapFont as compact, bit-packed tables and prints those tables as C++ source.
 * encode_font crops and validates the glyphs, sorts them by code, measures three pixel encodings,
 * then writes records and bitmaps side by side, so glyph i has the same index in the records, the
 * advances and the codes. Field widths are fixed from the largest values before the first record
 * is written, because each record has the same length. Kerning pairs and the fallback are then
 * stored as glyph indexes, which needs the sorted codes. The finished EncodedFont can be drawn
 * through font() or passed to encoded_font_source.
 */
#include "tools/font_files/font_encoding.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace font_files {

namespace {

// Bits appended most significant first, as the renderer reads them.
class BitWriter {
  public:
    // The vector must be empty at the start: bit_ counts from 0 and decides when a new byte is
    // opened, whatever the vector already holds.
    explicit BitWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    // Writes the low count bits of value and drops any higher ones; a count of 0 writes nothing,
    // which is how a field of width 0 takes no room. On an empty vector, put(5, 3) gives 0xA0, and
    // put(1, 6) after it fills that byte with zeros and opens a second one, 0x80.
    void put(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bit_ % 8 == 0) {
                bytes_.push_back(0);
            }
            if ((value >> i) & 1u) {
                bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (0x80u >> (bit_ % 8)));
            }
            ++bit_;
        }
    }
    std::uint64_t bits() const { return bit_; }

  private:
    std::vector<std::uint8_t>& bytes_;
    std::uint64_t bit_ = 0;
};

// The width needed to store values from 0 to largest: 0 gives 0 bits, 255 gives 8 and 256 gives 9.
// The test against 64 comes first because shifting a 64-bit value by 64 is undefined.
int bits_for(std::uint64_t largest) {
    int bits = 0;
    while (bits < 64 && (largest >> bits) != 0) {
        ++bits;
    }
    return bits;
}

// A glyph cut down to its lit pixels, in screen coordinates (y down) from the pen on the
// baseline.
struct TightGlyph {
    std::uint32_t code = 0;
    // left and top place the top left pixel of the box. top is negative above the baseline row and
    // 0 on it. A glyph with no lit pixel keeps zeros here, with only its code and advance set.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<bool> pixels;  // width * height, row by row
};

// Finds the first and last lit row and column, then copies the pixels between them. The bounds
// start inverted, so last_column stays -1 when nothing is lit and the blank glyph returns early.
// For a box 8 rows high with y_offset -2 whose first lit row is 1, top is -(-2 + 8 - 1 - 1) = -4.
TightGlyph tighten(const BitmapGlyph& glyph) {
    TightGlyph tight;
    tight.code = static_cast<std::uint32_t>(glyph.code);
    tight.advance = glyph.advance;
    int first_column = glyph.width;
    int last_column = -1;
    int first_row = glyph.height;
    int last_row = -1;
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            if (glyph.lit(column, row)) {
                first_column = std::min(first_column, column);
                last_column = std::max(last_column, column);
                first_row = std::min(first_row, row);
                last_row = std::max(last_row, row);
            }
        }
    }
    if (last_column < 0) {
        return tight;
    }
    tight.width = last_column - first_column + 1;
    tight.height = last_row - first_row + 1;
    tight.left = glyph.x_offset + first_column;
    // BDF row `row` from the top of the box stands (height - 1 - row) + y_offset rows above the
    // baseline; on screen that is the row y - that.
    tight.top = -(glyph.y_offset + glyph.height - 1 - first_row);
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            tight.pixels.push_back(glyph.lit(column, row));
        }
    }
    return tight;
}

// The runs of a glyph's pixels, dark first (possibly empty), alternating; the last is lit unless
// the box ends dark.
std::vector<int> pixel_runs(const std::vector<bool>& pixels) {
    // The leading 0 is the dark run that a glyph starting with a lit pixel leaves empty, so even
    // indexes are dark and odd ones lit. Pixels 0 0 1 1 1 0 become {2, 3, 1}. Runs go on across
    // row ends, since the pixels are one sequence.
    std::vector<int> runs{0};
    bool lit = false;
    for (const bool pixel : pixels) {
        if (pixel != lit) {
            runs.push_back(0);
            lit = pixel;
        }
        ++runs.back();
    }
    return runs;
}

// Writes the runs as (dark, lit) pairs of the given widths; returns the bits taken. A run longer
// than its field holds is continued by pairs with an empty run of the other kind.
std::uint64_t put_runs(const std::vector<int>& runs, int dark_bits, int lit_bits,
                       BitWriter* writer) {
    // Both widths must be at least 1: with 0 bits the maximum would be 0 and the loops below would
    // never shorten a run.
    const int dark_max = (1 << dark_bits) - 1;
    const int lit_max = (1 << lit_bits) - 1;
    std::uint64_t bits = 0;
    // Measuring and writing share this one path. With a null writer the bits are only counted, so
    // the size found for a pair of widths is the size later written with it.
    const auto put = [&](int value, int count) {
        bits += std::uint64_t(count);
        if (writer != nullptr) {
            writer->put(static_cast<std::uint32_t>(value), count);
        }
    };
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        int dark = runs[i];
        // With 3 dark bits the field holds up to 7, so a dark run of 10 is written as 7 dark, 0
        // lit, 3 dark. A run of exactly 7 needs no continuation.
        while (dark > dark_max) {
            put(dark_max, dark_bits);
            put(0, lit_bits);
            dark -= dark_max;
        }
        put(dark, dark_bits);
        // An odd number of runs means the box ends dark; the last pair then has no lit field.
        if (i + 1 == runs.size()) {
            break;
        }
        // The dark half of this pair is already written, so a long lit run continues the other way
        // round: lit_max, an empty dark run, then the rest.
        int lit = runs[i + 1];
        while (lit > lit_max) {
            put(lit_max, lit_bits);
            put(0, dark_bits);
            lit -= lit_max;
        }
        put(lit, lit_bits);
    }
    return bits;
}

// row must be at least 1, as the row before it is read. Callers test row > 0 first.
bool repeats_row_above(const TightGlyph& glyph, int row) {
    const auto at = [&](int r, int column) {
        return glyph.pixels[std::size_t(r * glyph.width + column)];
    };
    for (int column = 0; column < glyph.width; ++column) {
        if (at(row, column) != at(row - 1, column)) {
            return false;
        }
    }
    return true;
}

// Formats sixteen bytes to a line, each with its trailing comma, and ends the last line with a
// newline even when it is short. A cell takes five characters and the terminating zero.
std::string hex_array(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char cell[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) {
            text += "    ";
        }
        std::snprintf(cell, sizeof cell, "0x%02X,", bytes[i]);
        text += cell;
        text += (i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ";
    }
    return text;
}

}  // namespace

// The pointers are filled in on each call, so they match the vectors as they stand now. Adding to
// a vector afterwards can move its storage and leave an earlier Font pointing at the old one.
// Plain and repeated rows share paint_rows, while runs need paint_runs; encoded_font_source makes
// the same choice.
Font EncodedFont::font() const {
    Font font = header;
    font.bitmaps = bitmaps.data();
    font.records = records.data();
    font.advances = advances.data();
    font.ranges = ranges.data();
    font.kerning = kerning.empty() ? nullptr : kerning.data();
    font.painter = header.encoding == GlyphEncoding::runs ? renderer_detail::paint_runs
                                                          : renderer_detail::paint_rows;
    return font;
}

// codes is left out because it is not part of the Font or of the generated source. The sizes of
// FontRange and FontKerningPair are those of the machine running the tool.
std::size_t EncodedFont::flash_bytes() const {
    // The Font on a 32-bit machine: six pointers and 27 bytes of small fields, padded to a
    // multiple of 4 (as sizeof(Font) is on the Cortex-M4).
    constexpr std::size_t font_struct_bytes = 6 * 4 + 28;  // the painter among the pointers
    return bitmaps.size() + records.size() + advances.size() + ranges.size() * sizeof(FontRange) +
           kerning.size() * sizeof(FontKerningPair) + font_struct_bytes;
}

// Returns true only after the whole header is filled. On failure encoded may hold some of the
// tables, so it should be used only when the result is true.
bool encode_font(const BitmapFont& font, int fallback_code, EncodedFont& encoded,
                 std::string& error, EncodingChoice encoding) {
    encoded = EncodedFont{};
    if (font.glyphs.empty()) {
        error = "the font has no glyphs";
        return false;
    }
    std::vector<TightGlyph> glyphs;
    glyphs.reserve(font.glyphs.size());
    for (const BitmapGlyph& glyph : font.glyphs) {
        // Checked while the code is still signed, since tighten casts it to an unsigned value.
        if (glyph.code < 0 || glyph.code > 0x10FFFF) {
            error = "glyph code " + std::to_string(glyph.code) + " is not a Unicode code point";
            return false;
        }
        if (glyph.advance < 0 || glyph.advance > 255) {
            error = "glyph " + glyph_label(glyph.code) + " advances by " +
                    std::to_string(glyph.advance) + ", not from 0 to 255";
            return false;
        }
        glyphs.push_back(tighten(glyph));
        const TightGlyph& tight = glyphs.back();
        // The limit applies to the cropped box, so a glyph declared 300 pixels wide with only 20
        // columns between its outermost lit pixels passes.
        if (tight.width > 255 || tight.height > 255) {
            error = "glyph " + glyph_label(glyph.code) + " is larger than 255 x 255 pixels";
            return false;
        }
        if (tight.left < -32768 || tight.left > 32767 || tight.top < -32768 || tight.top > 32767) {
            error = "glyph " + glyph_label(glyph.code) + " lies too far from its origin";
            return false;
        }
    }
    // Glyph indexes are stored in 16 bits: 65536 glyphs have indexes 0 to 65535, and one more
    // would wrap.
    if (glyphs.size() > 0x10000) {
        error = "more than 65536 glyphs";
        return false;
    }
    // The duplicate test, the ranges and the binary search in index_of all depend on this order.
    // Equal codes become neighbours, so comparing each glyph with the one before it finds them.
    std::sort(glyphs.begin(), glyphs.end(),
              [](const TightGlyph& a, const TightGlyph& b) { return a.code < b.code; });
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        if (glyphs[i].code == glyphs[i - 1].code) {
            error = "two glyphs for " + glyph_label(static_cast<int>(glyphs[i].code));
            return false;
        }
    }

    // Ranges of consecutive code points.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Codes 32, 33, 34 and 65 give the ranges {32, 3, 0} and {65, 1, 3}: first code, count,
        // index of the first glyph. A longer unbroken stretch is split at 65535 codes to keep the
        // count from wrapping.
        if (i == 0 || glyphs[i].code != glyphs[i - 1].code + 1 ||
            encoded.ranges.back().count == 0xFFFF) {
            encoded.ranges.push_back(FontRange{glyphs[i].code, 0, static_cast<std::uint16_t>(i)});
        }
        ++encoded.ranges.back().count;
        encoded.codes.push_back(glyphs[i].code);
    }

    // The run fields: the widths that make the runs of all glyphs shortest.
    std::vector<std::vector<int>> runs;
    std::uint64_t row_bits = 0;
    std::uint64_t repeated_row_bits = 0;
    for (const TightGlyph& glyph : glyphs) {
        // Blank glyphs get an empty list rather than being skipped, so that runs[i] still belongs
        // to glyphs[i] when the bitmaps are written.
        runs.push_back(glyph.width > 0 ? pixel_runs(glyph.pixels) : std::vector<int>{});
        row_bits += std::uint64_t(glyph.width) * std::uint64_t(glyph.height);
        for (int row = 0; row < glyph.height; ++row) {
            // The first row is stored whole without a flag. Each later row costs one flag bit,
            // plus its pixels unless it repeats the row above. A box 8 wide and 3 high whose
            // second row repeats the first takes 8 + 1 + 9 = 18 bits instead of 24.
            repeated_row_bits +=
                (row > 0 ? 1 : 0) + (row > 0 && repeats_row_above(glyph, row) ? 0 : glyph.width);
        }
    }
    int dark_bits = 1;
    int lit_bits = 1;
    std::uint64_t run_bits = std::numeric_limits<std::uint64_t>::max();
    // Tries all 64 pairs of widths from 1 to 8 bits. Narrow fields make short runs cheap but split
    // long ones, so the best pair depends on the font. The strict comparison below keeps the first
    // pair found when several are equally short.
    for (int dark = 1; dark <= 8; ++dark) {
        for (int lit = 1; lit <= 8; ++lit) {
            std::uint64_t bits = 0;
            for (const std::vector<int>& glyph_runs : runs) {
                bits += glyph_runs.empty() ? 0 : put_runs(glyph_runs, dark, lit, nullptr);
            }
            if (bits < run_bits) {
                run_bits = bits;
                dark_bits = dark;
                lit_bits = lit;
            }
        }
    }
    encoded.row_bits = row_bits;
    encoded.repeated_row_bits = repeated_row_bits;
    encoded.run_bits = run_bits;
    GlyphEncoding chosen = GlyphEncoding::rows;
    if (encoding == EncodingChoice::repeated_rows) {
        chosen = GlyphEncoding::repeated_rows;
    } else if (encoding == EncodingChoice::runs) {
        chosen = GlyphEncoding::runs;
    } else if (encoding == EncodingChoice::smallest) {
        // Ties go to the faster encoding: rows, then repeated rows.
        const std::uint64_t least = std::min({row_bits, repeated_row_bits, run_bits});
        chosen = least == row_bits            ? GlyphEncoding::rows
                 : least == repeated_row_bits ? GlyphEncoding::repeated_rows
                                              : GlyphEncoding::runs;
    }
    const bool use_runs = chosen == GlyphEncoding::runs;
    // This must be the size of the encoding actually chosen, as the width of the offset field is
    // derived from it.
    const std::uint64_t total_bits = use_runs                                 ? run_bits
                                     : chosen == GlyphEncoding::repeated_rows ? repeated_row_bits
                                                                              : row_bits;

    // Field widths: the largest value of each field decides its width.
    int left_min = 0;
    int top_min = 0;
    int left_max = 0;
    int top_max = 0;
    int width_max = 0;
    int height_max = 0;
    bool first = true;
    for (const TightGlyph& glyph : glyphs) {
        // Blank glyphs are left out because their left and top of 0 are placeholders and could
        // widen the range. With lefts from 1 to 4 the stored differences are 0 to 3 and take 2
        // bits; counting a placeholder 0 would make it 3 bits.
        if (glyph.width > 0) {
            left_min = first ? glyph.left : std::min(left_min, glyph.left);
            top_min = first ? glyph.top : std::min(top_min, glyph.top);
            left_max = first ? glyph.left : std::max(left_max, glyph.left);
            top_max = first ? glyph.top : std::max(top_max, glyph.top);
            first = false;
        }
        width_max = std::max(width_max, glyph.width);
        height_max = std::max(height_max, glyph.height);
    }
    // Offsets are bit positions written through a 32-bit value, so the total has to fit in 32
    // bits.
    if (total_bits > std::numeric_limits<std::uint32_t>::max()) {
        error = "the glyphs hold more pixels than a Font can address";
        return false;
    }
    Font& header = encoded.header;
    header.encoding = chosen;
    header.dark_bits = static_cast<std::uint8_t>(use_runs ? dark_bits : 0);
    header.lit_bits = static_cast<std::uint8_t>(use_runs ? lit_bits : 0);
    // The width is taken from the total and not from the last glyph's start, because a blank glyph
    // at the end has an offset equal to the total.
    header.fields.offset = static_cast<std::uint8_t>(bits_for(total_bits));
    header.fields.width = static_cast<std::uint8_t>(bits_for(std::uint64_t(width_max)));
    header.fields.height = static_cast<std::uint8_t>(bits_for(std::uint64_t(height_max)));
    header.fields.left = static_cast<std::uint8_t>(bits_for(std::uint64_t(left_max - left_min)));
    header.fields.top = static_cast<std::uint8_t>(bits_for(std::uint64_t(top_max - top_min)));
    header.record_bits =
        static_cast<std::uint8_t>(header.fields.offset + header.fields.width +
                                  header.fields.height + header.fields.left + header.fields.top);
    header.left_min = static_cast<std::int16_t>(left_min);
    header.top_min = static_cast<std::int16_t>(top_min);

    BitWriter records(encoded.records);
    BitWriter bitmaps(encoded.bitmaps);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const TightGlyph& glyph = glyphs[i];
        const bool empty = glyph.width == 0;
        // The offset is taken before this glyph's pixels are written, so it is the bit where they
        // begin. Glyphs follow each other without padding to a byte. The order of the five puts is
        // the layout of a record, and their widths add up to record_bits.
        records.put(static_cast<std::uint32_t>(bitmaps.bits()), header.fields.offset);
        records.put(static_cast<std::uint32_t>(glyph.width), header.fields.width);
        records.put(static_cast<std::uint32_t>(glyph.height), header.fields.height);
        // A blank glyph stores 0, since subtracting left_min or top_min from its placeholder could
        // give a negative number.
        records.put(empty ? 0u : static_cast<std::uint32_t>(glyph.left - left_min),
                    header.fields.left);
        records.put(empty ? 0u : static_cast<std::uint32_t>(glyph.top - top_min),
                    header.fields.top);
        if (use_runs) {
            if (!empty) {
                put_runs(runs[i], dark_bits, lit_bits, &bitmaps);
            }
        } else {
            for (int row = 0; row < glyph.height; ++row) {
                if (chosen == GlyphEncoding::repeated_rows && row > 0) {
                    const bool repeated = repeats_row_above(glyph, row);
                    // The flag comes before the row: 1 means the row above is used again and no
                    // pixels follow, 0 means they do. These bits have to agree with the count in
                    // repeated_row_bits.
                    bitmaps.put(repeated ? 1u : 0u, 1);
                    if (repeated) {
                        continue;
                    }
                }
                for (int column = 0; column < glyph.width; ++column) {
                    bitmaps.put(glyph.pixels[std::size_t(row * glyph.width + column)] ? 1u : 0u, 1);
                }
            }
        }
        encoded.advances.push_back(static_cast<std::uint8_t>(glyph.advance));
    }
    // Room for the renderer's 32-bit reads from the last byte on.
    for (int i = 0; i < 3; ++i) {
        // Appended directly to the vectors, so this has to stay after the last put: a writer in
        // the middle of a byte would set its next bits in the padding.
        encoded.bitmaps.push_back(0);
        encoded.records.push_back(0);
    }

    // Finds a glyph index by binary search in the sorted codes. A negative code would turn into a
    // large unsigned one, so it is rejected before the match is accepted.
    const auto index_of = [&](int code, std::uint32_t& index) {
        const auto found = std::lower_bound(encoded.codes.begin(), encoded.codes.end(),
                                            static_cast<std::uint32_t>(code));
        if (code < 0 || found == encoded.codes.end() ||
            *found != static_cast<std::uint32_t>(code)) {
            return false;
        }
        index = static_cast<std::uint32_t>(found - encoded.codes.begin());
        return true;
    };
    std::uint32_t fallback_glyph = 0;
    if (!index_of(fallback_code, fallback_glyph)) {
        error = "the fallback " + glyph_label(fallback_code) + " is not in the font";
        return false;
    }
    header.fallback_glyph = static_cast<std::uint16_t>(fallback_glyph);
    for (const KerningPair& pair : font.kerning) {
        std::uint32_t left = 0;
        std::uint32_t right = 0;
        // Pairs that adjust nothing or name a glyph the font lacks are dropped without an error,
        // before the limits are checked.
        if (pair.adjust == 0 || !index_of(pair.left, left) || !index_of(pair.right, right)) {
            continue;
        }
        // The count is stored in 16 bits, so a pair that would follow the 65535th is an error.
        if (pair.adjust < -32768 || pair.adjust > 32767 || encoded.kerning.size() == 0xFFFF) {
            error = "a kerning pair beyond the Font's fields";
            return false;
        }
        encoded.kerning.push_back(FontKerningPair{static_cast<std::uint16_t>(left),
                                                  static_cast<std::uint16_t>(right),
                                                  static_cast<std::int16_t>(pair.adjust)});
    }
    // Sorted by left glyph, then right, whatever order the input had.
    std::sort(encoded.kerning.begin(), encoded.kerning.end(),
              [](const FontKerningPair& a, const FontKerningPair& b) {
                  return a.left != b.left ? a.left < b.left : a.right < b.right;
              });

    int ascent = font.ascent;
    int descent = font.descent;
    // Both maxima start from 0, so neither result is negative. A glyph with top -6 and height 9
    // gives an ascent of 7, as the baseline row counts towards it, and a descent of 2.
    if (ascent == 0 && descent == 0) {
        for (const TightGlyph& glyph : glyphs) {
            if (glyph.width > 0) {
                ascent = std::max(ascent, -glyph.top + 1);
                descent = std::max(descent, glyph.top + glyph.height - 1);
            }
        }
    }
    if (ascent < -32768 || ascent > 32767 || descent < -32768 || descent > 32767) {
        error = "an ascent or descent beyond the Font's fields";
        return false;
    }
    if (encoded.ranges.size() > 0xFFFF) {
        error = "more than 65535 ranges of code points";
        return false;
    }
    header.range_count = static_cast<std::uint16_t>(encoded.ranges.size());
    header.kerning_count = static_cast<std::uint16_t>(encoded.kerning.size());
    header.ascent = static_cast<std::int16_t>(ascent);
    header.descent = static_cast<std::int16_t>(descent);
    header.line_height = static_cast<std::int16_t>(ascent + descent);
    error.clear();
    return true;
}

// Prints the tables first and the Font that points to them last. name must not be empty, because
// its last character is read to build the prefix.
std::string encoded_font_source(const EncodedFont& encoded, const std::string& name,
                                const std::vector<std::string>& description) {
    const Font& h = encoded.header;
    // The tables' names are built on the font's, and never hold a double underscore (font_x_).
    const std::string prefix = name.back() == '_' ? name : name + "_";
    std::string source;
    for (const std::string& line : description) {
        source += "// " + line + "\n";
    }
    source += "#include <cstdint>\n\n#include \"renderer/font.h\"\n\n";
    // A constexpr object at namespace scope has internal linkage by default; this earlier extern
    // declaration lets other sources link to the font. The tables stay in the unnamed namespace.
    source += "extern const Font " + name + ";\n\nnamespace {\n\n";
    source += "constexpr std::uint8_t " + prefix + "bitmaps[] = {\n" + hex_array(encoded.bitmaps) +
              "};\n\n";
    source += "constexpr std::uint8_t " + prefix + "records[] = {\n" + hex_array(encoded.records) +
              "};\n\n";
    source += "constexpr std::uint8_t " + prefix + "advances[] = {\n" +
              hex_array(encoded.advances) + "};\n\n";
    source += "constexpr FontRange " + prefix + "ranges[] = {\n";
    for (const FontRange& range : encoded.ranges) {
        source += "    {" + std::to_string(range.first) + ", " + std::to_string(range.count) +
                  ", " + std::to_string(range.glyph) + "},\n";
    }
    source += "};\n\n";
    // C++ has no arrays of length zero, so without pairs the table is left out and the Font gets
    // nullptr in its place.
    if (!encoded.kerning.empty()) {
        source += "constexpr FontKerningPair " + prefix + "kerning[] = {\n";
        for (const FontKerningPair& pair : encoded.kerning) {
            source += "    {" + std::to_string(pair.left) + ", " + std::to_string(pair.right) +
                      ", " + std::to_string(pair.adjust) + "},\n";
        }
        source += "};\n\n";
    }
    source += "}  // namespace\n\n";
    // The initialiser is positional: the values from here on must come in the order of Font's
    // members, so a change to that struct has to be repeated here. The comments after the numbers
    // are only for readers.
    source += "constexpr Font " + name + " = {\n";
    for (const char* table : {"bitmaps", "records", "advances", "ranges"}) {
        source += "    " + prefix + table + ",\n";
    }
    source +=
        "    " + (encoded.kerning.empty() ? std::string("nullptr") : prefix + "kerning") + ",\n";
    source += std::string("    renderer_detail::") +
              (h.encoding == GlyphEncoding::runs ? "paint_runs" : "paint_rows") + ",\n";
    const auto number = [&](long value, const char* comment) {
        source += "    " + std::to_string(value) + ",  // " + comment + "\n";
    };
    number(h.range_count, "ranges");
    number(h.kerning_count, "kerning pairs");
    number(h.fallback_glyph, "fallback glyph");
    number(h.ascent, "ascent");
    number(h.descent, "descent");
    number(h.line_height, "line height");
    number(h.left_min, "least left");
    number(h.top_min, "least top");
    source += "    {" + std::to_string(h.fields.offset) + ", " + std::to_string(h.fields.width) +
              ", " + std::to_string(h.fields.height) + ", " + std::to_string(h.fields.left) + ", " +
              std::to_string(h.fields.top) + "},  // record fields\n";
    number(h.record_bits, "record bits");
    source += std::string("    GlyphEncoding::") +
              (h.encoding == GlyphEncoding::runs            ? "runs"
               : h.encoding == GlyphEncoding::repeated_rows ? "repeated_rows"
                                                            : "rows") +
              ",\n";
    number(h.dark_bits, "bits of a dark run");
    number(h.lit_bits, "bits of a lit run");
    source += "};\n";
    return source;
}

}  // namespace font_files
