/*
 * Reads the text of a BDF font into a BitmapFont in one forward pass. read_bdf clears the results
 * and runs a Reader; its read takes the header lines and hands each STARTCHAR to read_glyph, which
 * collects the glyph's measures and at BITMAP passes them to read_bitmap. They draw their lines
 * from one shared Lines object, so each continues where the last one stopped. finish fills in what
 * can be settled only at ENDFONT. The first failure sets the error, and false travels up through
 * all of them.
 */
#include "tools/font_files/bdf_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <unordered_set>
#include <vector>

#include "tools/font_files/limits.h"

namespace font_files {

namespace {

// The words are views into the line and hold only as long as its text does. Runs of blanks count
// as one separator, and a blank line gives an empty list, so callers test for that before they
// look at the first word.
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

// Takes a decimal number from low to high, both included, and leaves value alone on failure. The
// whole word has to be used up: 12 passes, 12x does not.
bool parse_int(std::string_view word, int low, int high, int& value) {
    if (word.empty() || word.size() > 12) {
        return false;
    }
    // strtol needs text that ends in a zero byte, which a view into the file does not have. The
    // length limit above keeps this copy small.
    const std::string text(word);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would make a
    // good number look bad.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// -1 stands for a character that is no hex digit; read_bitmap checks a whole row for it before
// using the values.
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
    // Keeps a view of the bytes, not a copy; the lines it hands out point into the same memory.
    explicit Lines(std::string_view bytes) : bytes_(bytes) {}

    // False at the end of the file; the line comes without its '\n' or "\r\n".
    bool next(std::string_view& line, std::string& error) {
        // The test is >= because a last line without '\n' leaves the position one past the end:
        // for the two bytes AB, end is 2 and position_ becomes 3.
        if (position_ >= bytes_.size()) {
            return false;
        }
        std::size_t end = bytes_.find('\n', position_);
        if (end == std::string_view::npos) {
            end = bytes_.size();
        }
        line = bytes_.substr(position_, end - position_);
        position_ = end + 1;
        // Counts blank lines too, so that messages agree with the line numbers of an editor, which
        // start at 1.
        ++number_;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // False has two meanings, the end of the file and a line that is too long. Only the second
        // sets error, and callers tell them apart by whether error is empty.
        if (line.size() > max_bdf_line_bytes) {
            error = at("longer than " + std::to_string(max_bdf_line_bytes) + " bytes");
            return false;
        }
        return true;
    }

    // Names the line read last, so a message has to be made before the next line is fetched.
    std::string at(const std::string& message) const {
        return "line " + std::to_string(number_) + ": " + message;
    }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    int number_ = 0;
};

// The four numbers that FONTBOUNDINGBOX and BBX share, in the order in which they stand in the
// file.
struct Box {
    int width = 0;
    int height = 0;
    int x_offset = 0;
    int y_offset = 0;
};

// words[0] is the keyword. A failure may leave box partly filled, so callers give up on it. The
// bound on the offsets keeps later sums, such as height plus offset, far from overflowing an int.
bool parse_box(const std::vector<std::string_view>& words, Box& box, int max_side) {
    constexpr int far = 1 << 16;
    return words.size() == 5 && parse_int(words[1], 0, max_side, box.width) &&
           parse_int(words[2], 0, max_side, box.height) &&
           parse_int(words[3], -far, far, box.x_offset) &&
           parse_int(words[4], -far, far, box.y_offset);
}

// Works on the line rather than on its words, because a value may hold blanks that have to
// survive. The value "a ""b""" comes out as a "b", and one without quotes is taken as it stands.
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

// Serves for one file: the seen codes, defaults and line position are not reset. It writes into
// the caller's font and error as it goes, so after a failure the font is half filled until
// read_bdf clears it.
class Reader {
  public:
    Reader(std::string_view bytes, BitmapFont& font, std::string& error)
        : lines_(bytes), font_(font), error_(error) {}

    bool read() {
        std::string_view line;
        // The emptiness test comes before words[0] is used. The plain message replaces one that
        // next may have set, so a binary file whose first line is too long is also reported as no
        // BDF font.
        if (!lines_.next(line, error_) || split_words(line).empty() ||
            split_words(line)[0] != "STARTFONT") {
            return fail_plain("not a BDF font: the first line is not STARTFONT");
        }
        bool have_box = false;
        // -1 means that no CHARS line has come yet; 0 would not do, as a font may declare no
        // glyphs.
        int declared_glyphs = -1;
        int glyphs_read = 0;
        while (next_line(line)) {
            const std::vector<std::string_view> words = split_words(line);
            if (words.empty()) {
                continue;
            }
            // A keyword that matches none of the branches below is passed over, so properties
            // unknown here do no harm.
            const std::string_view keyword = words[0];
            if (keyword == "FONTBOUNDINGBOX") {
                Box box;
                if (!parse_box(words, box, max_font_box_side)) {
                    return fail("FONTBOUNDINGBOX needs a width and height from 0 to " +
                                std::to_string(max_font_box_side) + " and two offsets");
                }
                font_.box_width = box.width;
                font_.box_height = box.height;
                font_.box_x_offset = box.x_offset;
                font_.box_y_offset = box.y_offset;
                have_box = true;
                // The box's width is only the fallback advance. The flag lets a DWIDTH line win
                // whether it comes before or after the box.
                if (!have_font_advance_) {
                    font_advance_ = box.width;
                }
            } else if (keyword == "COPYRIGHT") {
                font_.copyright = quoted_value(line, keyword);
            } else if (keyword == "KERNING_PAIR") {
                // Our own property, which font-export writes: "LEFT RIGHT ADJUST" in code points.
                const std::string value = quoted_value(line, keyword);
                // These words point into value, which has to stay alive as a named variable while
                // they are used.
                const std::vector<std::string_view> pair = split_words(value);
                KerningPair kerning;
                if (pair.size() != 3 || !parse_int(pair[0], 0, last_code_point, kerning.left) ||
                    !parse_int(pair[1], 0, last_code_point, kerning.right) ||
                    !parse_int(pair[2], -far_advance, far_advance, kerning.adjust)) {
                    return fail("KERNING_PAIR needs two code points and an adjustment");
                }
                // Tested before the pair is added, so exactly the limit is allowed and one more is
                // refused. This bounds the memory a long list of pairs can take.
                if (font_.kerning.size() >= std::size_t(max_glyphs) * 16) {
                    return fail("more kerning pairs than " + std::to_string(max_glyphs * 16));
                }
                font_.kerning.push_back(kerning);
            } else if (keyword == "FONT") {
                font_name_ = quoted_value(line, keyword);
            } else if (keyword == "CHARSET_REGISTRY") {
                registry_ = quoted_value(line, keyword);
            } else if (keyword == "CHARSET_ENCODING") {
                encoding_ = quoted_value(line, keyword);
            } else if (keyword == "FONT_ASCENT" || keyword == "FONT_DESCENT") {
                int value = 0;
                if (words.size() != 2 ||
                    !parse_int(words[1], -max_font_box_side, max_font_box_side, value)) {
                    return fail(std::string(keyword) + " needs a number of rows");
                }
                (keyword == "FONT_ASCENT" ? ascent_ : descent_) = value;
            } else if (keyword == "DWIDTH") {
                // Writes the default advance directly; if the second number then fails, the whole
                // read fails with it.
                if (!parse_advance(words, font_advance_)) {
                    return fail("DWIDTH needs an advance from " + std::to_string(-far_advance) +
                                " to " + std::to_string(far_advance) + " and 0");
                }
                have_font_advance_ = true;
            } else if (keyword == "CHARS") {
                if (words.size() != 2 || !parse_int(words[1], 0, max_glyphs, declared_glyphs)) {
                    return fail("CHARS needs a count from 0 to " + std::to_string(max_glyphs));
                }
            } else if (keyword == "STARTCHAR") {
                // A glyph without its own DWIDTH takes its advance from the header, so the box has
                // to be known before the first one.
                if (!have_box) {
                    return fail("a glyph comes before FONTBOUNDINGBOX");
                }
                if (declared_glyphs < 0) {
                    return fail("a glyph comes before CHARS");
                }
                // Counts glyphs as the file lists them, with those that read_bitmap later leaves
                // out, because CHARS counts them as well.
                if (++glyphs_read > declared_glyphs) {
                    return fail("more glyphs than CHARS " + std::to_string(declared_glyphs));
                }
                // The name serves only for messages, so a STARTCHAR without one is accepted.
                // read_glyph has set the error when it returns false.
                if (!read_glyph(words.size() > 1 ? std::string(words[1]) : std::string())) {
                    return false;
                }
            } else if (keyword == "ENDFONT") {
                // Catches a file with fewer glyphs than declared. A font without a CHARS line
                // fails here too, since -1 equals no count.
                if (glyphs_read != declared_glyphs) {
                    return fail("CHARS says " + std::to_string(declared_glyphs) +
                                " glyphs, the font holds " + std::to_string(glyphs_read));
                }
                finish();
                // Lines after ENDFONT are not read.
                return true;
            }
        }
        // An empty error means that the lines ran out; otherwise next has already explained the
        // failure, and its message must not be overwritten.
        return error_.empty() ? fail_plain("truncated: the file ends before ENDFONT") : false;
    }

  private:
    static constexpr int far_advance = 4096;

    // The line holds a horizontal and a vertical advance. The vertical one has to be a number
    // within the same bounds but is not kept.
    static bool parse_advance(const std::vector<std::string_view>& words, int& advance) {
        int vertical = 0;
        return words.size() == 3 && parse_int(words[1], -far_advance, far_advance, advance) &&
               parse_int(words[2], -far_advance, far_advance, vertical);
    }

    // The ascent and descent: the properties where the file has them, else the font's box;
    // the encoding: the properties, else the last two fields of the font's XLFD name.
    void finish() {
        // The offset is the box's lower edge relative to the baseline: a height of 16 with offset
        // -4 gives 12 rows above and 4 below.
        const int box_ascent = font_.box_height + font_.box_y_offset;
        const int box_descent = -font_.box_y_offset;
        // Asks whether the property was given, not whether it is zero, so a stated ascent of 0 is
        // kept.
        font_.ascent = ascent_.value_or(box_ascent);
        font_.descent = descent_.value_or(box_descent);
        // A full XLFD name starts with a dash and has 14 fields, so 14 dashes. With another count
        // the last two fields could be something else, and the encoding is left empty.
        if (registry_.empty() && !font_name_.empty() && font_name_[0] == '-') {
            std::size_t dashes = 0;
            for (const char c : font_name_) {
                dashes += c == '-';
            }
            if (dashes == 14) {
                const std::size_t last = font_name_.rfind('-');
                // The registry lies between the last two dashes and the encoding after the last: a
                // name ending in -ISO8859-1 gives ISO8859 and 1, joined again below as ISO8859-1.
                const std::size_t before = font_name_.rfind('-', last - 1);
                registry_ = font_name_.substr(before + 1, last - before - 1);
                encoding_ = font_name_.substr(last + 1);
            }
        }
        font_.encoding = registry_.empty() ? "" : registry_ + "-" + encoding_;
        // std::unique removes only neighbours, so equal pairs have to be brought together first.
        // The stable sort keeps them in file order, which makes the first one win: 65 86 -1
        // followed by 65 86 -2 leaves -1.
        std::stable_sort(font_.kerning.begin(), font_.kerning.end(),
                         [](const KerningPair& a, const KerningPair& b) {
                             return a.left != b.left ? a.left < b.left : a.right < b.right;
                         });
        font_.kerning.erase(std::unique(font_.kerning.begin(), font_.kerning.end(),
                                        [](const KerningPair& a, const KerningPair& b) {
                                            return a.left == b.left && a.right == b.right;
                                        }),
                            font_.kerning.end());
    }

    // Collects the lines between STARTCHAR and BITMAP, which may come in any order; ENCODING and
    // BBX are required, DWIDTH is not.
    bool read_glyph(const std::string& name) {
        int code = -1;
        bool have_encoding = false;
        bool have_box = false;
        // Starts from the header's advance, which stays unless the glyph has a DWIDTH of its own.
        int advance = font_advance_;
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
                // A lone -1 is accepted and marks a glyph without a code. Large codes pass too;
                // whether the glyph is kept is decided in read_bitmap. With no number at all the
                // word is empty, and parse_int refuses it.
                if (!parse_int(value, -1, 0x7fffffff, code)) {
                    return fail(who + ": ENCODING needs a code");
                }
                have_encoding = true;
            } else if (keyword == "DWIDTH") {
                if (!parse_advance(words, advance)) {
                    return fail(who + ": DWIDTH needs an advance from " +
                                std::to_string(-far_advance) + " to " +
                                std::to_string(far_advance) + " and 0");
                }
            } else if (keyword == "BBX") {
                if (!parse_box(words, box, max_glyph_side)) {
                    return fail(who + ": BBX needs a width and height from 0 to " +
                                std::to_string(max_glyph_side) + " and two offsets");
                }
                have_box = true;
            } else if (keyword == "BITMAP") {
                // Without this the starting value -1 would stand, and the glyph would be left out
                // silently instead of being reported.
                if (!have_encoding) {
                    return fail(who + " has no ENCODING before BITMAP");
                }
                if (!have_box) {
                    return fail(who + " has no BBX before BITMAP");
                }
                // read_bitmap reads through ENDCHAR, so read goes on at the line after the glyph.
                return read_bitmap(code, box, advance);
            } else if (keyword == "ENDCHAR" || keyword == "STARTCHAR" || keyword == "ENDFONT") {
                // Stops at the end of this glyph, so that a missing BITMAP is not made up for by
                // the next glyph's.
                return fail(who + " has no BITMAP");
            }
        }
        return error_.empty() ? fail_plain("truncated: the file ends inside " + who) : false;
    }

    bool read_bitmap(int code, const Box& box, int advance) {
        // A glyph without a usable code is still read and checked in full: its rows have to be
        // passed to reach the next glyph, and a damaged row is an error there as well.
        const bool kept = code >= 0 && code <= last_code_point;
        const std::string who = glyph_label(code);
        // insert reports false in second when the code was there before. Glyphs that are not kept
        // skip this, so several with code -1 are no duplicates.
        if (kept && !codes_.insert(code).second) {
            return fail("a second glyph for " + who);
        }
        BitmapGlyph glyph;
        glyph.code = code;
        glyph.width = box.width;
        glyph.height = box.height;
        glyph.x_offset = box.x_offset;
        glyph.y_offset = box.y_offset;
        glyph.advance = advance;
        // One entry for each pixel, row after row from the top, starting unlit; the loop below
        // sets the lit ones.
        glyph.pixels.assign(std::size_t(box.width) * std::size_t(box.height), false);
        // Rows are padded to whole bytes of two digits: a width of 10 needs 2 bytes, so 4 digits.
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
            // When the line is not a single word the message quotes the line itself, cut to 40
            // characters.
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
                // A digit holds four pixels, the leftmost in its highest bit. Column 5 is in the
                // second digit at bit 3 - 1 = 2. Padding bits beyond the width are not looked at.
                const int nibble = hex_digit(hex[std::size_t(column / 4)]);
                if ((nibble >> (3 - column % 4)) & 1) {
                    glyph.pixels[std::size_t(row * box.width + column)] = true;
                }
            }
        }
        // The row count comes from BBX, so the next line has to be ENDCHAR. Blank lines are not
        // skipped here or between the rows.
        if (!next_line(line)) {
            return error_.empty() ? fail_plain("truncated: the file ends inside glyph " + who)
                                  : false;
        }
        if (split_words(line).size() != 1 || split_words(line)[0] != "ENDCHAR") {
            return fail("glyph " + who + ": more bitmap rows than its BBX height " +
                        std::to_string(box.height) + ", or no ENDCHAR");
        }
        // Done after ENDCHAR was seen, so a glyph enters the font or the count of ignored ones
        // only when it was complete.
        if (kept) {
            font_.glyphs.push_back(std::move(glyph));
        } else {
            ++font_.ignored_glyphs;
        }
        return true;
    }

    bool next_line(std::string_view& line) { return lines_.next(line, error_); }
    // Adds the number of the current line; fail_plain is for messages where it would not help,
    // such as a truncated file. Both return false so that callers can return the call itself.
    bool fail(const std::string& message) { return fail_plain(lines_.at(message)); }
    bool fail_plain(const std::string& message) {
        error_ = message;
        return false;
    }

    Lines lines_;
    BitmapFont& font_;
    std::string& error_;
    // Codes of the glyphs kept so far, which makes the search for duplicates quick even in a large
    // font.
    std::unordered_set<int> codes_;
    // DWIDTH before the first glyph gives every glyph its advance; by default the font's box.
    int font_advance_ = 0;
    bool have_font_advance_ = false;
    // Optional, so that an absent property can be told from one that is 0.
    std::optional<int> ascent_;
    std::optional<int> descent_;
    // This and the two below are held until finish, because the name and the properties may come
    // in either order and the properties take precedence.
    std::string font_name_;
    std::string registry_;
    std::string encoding_;
};

}  // namespace

bool read_bdf(std::string_view bytes, BitmapFont& font, std::string& error) {
    // Clears what an earlier call left. The empty error is more than tidiness: the reader takes a
    // non-empty one as the sign that a line was refused rather than that the file ended.
    font = BitmapFont{};
    error.clear();
    // The bytes may have been inflated: the limit is the one for inflated files, which is at
    // least that for a file read as it is.
    if (bytes.size() > max_inflated_bytes) {
        error = "larger than the BDF limit of " + std::to_string(max_inflated_bytes) + " bytes";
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
