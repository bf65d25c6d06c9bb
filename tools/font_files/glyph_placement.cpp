/*
 * Moves the glyphs of a bitmap font into the fixed cells of a FontTable, one byte per column. A
 * baseline row and a left column, given or derived from the font's box, fix where each glyph's box
 * lands; place and fits answer that for both place_glyphs and fits_cell, so the two agree.
 * Placement checks all glyphs in range before it sets a pixel, and its report is what
 * placement_warnings turns into text.
 */
#include "tools/font_files/glyph_placement.h"

#include <algorithm>
#include <cstring>

namespace font_files {

namespace {

std::string count_of(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

constexpr int cell_columns = 6;
constexpr int cell_rows = 8;
constexpr int usual_baseline_row = 6;

// Here ascent counts the box's rows from y = 0 up and descent those below. The top row fits if the
// baseline is at least ascent - 1, the bottom row if it is at most 7 - descent. A box of height 8
// at offset -2 has 6 and 2: max(6, 5) = 6, then min(6, 5) = 5, which fills rows 0 to 7. A taller
// box cannot fit whole, so it keeps the usual row.
int default_baseline_row(const BitmapFont& font) {
    const int ascent = font.box_height + font.box_y_offset;
    const int descent = -font.box_y_offset;
    if (font.box_height > cell_rows) {
        return usual_baseline_row;
    }
    // Clamped to the cell: a box wholly above or below the baseline makes its glyphs misfits
    // to report or crop, not a baseline that nobody asked for.
    return std::clamp(std::min(std::max(usual_baseline_row, ascent - 1), cell_rows - 1 - descent),
                      0, cell_rows - 1);
}

// Where a glyph's box starts before any clipping; both values may be negative or beyond the cell.
struct Span {
    int first_column;
    int first_row;  // the box's top row in the cell
};

// Font y runs up and cell rows run down, so the glyph's top y is subtracted from the baseline: on
// baseline 6, a glyph 7 high at y_offset 0 starts on row 0. Columns count from the left edge of
// the font's box, so a negative x_offset need not fall outside.
Span place(const BitmapGlyph& glyph, const BitmapFont& font, int baseline, int left) {
    return {left + glyph.x_offset - font.box_x_offset,
            baseline - (glyph.y_offset + glyph.height - 1)};
}

// Judges the whole box, not the lit pixels, so blank margins can make a glyph a misfit. A box
// without area has nothing to cut and fits anywhere.
bool fits(const BitmapGlyph& glyph, const Span& span) {
    return glyph.width == 0 || glyph.height == 0 ||
           (span.first_column >= 0 && span.first_column + glyph.width <= cell_columns &&
            span.first_row >= 0 && span.first_row + glyph.height <= cell_rows);
}

std::string size_of(const BitmapGlyph& glyph) {
    return std::to_string(glyph.width) + " x " + std::to_string(glyph.height) + " pixels";
}

// Names one glyph in detail and the rest by number; others leaves out the named one. The last
// column and row are inclusive, which holds because a misfit is at least one pixel wide and high.
std::string misfit_message(const BitmapGlyph& glyph, const Span& span, int baseline, int left,
                           int others) {
    std::string message = "glyph " + glyph_label(glyph.code) + " is " + size_of(glyph);
    if (glyph.width > cell_columns || glyph.height > cell_rows) {
        message += ", larger than the 6 x 8 cell";
    } else {
        message += " and lands on columns " + std::to_string(span.first_column) + " to " +
                   std::to_string(span.first_column + glyph.width - 1) + ", rows " +
                   std::to_string(span.first_row) + " to " +
                   std::to_string(span.first_row + glyph.height - 1) + " (baseline row " +
                   std::to_string(baseline) + ", left column " + std::to_string(left) +
                   "), outside the 6 x 8 cell";
    }
    if (others > 0) {
        message += ", as do " + std::to_string(others) + " more";
    }
    return message + "; --crop cuts them to the cell";
}

}  // namespace

bool place_glyphs(const BitmapFont& font, const PlacementOptions& options, FontTable& table,
                  PlacementReport& report, std::string& error) {
    report = PlacementReport{};
    error.clear();
    // Pixels are ORed in below, so the table has to start at zero. It also stays all zero when
    // this function returns false.
    std::memset(table, 0, sizeof(FontTable));
    const int baseline = options.baseline_row.value_or(default_baseline_row(font));
    const int left = options.left_column.value_or(0);
    if (baseline < 0 || baseline >= cell_rows) {
        error = "the baseline row must be from 0 to 7";
        return false;
    }
    if (left < 0 || left >= cell_columns) {
        error = "the left column must be from 0 to 5";
        return false;
    }
    report.baseline_row = baseline;
    report.left_column = left;
    report.ignored_glyphs = font.ignored_glyphs;

    // Indexing by code puts the glyphs in code order whatever order the font has them in, so the
    // first misfit, the missing codes and the cropped list all follow it. If a code occurs twice,
    // the later glyph is used.
    std::vector<const BitmapGlyph*> by_code(last_code - first_code + 1, nullptr);
    for (const BitmapGlyph& glyph : font.glyphs) {
        if (glyph.code < first_code || glyph.code > last_code) {
            // Adds to the count taken over from the font above.
            ++report.ignored_glyphs;
        } else {
            by_code[std::size_t(glyph.code - first_code)] = &glyph;
        }
    }
    const BitmapGlyph* first_misfit = nullptr;
    int misfits = 0;
    // A pass of its own, so that the error can give the full number of misfits and no pixel is
    // written before a refusal.
    for (const BitmapGlyph* glyph : by_code) {
        if (glyph != nullptr && !fits(*glyph, place(*glyph, font, baseline, left))) {
            first_misfit = first_misfit == nullptr ? glyph : first_misfit;
            ++misfits;
        }
    }
    if (first_misfit != nullptr && !options.crop) {
        error = misfit_message(*first_misfit, place(*first_misfit, font, baseline, left), baseline,
                               left, misfits - 1);
        return false;
    }

    for (int code = first_code; code <= last_code; ++code) {
        const BitmapGlyph* glyph = by_code[std::size_t(code - first_code)];
        if (glyph == nullptr) {
            report.missing_codes.push_back(code);
            continue;
        }
        const Span span = place(*glyph, font, baseline, left);
        int lost = 0;
        for (int row = 0; row < glyph->height; ++row) {
            for (int column = 0; column < glyph->width; ++column) {
                if (!glyph->lit(column, row)) {
                    continue;
                }
                const int x = span.first_column + column;
                const int y = span.first_row + row;
                if (x < 0 || x >= cell_columns || y < 0 || y >= cell_rows) {
                    ++lost;
                } else {
                    // Row 0 goes to bit 0 of the column's byte; y is at most 7 here, so the bit
                    // stays within the byte.
                    table[code - first_code][x] |= static_cast<std::uint8_t>(1u << y);
                }
            }
        }
        // A misfit can get here only with crop set. It is recorded even if lost is 0, when just
        // blank margin was cut.
        if (!fits(*glyph, span)) {
            report.cropped.push_back({code, lost});
        }
    }
    return true;
}

// Looks at glyphs outside 32 to 127 as well, which place_glyphs would merely count as ignored. A
// font without glyphs fits.
bool fits_cell(const BitmapFont& font, const PlacementOptions& options) {
    const int baseline = options.baseline_row.value_or(default_baseline_row(font));
    const int left = options.left_column.value_or(0);
    return std::all_of(font.glyphs.begin(), font.glyphs.end(), [&](const BitmapGlyph& glyph) {
        return fits(glyph, place(glyph, font, baseline, left));
    });
}

std::vector<std::string> placement_warnings(const PlacementReport& report) {
    std::vector<std::string> warnings;
    if (!report.missing_codes.empty()) {
        std::string line = count_of(report.missing_codes.size(), "character") +
                           " missing from the font, left empty:";
        for (const int code : report.missing_codes) {
            line += " " + glyph_label(code);
        }
        warnings.push_back(line);
    }
    if (report.ignored_glyphs > 0) {
        warnings.push_back(count_of(std::size_t(report.ignored_glyphs), "glyph") +
                           " for characters outside 32 to 127 ignored");
    }
    if (!report.cropped.empty()) {
        std::string line = count_of(report.cropped.size(), "glyph") + " cropped to the cell";
        std::string lost;
        for (const CroppedGlyph& glyph : report.cropped) {
            // Glyphs that lost nothing count in the total above but are not listed by name.
            if (glyph.lost_pixels > 0) {
                lost += " " + glyph_label(glyph.code) + " " + std::to_string(glyph.lost_pixels);
            }
        }
        line += lost.empty() ? ", no lit pixel lost" : "; lit pixels lost:" + lost;
        warnings.push_back(line);
    }
    return warnings;
}

}  // namespace font_files
