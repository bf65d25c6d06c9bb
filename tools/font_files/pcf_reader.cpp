/*
 * Decodes a PCF font held in memory into a BitmapFont, refusing it at the first inconsistency. The
 * table of contents gives each table's place, and a Table then reads integers in its own byte
 * order, within bounds its user has tested. Metrics come first, since they supply the boxes the
 * bitmaps are cut by and the fallback for ascent and descent. The encodings table drives the
 * output: a glyph is produced for each code that maps to one, not for each stored bitmap. The
 * steps write straight into the caller's font, which is cleared again on failure.
 */
#include "tools/font_files/pcf_reader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "emulator/pictures/byte_reader.h"
#include "tools/font_files/limits.h"

namespace font_files {

namespace {

// Table types, and the bits of a table's format word.
constexpr std::uint32_t properties_table = 1u << 0;
constexpr std::uint32_t metrics_table = 1u << 2;
constexpr std::uint32_t bitmaps_table = 1u << 3;
constexpr std::uint32_t encodings_table = 1u << 5;
constexpr std::uint32_t compressed_metrics = 0x100;
// Clears the low eight bits, which hold padding, byte order, bit order and scan unit, so that the
// kind can be compared whatever the layout: 0x10e becomes 0x100, compressed metrics.
constexpr std::uint32_t format_kind_mask = 0xffffff00u;
constexpr std::uint32_t most_significant_byte_first = 1u << 2;
constexpr std::uint32_t most_significant_bit_first = 1u << 3;
constexpr int max_tables = 64;

// One glyph's measurements in pixels, relative to its origin on the baseline. The right edge is
// exclusive, so left 1, right 6, ascent 7 and descent 2 make a box of 5 x 9. Single values may be
// negative; width() and height() may not, which read_metrics enforces.
struct Metrics {
    int left = 0;  // left side bearing: the box's left column
    int right = 0;
    int ascent = 0;
    int descent = 0;
    int advance = 0;  // the character width: the pen's movement
    int width() const { return right - left; }
    int height() const { return ascent + descent; }
};

// One table: its bytes and format word; integers inside it use the table's byte order.
class Table {
  public:
    Table() = default;
    Table(std::string_view bytes, std::uint32_t format) : bytes_(bytes), format_(format) {}

    std::uint32_t format() const { return format_; }
    std::size_t size() const { return bytes_.size(); }
    // Must hold before the readers below are called, as they do no checking themselves. Comparing
    // count with what remains avoids a sum that could wrap: in a table of 10 bytes, has(8, 4)
    // fails because 4 exceeds 2.
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::uint8_t byte(std::size_t offset) const { return std::uint8_t(bytes_[offset]); }
    std::uint32_t u32(std::size_t offset) const { return unsigned_value(offset, 4); }
    std::uint16_t u16(std::size_t offset) const {
        return static_cast<std::uint16_t>(unsigned_value(offset, 2));
    }
    std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
    std::int16_t i16(std::size_t offset) const { return static_cast<std::int16_t>(u16(offset)); }
    std::string_view bytes() const { return bytes_; }

  private:
    std::uint32_t unsigned_value(std::size_t offset, int count) const {
        return emulator::read_unsigned(
            reinterpret_cast<const std::uint8_t*>(bytes_.data()) + offset, count,
            (format_ & most_significant_byte_first) ? emulator::ByteOrder::big_endian
                                                    : emulator::ByteOrder::little_endian);
    }

    std::string_view bytes_;
    std::uint32_t format_ = 0;
};

std::uint32_t little_endian_u32(std::string_view bytes, std::size_t offset) {
    return emulator::little_endian_u32(reinterpret_cast<const std::uint8_t*>(bytes.data()) +
                                       offset);
}

// Borrows the file's bytes and refers to the caller's font and error, so all three must outlive
// it. A step that returns false has set error_ first.
class Reader {
  public:
    Reader(std::string_view bytes, BitmapFont& font, std::string& error)
        : bytes_(bytes), font_(font), error_(error) {}

    bool read() {
        // The length test comes first, as it covers both the signature and the table count at
        // offset 4 that find_table reads. The octal escape ends at the f, so the signature is byte
        // 1 and then the letters fcp.
        if (bytes_.size() < 8 || bytes_.substr(0, 4) != std::string_view("\1fcp", 4)) {
            return fail("not a PCF font: no PCF signature");
        }
        Table properties;
        Table metrics_bytes;
        Table bitmaps;
        Table encodings;
        if (!find_table(properties_table, properties, false) ||
            !find_table(metrics_table, metrics_bytes, true) ||
            !find_table(bitmaps_table, bitmaps, true) ||
            !find_table(encodings_table, encodings, true)) {
            return false;
        }
        std::vector<Metrics> metrics;
        // The order matters: read_metrics sets the font box that read_properties falls back on,
        // and fills the vector that read_glyphs indexes.
        return read_metrics(metrics_bytes, metrics) && read_properties(properties) &&
               read_glyphs(metrics, bitmaps, encodings);
    }

  private:
    // Finds the table of that type in the table of contents; every table starts with its
    // format word, always least significant byte first.
    bool find_table(std::uint32_t type, Table& table, bool required) {
        const std::uint32_t count = little_endian_u32(bytes_, 4);
        if (count > max_tables) {
            return fail("PCF: " + std::to_string(count) + " tables, more than " +
                        std::to_string(max_tables));
        }
        // Eight bytes of signature and count, then 16 per entry: type, format, size and offset.
        // With count at most 64 the sum is at most 1032 and cannot overflow.
        if (8 + std::size_t(count) * 16 > bytes_.size()) {
            return fail("truncated PCF: the table of contents ends early");
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t entry = 8 + std::size_t(i) * 16;
            if (little_endian_u32(bytes_, entry) != type) {
                continue;
            }
            const std::size_t size = little_endian_u32(bytes_, entry + 8);
            const std::size_t offset = little_endian_u32(bytes_, entry + 12);
            // Four bytes are needed for the format word read below. The offset is tested before it
            // is subtracted, since the unsigned difference would otherwise wrap.
            if (size < 4 || offset > bytes_.size() || size > bytes_.size() - offset) {
                return fail("truncated PCF: a table reaches past the end of the file");
            }
            const std::string_view contents = bytes_.substr(offset, size);
            table = Table(contents, little_endian_u32(contents, 0));
            return true;
        }
        // When an optional table is missing, the caller's Table stays as it was and no error is
        // set. Only the properties are optional, so the message has no name for them.
        return !required || fail("PCF: no " +
                                 std::string(type == metrics_table   ? "metrics"
                                             : type == bitmaps_table ? "bitmaps"
                                                                     : "encodings") +
                                 " table");
    }

    // The properties font-import uses: COPYRIGHT, the character set, the ascent and descent.
    // Linear in the table's size however its entries name their strings: a string is known to
    // end within the table when it starts before the table's last NUL, and only the few
    // properties wanted are compared, by their first bytes, and copied once each.
    bool read_properties(const Table& table) {
        if (table.size() == 0) {
            return true;
        }
        if (!table.has(4, 4)) {
            return fail("truncated PCF: the properties table ends early");
        }
        const std::int32_t count = table.i32(4);
        if (count < 0 || count > max_glyphs) {
            return fail("PCF: a properties table of " + std::to_string(count) + " entries");
        }
        // Entries take nine bytes: name offset, string flag and value. As 9 leaves 1 when divided
        // by 4, the padding depends on count alone: 5 entries take 45 bytes and 3 of padding, so
        // the size of the strings stands at 56 and the strings begin at 60.
        const std::size_t padding = (count & 3) == 0 ? 0 : 4 - (count & 3);
        const std::size_t strings_size_at = 8 + std::size_t(count) * 9 + padding;
        if (!table.has(strings_size_at, 4)) {
            return fail("truncated PCF: the properties table ends early");
        }
        const std::size_t strings_at = strings_size_at + 4;
        const std::string_view strings = table.bytes().substr(strings_at);
        const std::size_t last_nul = strings.rfind('\0');
        auto terminated = [&](std::int32_t offset) {
            return offset >= 0 && last_nul != std::string_view::npos &&
                   std::size_t(offset) <= last_nul;
        };
        // The NUL is compared too, so a longer name that begins with a wanted one does not match.
        // The offset must have passed terminated() first, as substr throws when it starts past the
        // end.
        auto named = [&](std::int32_t offset, std::string_view name) {
            return strings.substr(std::size_t(offset), name.size() + 1) == std::string(name) + '\0';
        };
        static constexpr std::string_view wanted[] = {
            "COPYRIGHT", "CHARSET_REGISTRY", "CHARSET_ENCODING", "FONT_ASCENT", "FONT_DESCENT"};
        constexpr std::size_t wanted_count = sizeof wanted / sizeof wanted[0];
        std::size_t entries[wanted_count];
        bool found[wanted_count] = {};
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t entry = 8 + std::size_t(i) * 9;
            const std::int32_t name = table.i32(entry);
            if (!terminated(name)) {
                return fail("PCF: a property name outside the strings of its table");
            }
            const bool is_string = table.byte(entry + 4) != 0;
            for (std::size_t w = 0; w < wanted_count; ++w) {
                if (!named(name, wanted[w])) {
                    continue;
                }
                // The first three wanted names are text, the other two numbers. A number under a
                // text name is passed over, and of repeated usable entries the last one counts.
                const bool wants_string = w < 3;
                if (is_string == wants_string && (!is_string || terminated(table.i32(entry + 5)))) {
                    entries[w] = entry;
                    found[w] = true;
                } else if (is_string) {
                    return fail("PCF: the " + std::string(wanted[w]) +
                                " value lies outside the strings of its table");
                }
            }
        }
        auto text = [&](std::size_t w) {
            if (!found[w]) {
                return std::string();
            }
            // The search is sure to find a NUL, as a string's entry is recorded only once its
            // offset has passed terminated().
            const std::size_t offset = std::size_t(table.i32(entries[w] + 5));
            return std::string(strings.substr(offset, strings.find('\0', offset) - offset));
        };
        constexpr std::int32_t far = 1 << 12;
        auto rows = [&](std::size_t w, int otherwise) {
            if (!found[w]) {
                return otherwise;
            }
            return int(std::clamp(table.i32(entries[w] + 5), -far, far));
        };
        font_.copyright = text(0);
        const std::string registry = text(1);
        // Registry ISO8859 and encoding 1 give ISO8859-1; without a registry the result is empty,
        // whatever the encoding property says.
        font_.encoding = registry.empty() ? "" : registry + "-" + text(2);
        // The fallbacks undo what read_metrics stored: with a largest ascent of 10 and descent of
        // 3 the box is 13 high at offset -3, so 13 - 3 gives back 10, and negating -3 gives 3.
        font_.ascent = rows(3, font_.box_height + font_.box_y_offset);
        font_.descent = rows(4, -font_.box_y_offset);
        return true;
    }

    bool read_metrics(const Table& table, std::vector<Metrics>& metrics) {
        // Compressed entries are five bytes long and follow a 16-bit count at offset 4. The others
        // are 12 bytes long and follow a 32-bit count; the last two bytes of each are not read.
        const bool compressed = (table.format() & format_kind_mask) == compressed_metrics;
        const std::size_t entry_size = compressed ? 5 : 12;
        const std::size_t first = compressed ? 6 : 8;
        if (!table.has(4, compressed ? 2 : 4)) {
            return fail("truncated PCF: the metrics table ends early");
        }
        // The compressed count is 16 bits without a sign, so that up to 65535 glyphs fit.
        const long count = compressed ? long(table.u16(4)) : long(table.i32(4));
        if (count < 0 || count > max_glyphs) {
            return fail("PCF: " + std::to_string(count) + " glyphs, more than " +
                        std::to_string(max_glyphs));
        }
        if (!table.has(first, std::size_t(count) * entry_size)) {
            return fail("truncated PCF: the metrics table ends early");
        }
        metrics.resize(std::size_t(count));
        for (std::size_t i = 0; i < metrics.size(); ++i) {
            const std::size_t at = first + i * entry_size;
            Metrics& m = metrics[i];
            if (compressed) {
                // Compressed values are stored 128 too high so that they fit an unsigned byte:
                // 0x7e is -2 and 0x86 is 6.
                m.left = table.byte(at) - 0x80;
                m.right = table.byte(at + 1) - 0x80;
                m.advance = table.byte(at + 2) - 0x80;
                m.ascent = table.byte(at + 3) - 0x80;
                m.descent = table.byte(at + 4) - 0x80;
            } else {
                m.left = table.i16(at);
                m.right = table.i16(at + 2);
                m.advance = table.i16(at + 4);
                m.ascent = table.i16(at + 6);
                m.descent = table.i16(at + 8);
            }
            if (m.width() < 0 || m.height() < 0 || m.width() > max_glyph_side ||
                m.height() > max_glyph_side) {
                return fail("PCF: glyph " + std::to_string(i) + " has a box of " +
                            std::to_string(m.width()) + " x " + std::to_string(m.height()) +
                            ", not from 0 x 0 to " + std::to_string(max_glyph_side) + " x " +
                            std::to_string(max_glyph_side));
            }
        }
        if (metrics.empty()) {
            return fail("PCF: a font without glyphs");
        }
        // Starts from a real glyph and not from zero: if every left bearing is 2, the box must
        // begin at 2. The union can be wider than any one glyph: spans of 0 to 5 and -2 to 3 give
        // 7 columns.
        int left = metrics[0].left;
        int right = metrics[0].right;
        int ascent = metrics[0].ascent;
        int descent = metrics[0].descent;
        for (const Metrics& m : metrics) {
            left = std::min(left, m.left);
            right = std::max(right, m.right);
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.descent);
        }
        font_.box_x_offset = left;
        font_.box_y_offset = -descent;
        font_.box_width = right - left;
        font_.box_height = ascent + descent;
        return true;
    }

    bool read_glyphs(const std::vector<Metrics>& metrics, const Table& bitmaps,
                     const Table& encodings) {
        // A glyph number indexes the metrics and the bitmap offsets alike, so the two counts must
        // agree.
        if (!bitmaps.has(4, 4) || bitmaps.i32(4) != static_cast<std::int32_t>(metrics.size())) {
            return fail("PCF: the bitmaps table does not hold one bitmap per glyph");
        }
        const std::size_t offsets_at = 8;
        const std::size_t sizes_at = offsets_at + metrics.size() * 4;
        const std::size_t data_at = sizes_at + 16;
        if (!bitmaps.has(offsets_at, metrics.size() * 4 + 16)) {
            return fail("truncated PCF: the bitmaps table ends early");
        }
        const std::uint32_t format = bitmaps.format();
        // Four total sizes follow the offsets, one for each row padding, and the low two format
        // bits select the one that applies. With 100 glyphs the offsets start at 8, the sizes at
        // 408 and the data at 424.
        const std::size_t data_size = bitmaps.u32(sizes_at + 4 * (format & 3));
        if (!bitmaps.has(data_at, data_size)) {
            return fail("truncated PCF: the bitmap data ends early");
        }

        if (!encodings.has(4, 10)) {
            return fail("truncated PCF: the encodings table ends early");
        }
        const int first_column = encodings.i16(4);
        const int last_column = encodings.i16(6);
        const int first_row = encodings.i16(8);
        const int last_row = encodings.i16(10);
        if (first_column < 0 || last_column > 255 || first_column > last_column || first_row < 0 ||
            last_row > 255 || first_row > last_row) {
            return fail("PCF: an encodings table with a range outside 0 to 255");
        }
        const int columns = last_column - first_column + 1;
        const std::size_t indices_at = 14;
        long long pixels = 0;
        if (!encodings.has(indices_at, std::size_t(columns) * (last_row - first_row + 1) * 2)) {
            return fail("truncated PCF: the encodings table ends early");
        }
        for (int row = first_row; row <= last_row; ++row) {
            for (int column = first_column; column <= last_column; ++column) {
                // Indices are stored row by row. With columns 32 to 126 there are 95 in a row, so
                // row 0, column 65 is slot 33, read at 14 + 66 = 80.
                const std::size_t slot =
                    std::size_t((row - first_row) * columns + (column - first_column));
                const std::uint16_t index = encodings.u16(indices_at + slot * 2);
                if (index == 0xffff) {
                    continue;
                }
                if (index >= metrics.size()) {
                    return fail("PCF: the encodings table names glyph " + std::to_string(index) +
                                " of " + std::to_string(metrics.size()));
                }
                // The row is the high byte: row 0x30, column 0x42 is code 0x3042. The loops
                // therefore append glyphs in ascending order of code.
                const int code = row * 256 + column;
                // Counted per code and not per stored bitmap, since codes that share a glyph each
                // get their own copy of its pixels. The limit is tested before read_bitmap
                // allocates them.
                pixels += (long long)metrics[index].width() * metrics[index].height();
                if (pixels > max_font_pixels) {
                    return fail("PCF: glyphs of more than " + std::to_string(max_font_pixels) +
                                " pixels in all");
                }
                BitmapGlyph glyph;
                if (!read_bitmap(code, metrics[index], bitmaps, data_at, data_size,
                                 bitmaps.u32(offsets_at + std::size_t(index) * 4), glyph)) {
                    return false;
                }
                font_.glyphs.push_back(std::move(glyph));
            }
        }
        return true;
    }

    bool read_bitmap(int code, const Metrics& metrics, const Table& bitmaps, std::size_t data_at,
                     std::size_t data_size, std::size_t offset, BitmapGlyph& glyph) {
        const std::uint32_t format = bitmaps.format();
        const std::size_t pad = std::size_t(1) << (format & 3);
        const std::size_t unit = std::size_t(1) << ((format >> 4) & 3);
        const bool msb_bit = format & most_significant_bit_first;
        const bool msb_byte = format & most_significant_byte_first;
        // Rounds a row up to whole padding units: with a pad of 4 bytes, 9 columns take 40 / 32 *
        // 4 = 4 bytes and 33 columns take 64 / 32 * 4 = 8. A width of 0 takes none.
        const std::size_t row_bytes =
            (std::size_t(metrics.width()) + 8 * pad - 1) / (8 * pad) * pad;
        const std::size_t glyph_bytes = row_bytes * std::size_t(metrics.height());
        if (offset > data_size || glyph_bytes > data_size - offset) {
            return fail("truncated PCF: the bitmap of glyph " + glyph_label(code) +
                        " reaches past the bitmap data");
        }
        glyph.code = code;
        glyph.width = metrics.width();
        glyph.height = metrics.height();
        glyph.x_offset = metrics.left;
        glyph.y_offset = -metrics.descent;
        glyph.advance = metrics.advance;
        glyph.pixels.assign(std::size_t(glyph.width) * std::size_t(glyph.height), false);
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                std::size_t byte_index =
                    offset + std::size_t(row) * row_bytes + std::size_t(column) / 8;
                // The data is a run of scan units; a unit's bytes run the other way when the
                // byte order differs from the bit order. Units may span rows and glyphs.
                if (unit > 1 && msb_bit != msb_byte) {
                    // Mirrors the byte's place inside its unit, counting units from the start of
                    // the bitmap data: with units of 4, byte 5 is place 1 of the unit at 4 and
                    // becomes 4 + (3 - 1) = 6.
                    byte_index = byte_index / unit * unit + (unit - 1 - byte_index % unit);
                }
                // The mirrored index can lie beyond the glyph's own bytes, so the test before the
                // loops does not cover it: if the data is 6 bytes long, index 5 turns into 6 and
                // is refused.
                if (byte_index >= data_size) {
                    return fail("truncated PCF: the bitmap of glyph " + glyph_label(code) +
                                " reaches past the bitmap data");
                }
                const std::uint8_t byte = bitmaps.byte(data_at + byte_index);
                // Column 10 is the third pixel of its byte: bit 5 when the most significant bit
                // comes first, otherwise bit 2.
                const int bit = msb_bit ? 7 - column % 8 : column % 8;
                glyph.pixels[std::size_t(row * glyph.width + column)] = (byte >> bit) & 1u;
            }
        }
        return true;
    }

    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

    std::string_view bytes_;
    BitmapFont& font_;
    std::string& error_;
};

}  // namespace

bool read_pcf(std::string_view bytes, BitmapFont& font, std::string& error) {
    // Reader appends glyphs and may leave other fields untouched, so it has to start from a fresh
    // font.
    font = BitmapFont{};
    error.clear();
    if (bytes.size() > max_inflated_bytes) {
        error = "larger than the PCF limit of " + std::to_string(max_inflated_bytes) + " bytes";
        return false;
    }
    // A refused file leaves no glyphs behind, however far the reader got.
    if (!Reader(bytes, font, error).read()) {
        font = BitmapFont{};
        return false;
    }
    return true;
}

}  // namespace font_files
