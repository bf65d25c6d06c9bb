#include "tools/font_files/bdf_reader.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "tools/font_files/limits.h"

namespace font_files {

namespace {

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

bool parse_int(std::string_view word, int low, int high, int& value) {
    if (word.empty() || word.size() > 12) {
        return false;
    }
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Walks the file line by line and keeps the line number for messages.
class Lines {
  public:
    explicit Lines(std::string_view bytes) : bytes_(bytes) {}

    // False at the end of the file; the line comes without its '\n' or "\r\n".
    bool next(std::string_view& line, std::string& error) {
        if (position_ >= bytes_.size()) {
            return false;
        }
        std::size_t end = bytes_.find('\n', position_);
        if (end == std::string_view::npos) {
            end = bytes_.size();
        }
        line = bytes_.substr(position_, end - position_);
        position_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.size() > max_bdf_line_bytes) {
            error = at("longer than " + std::to_string(max_bdf_line_bytes) + " bytes");
            return false;
        }
        return true;
    }

    std::string at(const std::string& message) const {
        return "line " + std::to_string(number_) + ": " + message;
    }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    int number_ = 0;
};

struct Box {
    int width = 0;
    int height = 0;
    int x_offset = 0;
    int y_offset = 0;
};

bool parse_box(const std::vector<std::string_view>& words, Box& box) {
    constexpr int far = 1 << 16;
    return words.size() == 5 && parse_int(words[1], 0, max_glyph_side, box.width) &&
           parse_int(words[2], 0, max_glyph_side, box.height) &&
           parse_int(words[3], -far, far, box.x_offset) &&
           parse_int(words[4], -far, far, box.y_offset);
}

std::string quoted_value(std::string_view line, std::string_view keyword) {
    std::string_view rest = line.substr(keyword.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        rest = rest.substr(1, rest.size() - 2);
    }
    std::string value;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // BDF doubles a quote inside a quoted string.
        if (rest[i] == '"' && i + 1 < rest.size() && rest[i + 1] == '"') {
            ++i;
        }
        value += rest[i];
    }
    return value;
}

class Reader {
  public:
    Reader(std::string_view bytes, BitmapFont& font, std::string& error)
        : lines_(bytes), font_(font), error_(error) {}

    bool read() {
        std::string_view line;
        if (!lines_.next(line, error_) || split_words(line).empty() ||
            split_words(line)[0] != "STARTFONT") {
            return fail_plain("not a BDF font: the first line is not STARTFONT");
        }
        bool have_box = false;
        int declared_glyphs = -1;
        int glyphs_read = 0;
        while (next_line(line)) {
            const std::vector<std::string_view> words = split_words(line);
            if (words.empty()) {
                continue;
            }
            const std::string_view keyword = words[0];
            if (keyword == "FONTBOUNDINGBOX") {
                Box box;
                if (!parse_box(words, box)) {
                    return fail("FONTBOUNDINGBOX needs a width and height from 0 to " +
                                std::to_string(max_glyph_side) + " and two offsets");
                }
                font_.box_width = box.width;
                font_.box_height = box.height;
                font_.box_x_offset = box.x_offset;
                font_.box_y_offset = box.y_offset;
                have_box = true;
            } else if (keyword == "COPYRIGHT") {
                font_.copyright = quoted_value(line, keyword);
            } else if ((keyword == "FONT_ASCENT" || keyword == "FONT_DESCENT") &&
                       words.size() == 2) {
                int value = 0;
                if (!parse_int(words[1], -max_glyph_side, max_glyph_side, value)) {
                    return fail(std::string(keyword) + " needs a number of rows from " +
                                std::to_string(-max_glyph_side) + " to " +
                                std::to_string(max_glyph_side));
                }
                (keyword == "FONT_ASCENT" ? font_.ascent : font_.descent) = value;
            } else if (keyword == "CHARS") {
                if (words.size() != 2 || !parse_int(words[1], 0, max_glyphs, declared_glyphs)) {
                    return fail("CHARS needs a count from 0 to " + std::to_string(max_glyphs));
                }
            } else if (keyword == "STARTCHAR") {
                if (!have_box) {
                    return fail("a glyph comes before FONTBOUNDINGBOX");
                }
                if (declared_glyphs < 0) {
                    return fail("a glyph comes before CHARS");
                }
                if (++glyphs_read > declared_glyphs) {
                    return fail("more glyphs than CHARS " + std::to_string(declared_glyphs));
                }
                if (!read_glyph(words.size() > 1 ? std::string(words[1]) : std::string())) {
                    return false;
                }
            } else if (keyword == "ENDFONT") {
                if (glyphs_read != declared_glyphs) {
                    return fail("CHARS says " + std::to_string(declared_glyphs) +
                                " glyphs, the font holds " + std::to_string(glyphs_read));
                }
                return true;
            }
        }
        return error_.empty() ? fail_plain("truncated: the file ends before ENDFONT") : false;
    }

  private:
    bool read_glyph(const std::string& name) {
        int code = -1;
        int advance = -1;
        bool have_encoding = false;
        bool have_box = false;
        Box box;
        std::string_view line;
        const std::string who = "glyph \"" + name + "\"";
        while (next_line(line)) {
            const std::vector<std::string_view> words = split_words(line);
            if (words.empty()) {
                continue;
            }
            const std::string_view keyword = words[0];
            if (keyword == "ENCODING") {
                // "ENCODING -1 n" gives a glyph outside the standard encoding the code n.
                const std::string_view value = words.size() == 3 && words[1] == "-1" ? words[2]
                                               : words.size() >= 2                   ? words[1]
                                                                                     : "";
                if (!parse_int(value, -1, 0x7fffffff, code)) {
                    return fail(who + ": ENCODING needs a code");
                }
                have_encoding = true;
            } else if (keyword == "DWIDTH") {
                if (words.size() < 2 ||
                    !parse_int(words[1], -max_glyph_side, max_glyph_side, advance)) {
                    return fail(who + ": DWIDTH needs an advance from " +
                                std::to_string(-max_glyph_side) + " to " +
                                std::to_string(max_glyph_side));
                }
            } else if (keyword == "BBX") {
                if (!parse_box(words, box)) {
                    return fail(who + ": BBX needs a width and height from 0 to " +
                                std::to_string(max_glyph_side) + " and two offsets");
                }
                have_box = true;
            } else if (keyword == "BITMAP") {
                if (!have_encoding) {
                    return fail(who + " has no ENCODING before BITMAP");
                }
                if (!have_box) {
                    return fail(who + " has no BBX before BITMAP");
                }
                // Without DWIDTH the glyph advances by its box, as far as its right column.
                return read_bitmap(code, box, advance >= 0 ? advance : box.x_offset + box.width);
            } else if (keyword == "ENDCHAR" || keyword == "STARTCHAR" || keyword == "ENDFONT") {
                return fail(who + " has no BITMAP");
            }
        }
        return error_.empty() ? fail_plain("truncated: the file ends inside " + who) : false;
    }

    bool read_bitmap(int code, const Box& box, int advance) {
        const bool kept = code >= first_code && code <= last_code;
        const std::string who = glyph_label(code);
        if (kept) {
            for (const BitmapGlyph& glyph : font_.glyphs) {
                if (glyph.code == code) {
                    return fail("a second glyph for " + who);
                }
            }
        }
        BitmapGlyph glyph;
        glyph.code = code;
        glyph.width = box.width;
        glyph.height = box.height;
        glyph.x_offset = box.x_offset;
        glyph.y_offset = box.y_offset;
        glyph.advance = advance;
        glyph.pixels.assign(std::size_t(box.width) * std::size_t(box.height), false);
        const std::size_t digits = std::size_t((box.width + 7) / 8) * 2;
        std::string_view line;
        for (int row = 0; row < box.height; ++row) {
            if (!next_line(line)) {
                return error_.empty()
                           ? fail_plain("truncated: the file ends inside the bitmap of glyph " +
                                        who)
                           : false;
            }
            const std::vector<std::string_view> words = split_words(line);
            const std::string_view hex = words.size() == 1 ? words[0] : line;
            bool well_formed = words.size() == 1 && hex.size() == digits;
            for (std::size_t i = 0; well_formed && i < hex.size(); ++i) {
                well_formed = hex_digit(hex[i]) >= 0;
            }
            if (!well_formed) {
                return fail("glyph " + who + ": bitmap row \"" + std::string(hex.substr(0, 40)) +
                            "\" is not " + std::to_string(digits) + " hex digits for a width of " +
                            std::to_string(box.width));
            }
            for (int column = 0; column < box.width; ++column) {
                const int nibble = hex_digit(hex[std::size_t(column / 4)]);
                if ((nibble >> (3 - column % 4)) & 1) {
                    glyph.pixels[std::size_t(row * box.width + column)] = true;
                }
            }
        }
        if (!next_line(line)) {
            return error_.empty() ? fail_plain("truncated: the file ends inside glyph " + who)
                                  : false;
        }
        if (split_words(line).size() != 1 || split_words(line)[0] != "ENDCHAR") {
            return fail("glyph " + who + ": more bitmap rows than its BBX height " +
                        std::to_string(box.height) + ", or no ENDCHAR");
        }
        if (kept) {
            font_.glyphs.push_back(std::move(glyph));
        } else {
            ++font_.ignored_glyphs;
        }
        return true;
    }

    bool next_line(std::string_view& line) { return lines_.next(line, error_); }
    bool fail(const std::string& message) { return fail_plain(lines_.at(message)); }
    bool fail_plain(const std::string& message) {
        error_ = message;
        return false;
    }

    Lines lines_;
    BitmapFont& font_;
    std::string& error_;
};

}  // namespace

bool read_bdf(std::string_view bytes, BitmapFont& font, std::string& error) {
    font = BitmapFont{};
    error.clear();
    if (bytes.size() > max_file_bytes) {
        error = "larger than the BDF limit of " + std::to_string(max_file_bytes) + " bytes";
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
