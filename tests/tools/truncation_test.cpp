// Every way a font file can end early: the readers must refuse each prefix of a real font
// with a message, and never read past the bytes they were given (the sanitizer run checks
// the latter).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "renderer/fonts.h"
#include "tests/tools/external_tools.h"
#include "tests/tools/font_import_support.h"
#include "tools/font_files/bdf_writer.h"
#include "tools/font_files/pcf_reader.h"

namespace {

// The end of the last table the importer reads (properties, metrics, bitmaps, encodings),
// from the table of contents: tables after it (widths, names, accelerators) are not needed, and
// Debian's own files have one that runs past the end of the file.
std::size_t end_of_needed_tables(const std::string& pcf) {
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(pcf[at])) |
               std::uint32_t(std::uint8_t(pcf[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(pcf[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(pcf[at + 3])) << 24;
    };
    std::size_t end = 0;
    for (std::uint32_t i = 0; i < u32(4); ++i) {
        const std::uint32_t type = u32(8 + 16 * i);
        if (type == 1 || type == 4 || type == 8 || type == 32) {
            end =
                std::max<std::size_t>(end, u32(8 + 16 * i + 12) + std::size_t(u32(8 + 16 * i + 8)));
        }
    }
    return end;
}

TEST(Truncation, EveryPrefixOfAPcfFontIsRefusedUntilItHoldsEveryTableRead) {
    const std::string compressed = file_contents(x11_misc_fonts + "4x6.pcf.gz");
    std::string pcf;
    std::string error;
    ASSERT_TRUE(font_files::inflate_gzip(compressed, pcf, error)) << error;
    const ImportResult whole = import_font(pcf);
    ASSERT_TRUE(whole.ok) << whole.error;
    const std::size_t needed = end_of_needed_tables(pcf);
    ASSERT_GT(needed, pcf.size() / 2);
    for (std::size_t length = 0; length < pcf.size(); length += 37) {
        const ImportResult result = import_font(pcf.substr(0, length));
        if (length < needed) {
            EXPECT_FALSE(result.ok) << length;
            EXPECT_FALSE(result.error.empty()) << length;
        } else {
            ASSERT_TRUE(result.ok) << length << ": " << result.error;
            EXPECT_TRUE(same_table(result.table, whole.table)) << length;
        }
    }
}

TEST(Truncation, EveryPrefixOfACompressedFontIsRefusedAsTruncatedGzip) {
    const std::string compressed = file_contents(x11_misc_fonts + "4x6.pcf.gz");
    for (std::size_t length = 2; length < compressed.size(); length += 101) {
        EXPECT_EQ(import_font(compressed.substr(0, length)).error, "truncated gzip data") << length;
    }
}

TEST(Truncation, EveryPrefixOfABdfFontEndingAtALineIsRefusedAsTruncated) {
    const std::string bdf = font_files::bdf_font(font_5x5, "font_5x5");
    int prefixes = 0;
    for (std::size_t end = bdf.find('\n'); end + 1 < bdf.size(); end = bdf.find('\n', end + 1)) {
        const ImportResult result = import_font(bdf.substr(0, end + 1));
        EXPECT_EQ(result.error.rfind("truncated: the file ends ", 0), 0u)
            << "a prefix of " << end + 1 << " bytes: " << result.error;
        ++prefixes;
    }
    EXPECT_GT(prefixes, 96 * 14);
}

}  // namespace

namespace {

// Offsets and sizes in the table of contents and the table headers set to 0xff one byte at a
// time: each damaged file is either still read whole or refused with a reason and nothing
// else, never read out of bounds.
TEST(Damage, EachByteOfTheTableOfContentsAndTableHeadersSetToFF) {
    const std::string compressed = file_contents(x11_misc_fonts + "4x6.pcf.gz");
    std::string pcf;
    std::string error;
    ASSERT_TRUE(font_files::inflate_gzip(compressed, pcf, error)) << error;
    int refused = 0;
    for (std::size_t at = 0; at < 1200; ++at) {
        std::string damaged = pcf;
        damaged[at] = '\xff';
        const ImportResult result = import_font(damaged);
        EXPECT_TRUE(result.ok || !result.error.empty()) << at;
        refused += !result.ok;
        // A refused file leaves neither glyphs nor a box, however far the reader got.
        font_files::BitmapFont font;
        if (!font_files::read_pcf(damaged, font, error)) {
            EXPECT_TRUE(font.glyphs.empty() && font.box_width == 0 && font.box_height == 0) << at;
        }
    }
    EXPECT_GT(refused, 100);
}

}  // namespace
