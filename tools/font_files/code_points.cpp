/*
 * Parses lists of code points and keeps them as sorted, separate ranges. Text goes through
 * parse_code_ranges, which hands each number to parse_code_point and the collected ranges to
 * merged; with_code merges again after adding one. The lookup in contains relies on that order.
 */
#include "tools/font_files/code_points.h"

#include <algorithm>

#include "tools/font_files/bitmap_font.h"

namespace font_files {

namespace {

CodeRanges merged(CodeRanges ranges) {
    std::sort(ranges.begin(), ranges.end(),
              [](const CodeRange& a, const CodeRange& b) { return a.first < b.first; });
    CodeRanges result;
    for (const CodeRange& range : ranges) {
        // The + 1 also joins ranges that merely touch, such as 32-126 and 127-130. The larger end
        // is kept because a range can lie inside the one before: 32-126 followed by 40-50 still
        // ends at 126.
        if (!result.empty() && range.first <= result.back().last + 1) {
            result.back().last = std::max(result.back().last, range.last);
        } else {
            result.push_back(range);
        }
    }
    return result;
}

}  // namespace

CodeRanges default_code_ranges() {
    return {{32, 126}, {160, 255}};
}

bool parse_code_point(const std::string& text, int& code, std::string& error) {
    const bool hexadecimal =
        text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::size_t start = hexadecimal ? 2 : 0;
    long long value = 0;
    // Eight digits at most, leading zeros included, keep the value far within long long; empty
    // text is refused here too. A bare "0x" counts as decimal and fails at the x.
    bool well_formed = text.size() > start && text.size() - start <= 8;
    for (std::size_t i = start; well_formed && i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hexadecimal && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hexadecimal && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        well_formed = digit >= 0;
        value = value * (hexadecimal ? 16 : 10) + digit;
    }
    if (!well_formed || value > last_code_point) {
        error = "\"" + text + "\" is not a code point (decimal or 0x hexadecimal, 0 to 0x10FFFF)";
        return false;
    }
    code = int(value);
    return true;
}

bool parse_code_ranges(const std::string& text, CodeRanges& ranges, std::string& error) {
    CodeRanges parsed;
    std::size_t start = 0;
    while (true) {
        // With no comma left, find returns npos and min turns it into the end of the text. A
        // trailing comma therefore leaves an empty last item, which is refused.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const std::size_t dash = item.find('-');
        CodeRange range;
        if (!parse_code_point(item.substr(0, dash), range.first, error)) {
            return false;
        }
        range.last = range.first;
        if (dash != std::string::npos) {
            if (!parse_code_point(item.substr(dash + 1), range.last, error)) {
                return false;
            }
            if (range.last < range.first) {
                error = "the range \"" + item + "\" ends before it starts";
                return false;
            }
        }
        parsed.push_back(range);
        if (comma == text.size()) {
            break;
        }
        start = comma + 1;
    }
    // Assigned only once the whole list has parsed, so a failure leaves the caller's ranges as
    // they were.
    ranges = merged(parsed);
    return true;
}

bool contains(const CodeRanges& ranges, int code) {
    // Finds the first range starting after the code; only the one before it can hold the code. For
    // 130 in 32-126 and 160-255 that is 32-126, which ends too early.
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), code,
                                        [](int c, const CodeRange& r) { return c < r.first; });
    return after != ranges.begin() && code <= std::prev(after)->last;
}

CodeRanges with_code(CodeRanges ranges, int code) {
    ranges.push_back({code, code});
    return merged(ranges);
}

}  // namespace font_files
