// The code points font-import takes from a font: --range LIST ("32-126,0xB0,0x400-0x44F") and
// --fallback CODEPOINT.
#ifndef TOOLS_FONT_FILES_CODE_POINTS_H
#define TOOLS_FONT_FILES_CODE_POINTS_H

#include <string>
#include <vector>

namespace font_files {

struct CodeRange {
    int first = 0;
    int last = 0;
};

// Sorted ranges that neither overlap nor touch.
using CodeRanges = std::vector<CodeRange>;

// 32-126 and 160-255: printable ASCII and Latin-1.
CodeRanges default_code_ranges();

// One code point, decimal or 0x hexadecimal, from 0 to 0x10FFFF. False with the reason.
bool parse_code_point(const std::string& text, int& code, std::string& error);

// Code points and ranges FIRST-LAST, separated by commas, merged into sorted ranges.
bool parse_code_ranges(const std::string& text, CodeRanges& ranges, std::string& error);

bool contains(const CodeRanges& ranges, int code);

// The ranges with one more code point.
CodeRanges with_code(CodeRanges ranges, int code);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_CODE_POINTS_H
