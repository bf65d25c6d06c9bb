// The thirteen built-in fonts against the character of each face: which rows and columns its
// capitals, digits and lower case use, which glyphs are empty, which lower-case letters repeat
// their capitals, shared placeholders, and the few glyphs whose bytes are fixed exactly.
//
// Each font is one row of expectations. Loose words in a face's description are read as:
//   "mostly"   more than half of the glyphs of the group;
//   "several"  at least three;
//   "some"     at least two;
//   "heavy", "strokes two pixels thick"
//              every lit pixel of the glyph has a lit neighbour to its left or right, i.e. no
//              stroke is a single column wide (the capitals of a 5-row face cannot also have
//              doubled horizontal bars, so only the horizontal thickness is asked for);
//   "rows a to b" for a group
//              every glyph of the group lies within rows a to b, and the group together
//              reaches both row a and row b;
//   "n wide"   the glyph's first and last lit columns are n - 1 apart (gaps inside count).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "renderer/font_registry.h"
#include "renderer/fonts.h"

namespace {

using Glyph = const std::uint8_t*;

// The table starts at the space, code 32, so 'A' (65) is entry 33. The cast keeps the code from
// going negative where char is signed. Nothing checks the range: the callers must pass codes 32 to
// 127, which is what every_character() produces.
Glyph glyph_of(const FontTable& table, char c) {
    return table[static_cast<unsigned char>(c) - 32];
}

// A glyph is six bytes, one for each column from the left, with bit 0 as the top row: 0x7C lights
// rows 2 to 6 of its column. Positions outside the 6 by 8 cell count as dark, so callers may ask
// about a neighbour at column -1 or 6 without checking first. The range tests must stay ahead of
// g[column] and the shift.
bool lit(Glyph g, int column, int row) {
    return column >= 0 && column < 6 && row >= 0 && row < 8 && ((g[column] >> row) & 1u);
}

// ORs the columns together, so bit r is set when row r is lit in at least one column. The row
// properties work on this mask instead of on single pixels.
unsigned rows_used(Glyph g) {
    unsigned rows = 0;
    for (int i = 0; i < 6; ++i) {
        rows |= g[i];
    }
    return rows;
}

// Bit i stands for column i, the same layout as the row mask, so span_mask, lowest_bit and
// highest_bit serve both.
unsigned columns_used(Glyph g) {
    unsigned columns = 0;
    for (int i = 0; i < 6; ++i) {
        if (g[i] != 0) {
            columns |= 1u << i;
        }
    }
    return columns;
}

// Gives -1 for an empty mask. top_row_is and first_column_is rely on that: an empty glyph matches
// no real row or column, so it fails them instead of passing as row 0.
int lowest_bit(unsigned mask) {
    for (int i = 0; i < 8; ++i) {
        if ((mask >> i) & 1u) {
            return i;
        }
    }
    return -1;
}

// The counterpart for the last row or column, also -1 for an empty mask. It looks at bits 0 to 7
// only, which is enough for eight rows and six columns.
int highest_bit(unsigned mask) {
    for (int i = 7; i >= 0; --i) {
        if ((mask >> i) & 1u) {
            return i;
        }
    }
    return -1;
}

bool is_empty(Glyph g) {
    return rows_used(g) == 0;
}

// Both ends are included: span_mask(2, 6) is 0x7C. The in_rows and in_columns properties invert it
// to find pixels outside the allowed range.
unsigned span_mask(int first, int last) {
    unsigned mask = 0;
    for (int i = first; i <= last; ++i) {
        mask |= 1u << i;
    }
    return mask;
}

// Properties of one glyph.

struct Property {
    // Worded to follow a list of characters, since count_of appends it to phrases such as "every
    // one of A B C".
    std::string description;
    // Takes the six bytes of one glyph. The lambdas stored here capture by value because they run
    // long after the function that built them has returned.
    std::function<bool(Glyph)> holds;
};

// Tests only that nothing lies outside the rows, so an empty glyph passes, and so does one that
// fills only part of the range. Use band() when a group must also reach both edges.
Property in_rows(int top, int bottom) {
    return {"within rows " + std::to_string(top) + " to " + std::to_string(bottom),
            [=](Glyph g) { return (rows_used(g) & ~span_mask(top, bottom)) == 0; }};
}

// As with in_rows, an empty glyph passes and the edge columns need not be used.
Property in_columns(int left, int right) {
    return {"within columns " + std::to_string(left) + " to " + std::to_string(right),
            [=](Glyph g) { return (columns_used(g) & ~span_mask(left, right)) == 0; }};
}

// The shifted bit, 0 or 1, becomes the bool that Property::holds returns. An empty glyph fails.
Property uses_row(int row) {
    return {"uses row " + std::to_string(row), [=](Glyph g) { return (rows_used(g) >> row) & 1u; }};
}

// Lit pixels in one of the two rows are enough; both together also pass. The font_sloth row uses
// it for capitals that stick out at the top or at the bottom.
Property uses_row_either(int row, int other) {
    return {"uses row " + std::to_string(row) + " or row " + std::to_string(other), [=](Glyph g) {
                return ((rows_used(g) >> row) & 1u) || ((rows_used(g) >> other) & 1u);
            }};
}

Property uses_column(int column) {
    return {"uses column " + std::to_string(column),
            [=](Glyph g) { return (columns_used(g) >> column) & 1u; }};
}

// Indexes the glyph directly, without the range test that lit() has, so the column must be 0 to 5.
// An empty glyph passes, which matters when glyphs are counted with this property.
Property column_blank(int column) {
    return {"leaves column " + std::to_string(column) + " blank",
            [=](Glyph g) { return g[column] == 0; }};
}

// Stricter than uses_row: the row must be lit and no row above it may be. For 0x7C the lowest set
// bit is 2, so its top row is 2.
Property top_row_is(int row) {
    return {"has its top row at " + std::to_string(row),
            [=](Glyph g) { return lowest_bit(rows_used(g)) == row; }};
}

// Row numbers grow downwards, so the bottom row is the highest set bit: 6 for 0x7C.
Property bottom_row_is(int row) {
    return {"has its bottom row at " + std::to_string(row),
            [=](Glyph g) { return highest_bit(rows_used(g)) == row; }};
}

Property first_column_is(int column) {
    return {"begins in column " + std::to_string(column),
            [=](Glyph g) { return lowest_bit(columns_used(g)) == column; }};
}

// Both limits are included. The width depends on the outer lit columns alone, so a glyph may sit
// anywhere in the cell.
Property width_between(int narrowest, int widest) {
    return {"is " + std::to_string(narrowest) + " to " + std::to_string(widest) + " wide",
            [=](Glyph g) {
                const unsigned columns = columns_used(g);
                // An empty glyph is given width 0 explicitly; without the test, -1 - -1 + 1 would
                // make it 1 wide. With columns 1 and 3 lit the result is 3 - 1 + 1 = 3, although
                // column 2 is dark.
                const int width = columns == 0 ? 0 : highest_bit(columns) - lowest_bit(columns) + 1;
                return width >= narrowest && width <= widest;
            }};
}

Property width_is(int width) {
    return width_between(width, width);
}

// Counts across the six columns within one row, so a row with no lit pixel passes as well.
Property at_most_one_pixel_in_row(int row) {
    return {"has at most one pixel in row " + std::to_string(row), [=](Glyph g) {
                int count = 0;
                for (int i = 0; i < 6; ++i) {
                    count += (g[i] >> row) & 1u;
                }
                return count <= 1;
            }};
}

// Looks for a lit pixel whose left and right neighbours are both dark. Two adjacent columns of
// 0x7F pass, while 0x7F followed by 0x41 fails, because rows 1 to 5 of the first column stand
// alone. At the edges lit() reports the outside as dark, so a lone stroke in column 0 or 5 is
// caught too.
Property strokes_at_least_two_wide() {
    return {"has no stroke a single column wide", [](Glyph g) {
                for (int column = 0; column < 6; ++column) {
                    for (int row = 0; row < 8; ++row) {
                        if (lit(g, column, row) && !lit(g, column - 1, row) &&
                            !lit(g, column + 1, row)) {
                            return false;
                        }
                    }
                }
                return true;
            }};
}

// Hollow outline: some dark pixel of the cell cannot be reached from outside the cell through
// dark pixels (moving up, down, left or right).
Property encloses_a_hole() {
    // Flood-fills the darkness from outside the glyph, then looks for dark pixels the fill did not
    // reach. The 'A' of font_acme_5_outlines passes: its 0x41 columns are dark in rows 1 to 5 and
    // shut in by the 0x7F columns and by rows 0 and 6.
    return {"encloses a dark hole", [](Glyph g) {
                // Indexed [y][x], with cell pixel (column, row) stored at [row + 1][column + 1].
                // The frame joins the whole outside into one region, so a single start in the
                // corner reaches every dark pixel that is open to any edge.
                bool reached[10][8] = {};  // the cell with a dark frame one pixel wide around it
                std::vector<std::pair<int, int>> todo = {{0, 0}};
                reached[0][0] = true;
                while (!todo.empty()) {
                    const auto [x, y] = todo.back();
                    todo.pop_back();
                    // There are no diagonal steps, so an outline whose pixels touch only at their
                    // corners still closes a hole.
                    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (const auto& step : steps) {
                        const int nx = x + step[0];
                        const int ny = y + step[1];
                        // The range tests come first because they guard the index into reached.
                        // Subtracting 1 turns frame positions into cell positions; those of the
                        // frame itself fall outside the cell, where lit() says dark, so the fill
                        // can pass along it.
                        if (nx < 0 || nx > 7 || ny < 0 || ny > 9 || reached[ny][nx] ||
                            lit(g, nx - 1, ny - 1)) {
                            continue;
                        }
                        // Marked when pushed, not when popped, so no position enters the stack
                        // twice and the loop ends after at most 80 of them.
                        reached[ny][nx] = true;
                        todo.push_back({nx, ny});
                    }
                }
                // Only the cell is searched, not the frame. A dark pixel left unmarked is enclosed
                // by lit ones.
                for (int row = 0; row < 8; ++row) {
                    for (int column = 0; column < 6; ++column) {
                        if (!lit(g, column, row) && !reached[row + 1][column + 1]) {
                            return true;
                        }
                    }
                }
                return false;
            }};
}

// Seven segments of two pixels each: top, middle and bottom bars in columns 1 and 2 of rows 0,
// 3 and 6; the four uprights in columns 0 and 3, rows 1-2 and 4-5. A glyph lights nothing else,
// and each segment whole or not at all.
Property made_of_whole_segments() {
    return {"is made of whole segments", [](Glyph g) {
                // Each segment is two pixels written as {column, row}, unlike the [y][x] order
                // used for the flood fill.
                const int segments[7][2][2] = {
                    {{1, 0}, {2, 0}}, {{1, 3}, {2, 3}}, {{1, 6}, {2, 6}}, {{0, 1}, {0, 2}},
                    {{0, 4}, {0, 5}}, {{3, 1}, {3, 2}}, {{3, 4}, {3, 5}},
                };
                // Gathers the pixels that belong to a segment while the segments are checked, so
                // the list above remains the only description of the shape. It ends as 0x36 in
                // columns 0 and 3, 0x49 in columns 1 and 2, and 0 in columns 4 and 5.
                std::uint8_t covered[6] = {};
                for (const auto& segment : segments) {
                    const bool first = lit(g, segment[0][0], segment[0][1]);
                    // Half a segment fails. Both pixels dark is fine, so an empty glyph passes the
                    // whole property.
                    if (first != lit(g, segment[1][0], segment[1][1])) {
                        return false;
                    }
                    for (const auto& pixel : segment) {
                        covered[pixel[0]] |= static_cast<std::uint8_t>(1u << pixel[1]);
                    }
                }
                for (int i = 0; i < 6; ++i) {
                    // Catches pixels that no segment owns, such as the corner at column 0, row 0,
                    // or anything in columns 4 and 5. The 'A' bytes 0x36, 0x09, 0x09, 0x36 leave
                    // nothing over.
                    if (g[i] & ~covered[i]) {
                        return false;
                    }
                }
                return true;
            }};
}

// Character sets.

const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string digits = "0123456789";
const std::string lower_case = "abcdefghijklmnopqrstuvwxyz";
const std::string punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// The 96 characters in code order, one for each table entry. The counter is an int because a
// signed char could never reach 128 and the loop would not end. Strings collected by walking this
// set come out sorted, which the comparison of the empty glyphs depends on.
std::string every_character() {
    std::string all;
    for (int code = 32; code < 128; ++code) {
        all += static_cast<char>(code);
    }
    return all;
}

// Keeps the order of the first set, so a subset of lower_case stays alphabetical. Characters in
// removed that the set lacks are ignored.
std::string without(const std::string& set, const std::string& removed) {
    std::string result;
    for (const char c : set) {
        if (removed.find(c) == std::string::npos) {
            result += c;
        }
    }
    return result;
}

// Names the two characters that would be invisible in a failure message; the others are shown as
// themselves.
std::string shown(char c) {
    if (c == ' ') {
        return "space";
    }
    if (c == '\x7f') {
        return "127";
    }
    return std::string(1, c);
}

// Separates the characters with single spaces, using the overload above for each of them. An empty
// set gives an empty text.
std::string shown(const std::string& set) {
    std::string text;
    for (const char c : set) {
        text += (text.empty() ? "" : " ") + shown(c);
    }
    return text;
}

// A check over a whole table: an empty result means it holds, otherwise it says what fails.
struct Check {
    std::string description;
    std::function<std::string(const FontTable&)> failure;
};

// Only at_least and exactly use the number passed along with the quantity; the other three ignore
// it.
enum class Quantity { every, more_than_half, at_least, exactly, none };

// The common core of every, mostly, at_least, exactly and none_of. The description is built at
// once, but the glyphs are examined only when the returned check is given a table. A character
// listed twice in chars is counted twice.
Check count_of(Quantity quantity, int n, const std::string& chars, const Property& p) {
    std::string description;
    switch (quantity) {
        case Quantity::every:
            description = "every one of " + shown(chars);
            break;
        case Quantity::more_than_half:
            description = "more than half of " + shown(chars);
            break;
        case Quantity::at_least:
            description = "at least " + std::to_string(n) + " of " + shown(chars);
            break;
        case Quantity::exactly:
            description = "exactly " + std::to_string(n) + " of " + shown(chars);
            break;
        case Quantity::none:
            description = "none of " + shown(chars);
            break;
    }
    description += " " + p.description;
    // Captures copies of the characters and the property, since the check outlives this call. The
    // return type has to be spelled out because the two return statements yield a string literal
    // and a std::string, which the compiler could not reconcile.
    return {description, [=](const FontTable& table) -> std::string {
                std::string holding;
                std::string failing;
                // Sorts each character into one of two strings, so that a failure can name the
                // glyphs on both sides and not just their number.
                for (const char c : chars) {
                    (p.holds(glyph_of(table, c)) ? holding : failing) += c;
                }
                const int count = static_cast<int>(holding.size());
                const int total = static_cast<int>(chars.size());
                bool ok = false;
                switch (quantity) {
                    case Quantity::every:
                        ok = failing.empty();
                        break;
                    case Quantity::more_than_half:
                        // Doubling avoids a rounded half and makes the majority strict: of 26
                        // capitals 13 are too few (26 > 26 is false) and 14 are enough.
                        ok = 2 * count > total;
                        break;
                    case Quantity::at_least:
                        ok = count >= n;
                        break;
                    case Quantity::exactly:
                        ok = count == n;
                        break;
                    case Quantity::none:
                        ok = holding.empty();
                        break;
                }
                if (ok) {
                    return "";
                }
                // Lists the holders as well as the failures, because for none_of and exactly it
                // may be the holders that are the surplus.
                return std::to_string(count) + " hold (" + shown(holding) +
                       "); fail: " + shown(failing);
            }};
}

Check every(const std::string& chars, const Property& p) {
    return count_of(Quantity::every, 0, chars, p);
}
Check mostly(const std::string& chars, const Property& p) {
    return count_of(Quantity::more_than_half, 0, chars, p);
}
Check at_least(int n, const std::string& chars, const Property& p) {
    return count_of(Quantity::at_least, n, chars, p);
}
Check exactly(int n, const std::string& chars, const Property& p) {
    return count_of(Quantity::exactly, n, chars, p);
}
Check none_of(const std::string& chars, const Property& p) {
    return count_of(Quantity::none, 0, chars, p);
}

// "rows top to bottom" for a group: all within, and the group reaches both edges.
Check band(const std::string& chars, int top, int bottom) {
    // The range test alone would accept a face that has shrunk: digits lying in rows 3 to 5 are
    // within 2 to 6 but reach neither edge. The two at_least(1, ...) checks close that gap, and
    // different characters may satisfy them.
    const Check within = every(chars, in_rows(top, bottom));
    const Check reaches_top = at_least(1, chars, uses_row(top));
    const Check reaches_bottom = at_least(1, chars, uses_row(bottom));
    return {shown(chars) + " lie in rows " + std::to_string(top) + " to " + std::to_string(bottom) +
                " and reach both",
            [=](const FontTable& table) {
                std::string failures;
                // All three parts run even after one has failed, so the message names each broken
                // one. The result stays empty only if none adds to it.
                for (const Check& part : {within, reaches_top, reaches_bottom}) {
                    const std::string failure = part.failure(table);
                    if (!failure.empty()) {
                        failures += "[" + part.description + ": " + failure + "] ";
                    }
                }
                return failures;
            }};
}

// The listed characters share one glyph, and no other character has it.
Check shared_glyph(const std::string& chars, bool exclusive) {
    // The characters are compared with the first of them, so chars must not be empty.
    return {shown(chars) + " share one glyph" + (exclusive ? " that no other character has" : ""),
            [=](const FontTable& table) -> std::string {
                const Glyph shared = glyph_of(table, chars[0]);
                std::string wrong;
                for (const char c : every_character()) {
                    const bool listed = chars.find(c) != std::string::npos;
                    const bool same = std::memcmp(glyph_of(table, c), shared, 6) == 0;
                    // A listed character is wrong if its bytes differ; an unlisted one is wrong
                    // only if its bytes match and exclusive is set. With "0Oo" and false, another
                    // character may therefore have the same shape without failing.
                    if (listed ? !same : (exclusive && same)) {
                        wrong += c;
                    }
                }
                return wrong.empty() ? "" : "wrong: " + shown(wrong);
            }};
}

int distinct_glyphs(const FontTable& table, bool count_the_empty_glyph) {
    // Holds vectors, not pointers, so that glyphs are compared by their bytes and equal ones
    // collapse into a single entry.
    std::set<std::vector<std::uint8_t>> seen;
    for (const auto& glyph : table) {
        // When counted, the empty glyph adds one to the result however many characters have it.
        if (count_the_empty_glyph || !is_empty(glyph)) {
            seen.insert(std::vector<std::uint8_t>(glyph, glyph + 6));
        }
    }
    return static_cast<int>(seen.size());
}

Check distinct_glyph_count(int expected, bool count_the_empty_glyph) {
    // The two arms of the conditional share the type std::string, so this lambda needs no written
    // return type.
    return {std::to_string(expected) + " distinct glyphs", [=](const FontTable& table) {
                const int count = distinct_glyphs(table, count_the_empty_glyph);
                return count == expected ? "" : std::to_string(count) + " distinct";
            }};
}

Check non_empty_glyphs_all_differ() {
    return {"no two non-empty glyphs are equal", [](const FontTable& table) -> std::string {
                std::string duplicated;
                for (int a = 0; a < 96; ++a) {
                    for (int b = a + 1; b < 96; ++b) {
                        // Testing only a for emptiness is enough: if the bytes are equal, b is
                        // empty as well. Since b starts after a, no glyph meets itself and each
                        // pair is reported once.
                        if (!is_empty(table[a]) && std::memcmp(table[a], table[b], 6) == 0) {
                            duplicated += shown(static_cast<char>(a + 32)) + "=" +
                                          shown(static_cast<char>(b + 32)) + " ";
                        }
                    }
                }
                return duplicated;
            }};
}

struct Characteristics {
    const char* name;                 // as in the font registry
    // May be written in any order, because the test sorts a copy before comparing. The
    // font_SUPERDIG row, for one, has '}' ahead of '|'.
    std::string empty;                // exactly these glyphs are all zero bytes
    // Must be in alphabetical order: the test compares it unsorted with letters collected from a
    // to z. Building it with without(lower_case, ...) keeps that order.
    std::string lower_like_capitals;  // exactly these letters have the bytes of their capitals
    bool most_set_bits;               // more set bits in all than any other table
    // Run one after another on the same table; a failed check does not stop those after it.
    std::vector<Check> face;
};

// GoogleTest finds this through the namespace of the argument and uses it to print the parameter.
// Without it the fallback would dump the raw bytes of the struct.
void PrintTo(const Characteristics& font, std::ostream* out) {
    *out << font.name;
}

const std::string space_and_127 = " \x7f";

// Builds the whole list anew on each call. The values of a row follow the order of the fields in
// Characteristics: name, empty glyphs, letters like their capitals, the most_set_bits flag and
// then the checks. Only font_acme_5_outlines sets the flag, and no second table could, as the
// comparison behind it is strict.
std::vector<Characteristics> all_characteristics() {
    // For checks on the entire table, empty glyphs included. Where these would distort a count
    // they are taken out: in font_aztech the space, '~' and 127 are empty and so leave column 0
    // blank too, which would turn the 81 into 84.
    const std::string all = every_character();
    return {
        {"font_5x5",
         space_and_127,
         lower_case,
         false,
         {
             band(capitals, 2, 6),
             every(capitals, in_columns(0, 4)),
             every(capitals, width_is(5)),
             band(digits, 2, 6),
             every(digits, in_columns(0, 4)),
             every(without(digits, "1"), width_is(5)),
             every("1", width_is(3)),
             none_of(without(all, "_"), uses_column(5)),
             at_least(1, punctuation, uses_row(0)),
             at_least(1, punctuation, uses_row(1)),
             at_least(1, punctuation, uses_row(7)),
         }},
        {"font_7linedigital",
         space_and_127,
         without(lower_case, "abghly"),
         false,
         {
             none_of(all, uses_row(7)),
             none_of(all, uses_column(4)),
             none_of(all, uses_column(5)),
             band(capitals, 0, 6),
             every(capitals, in_columns(0, 3)),
             band(digits, 0, 6),
             every(digits, in_columns(0, 3)),
             every(all, made_of_whole_segments()),
             shared_glyph("0Oo", false),
             shared_glyph("2Zz", false),
             // The 42 include the empty glyph of the space and 127: a table entry like any
             // other, and one of the shapes a seven-segment display can show.
             distinct_glyph_count(42, true),
         }},
        {"font_BMplain",
         space_and_127,
         "",
         false,
         {
             none_of(all, uses_row(7)),
             band(without(capitals, "Q"), 1, 5),
             every("Q", in_rows(1, 6)),
             every("Q", uses_row(6)),
             every(without(capitals, "I"), width_is(5)),
             every("I", width_is(3)),
             band(digits, 1, 5),
             band(without(lower_case, "gjpqy"), 2, 5),
             every("gjpqy", in_rows(2, 6)),
             every("gjpqy", uses_row(6)),
         }},
        {"font_Blokus",
         space_and_127,
         "",
         false,
         {
             mostly(capitals, in_rows(1, 6)),
             every(capitals, width_between(3, 6)),
             at_least(3, capitals, first_column_is(1)),
             // Old-style figures.
             every("0134579", top_row_is(3)),
             every("34579", bottom_row_is(7)),
             every("01", in_rows(3, 6)),
             every("268", top_row_is(1)),
             every("268", bottom_row_is(6)),
             // x-height letters in rows 3 to 6; the ascenders of b, d, h, k and l from row 0;
             // only the five descenders reach row 7.
             every("acemnorsuvwxz", in_rows(3, 6)),
             every("bdhkl", uses_row(0)),
             every("gjpqy", uses_row(7)),
             none_of(without(lower_case, "gjpqy"), uses_row(7)),
         }},
        {"font_HISKYF21",
         space_and_127,
         lower_case,
         false,
         {
             band(capitals, 2, 6),
             mostly(capitals, width_between(5, 6)),
             every("I", width_is(1)),
             band(digits, 2, 6),
             shared_glyph("^`{}~", true),
         }},
        {"font_Minimum",
         space_and_127,
         lower_case,
         false,
         {
             none_of(all, uses_row(0)),
             none_of(all, uses_row(7)),
             band(without(capitals, "Q"), 1, 5),
             every("Q", in_rows(1, 6)),
             every("Q", uses_row(6)),
             every(capitals, width_between(3, 6)),
             band(digits, 1, 5),
         }},
        {"font_SUPERDIG",
         " #%*^`{}|~\x7f",
         lower_case,
         false,
         {
             band(capitals, 2, 6),
             every(without(capitals, "I"), width_between(5, 6)),
             every("I", width_is(2)),
             every(capitals, strokes_at_least_two_wide()),
             band(digits, 2, 6),
             every(digits, width_between(4, 6)),
         }},
        {"font_acme_5_outlines",
         space_and_127,
         lower_case,
         true,
         {
             band(capitals, 0, 6),
             every(without(capitals, "IMNW"), width_is(5)),
             every("I", width_is(3)),
             every("MNW", width_is(6)),
             every(capitals, encloses_a_hole()),
             band(digits, 0, 6),
             every(without(digits, "1"), width_is(5)),
             every("1", width_is(3)),
         }},
        {"font_aztech",
         " ~\x7f",
         "",
         false,
         {
             band(capitals, 1, 5),
             mostly(capitals, in_columns(1, 5)),
             band(digits, 1, 5),
             band(lower_case, 1, 7),
             every("efgjpqsyz", uses_row(7)),
             none_of(without(lower_case, "efgjpqsyz"), uses_row(7)),
             exactly(81, without(all, " ~\x7f"), column_blank(0)),
         }},
        {"font_crackers",
         space_and_127,
         "",
         false,
         {
             none_of(all, uses_row(0)),
             band(capitals, 1, 6),
             every(capitals, strokes_at_least_two_wide()),
             band(digits, 1, 6),
             band(lower_case, 2, 6),
         }},
        {"font_haiku",
         space_and_127,
         "",
         false,
         {
             // Rows 1 to 6, and eight capitals with a tail of one pixel in row 7.
             every(capitals, in_rows(1, 7)),
             at_least(1, capitals, uses_row(1)),
             at_least(1, capitals, uses_row(6)),
             exactly(8, capitals, uses_row(7)),
             every(capitals, at_most_one_pixel_in_row(7)),
             mostly(capitals, in_columns(1, 5)),
             band(digits, 1, 6),
             every(digits, in_columns(1, 5)),
             band(lower_case, 1, 7),
             shared_glyph("#%<>\\^`{}~", true),
         }},
        {"font_sloth",
         space_and_127,
         "cjlmopqvw",
         false,
         {
             mostly(capitals, width_is(6)),
             mostly(capitals, in_rows(2, 4)),
             every(capitals, in_rows(0, 6)),
             at_least(2, capitals, uses_row_either(0, 6)),
             mostly(digits, in_rows(2, 6)),
             mostly(digits, width_is(6)),
         }},
        {"font_zxpix",
         space_and_127,
         "",
         false,
         {
             band(capitals, 0, 5),
             every(capitals, width_is(6)),
             band(digits, 0, 5),
             every(digits, width_is(6)),
             band(lower_case, 0, 7),
             every("gpqy", uses_row(7)),
             none_of(without(lower_case, "gpqy"), uses_row(7)),
             non_empty_glyphs_all_differ(),
         }},
    };
}

// Adds up the lit pixels of all 96 glyphs, counting a shape again for each character that has it.
int set_bits(const FontTable& table) {
    int count = 0;
    for (const auto& glyph : table) {
        for (int i = 0; i < 6; ++i) {
            for (int row = 0; row < 8; ++row) {
                count += (glyph[i] >> row) & 1u;
            }
        }
    }
    return count;
}

// Carries no state of its own; it exists so that each row of expectations runs as a separate test.
class FontCharacteristics : public testing::TestWithParam<Characteristics> {};

TEST_P(FontCharacteristics, TheTableKeepsTheCharacterOfItsFace) {
    const Characteristics& font = GetParam();
    const FontTable* const found = find_builtin_font(font.name);
    // ASSERT, not EXPECT, because the pointer is dereferenced next and the rest of the test needs
    // a table.
    ASSERT_NE(found, nullptr) << "not in the font registry";
    const FontTable& table = *found;
    // The literal 96 and 6 in the helpers above depend on this size, so a change of the format
    // stops the build here instead of letting them read wrong bytes.
    static_assert(sizeof(FontTable) == 576, "96 glyphs of 6 bytes, no header");

    std::string empty;
    for (const char c : every_character()) {
        if (is_empty(glyph_of(table, c))) {
            empty += c;
        }
    }
    // A copy, because the parameter is const and cannot be sorted in place.
    std::string expected_empty = font.empty;
    std::sort(expected_empty.begin(), expected_empty.end());
    EXPECT_EQ(shown(empty), shown(expected_empty)) << "the empty glyphs";

    std::string lower_like_capitals;
    for (const char c : lower_case) {
        // In ASCII a capital lies 32 below its lower-case letter: 'a' is 97 and 'A' is 65.
        if (std::memcmp(glyph_of(table, c), glyph_of(table, static_cast<char>(c - 32)), 6) == 0) {
            lower_like_capitals += c;
        }
    }
    EXPECT_EQ(shown(lower_like_capitals), shown(font.lower_like_capitals))
        << "the lower-case letters with the bytes of their capitals";

    if (font.most_set_bits) {
        for (const BuiltinFont& other : builtin_fonts) {
            // Skips the font's own entry by comparing addresses; measured against itself it would
            // fail the strict comparison below. A tie with another table fails too.
            if (other.table != found) {
                EXPECT_GT(set_bits(table), set_bits(*other.table)) << other.name;
            }
        }
    }

    for (const Check& check : font.face) {
        const std::string failure = check.failure(table);
        // The failure text is evidence and verdict in one, so a check that returns any text at all
        // fails here, with its description in front.
        EXPECT_TRUE(failure.empty()) << check.description << ": " << failure;
    }
}

// A font added to the registry must be described here too.
TEST(FontCharacteristicsList, DescribesEveryFontOfTheRegistryOnce) {
    std::vector<std::string> described;
    for (const Characteristics& font : all_characteristics()) {
        described.push_back(font.name);
    }
    std::vector<std::string> registered;
    for (const BuiltinFont& font : builtin_fonts) {
        registered.push_back(font.name);
    }
    // Only the described names are sorted, so equality also requires the registry to list its
    // fonts in byte order: digits before capitals before lower case, font_BMplain ahead of
    // font_Blokus. Comparing whole vectors catches a missing, surplus or doubled name.
    std::sort(described.begin(), described.end());
    EXPECT_EQ(described, registered);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, FontCharacteristics, testing::ValuesIn(all_characteristics()),
                         [](const testing::TestParamInfo<Characteristics>& info) {
                             // Puts the font's name in the test name instead of an index.
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, so a new font name has to meet both
                             // conditions.
                             return std::string(info.param.name);
                         });

struct TellingGlyph {
    // Used only in the failure message; the glyph itself is read through the table pointer, so
    // this test does not go through the registry.
    const char* font_name;
    const FontTable* table;
    char character;
    std::uint8_t bytes[6];
};

// Pins whole glyphs where the checks above allow many shapes. The '0' of font_5x5, for example,
// has 0x64, 0x54 and 0x4C between its sides: beside rows 2 and 6 they light rows 5, 4 and 3, a
// slash rising to the right.
TEST(FontTellingGlyphs, TheirBytesAreExact) {
    const TellingGlyph glyphs[] = {
        {"font_5x5", &font_5x5, 'A', {0x7C, 0x24, 0x24, 0x24, 0x7C, 0x00}},
        {"font_5x5", &font_5x5, '0', {0x7C, 0x64, 0x54, 0x4C, 0x7C, 0x00}},
        {"font_5x5", &font_5x5, '!', {0x5C, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"font_5x5", &font_5x5, '_', {0x40, 0x40, 0x40, 0x40, 0x40, 0x40}},
        {"font_acme_5_outlines", &font_acme_5_outlines, 'A', {0x7F, 0x41, 0x75, 0x41, 0x7F, 0x00}},
        {"font_acme_5_outlines", &font_acme_5_outlines, '0', {0x7F, 0x41, 0x5D, 0x41, 0x7F, 0x00}},
        {"font_acme_5_outlines", &font_acme_5_outlines, 'M', {0x7F, 0x41, 0x3B, 0x3B, 0x41, 0x7F}},
        {"font_acme_5_outlines", &font_acme_5_outlines, '!', {0x7F, 0x51, 0x7F, 0x00, 0x00, 0x00}},
        {"font_7linedigital", &font_7linedigital, 'A', {0x36, 0x09, 0x09, 0x36, 0x00, 0x00}},
        {"font_7linedigital", &font_7linedigital, '0', {0x36, 0x41, 0x41, 0x36, 0x00, 0x00}},
        {"font_HISKYF21", &font_HISKYF21, '~', {0x00, 0x7F, 0x41, 0x7F, 0x00, 0x00}},
        {"font_haiku", &font_haiku, '~', {0x00, 0x7F, 0x40, 0x40, 0x7F, 0x00}},
        {"font_zxpix", &font_zxpix, 'A', {0x3E, 0x09, 0x09, 0x09, 0x09, 0x3E}},
    };
    for (const TellingGlyph& g : glyphs) {
        const Glyph actual = glyph_of(*g.table, g.character);
        // Vectors make the comparison go by content; the bare pointers would be compared as
        // addresses. The elements are widened to int so that a failure prints plain numbers and
        // not characters.
        EXPECT_EQ(std::vector<int>(actual, actual + 6), std::vector<int>(g.bytes, g.bytes + 6))
            << g.font_name << " '" << g.character << "'";
    }
}

}  // namespace
