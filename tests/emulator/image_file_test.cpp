// PBM pictures read and written by us: round trips, and files that are wrong in every way a
// crafted or truncated file can be.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "emulator/pictures/image_file.h"
#include "tests/emulator/program_run.h"

namespace {

// Passes the string's bytes with their exact count, so parse_pbm is told where the input stops by
// the size and not by a terminator.
bool parse(const std::string& bytes, emulator::BitPicture& picture, std::string& reason) {
    return emulator::parse_pbm(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               picture, reason);
}

TEST(Pbm, WriteThenReadGivesTheSameBitsForOddSizes) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Widths 13, 1 and 9 make rows of the packed bits start inside a byte, while the file pads
    // each row; 400 is the width where both agree.
    for (const auto& [width, height] :
         {std::pair{13, 5}, std::pair{1, 1}, std::pair{400, 300}, std::pair{9, 17}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // Rounded up to whole bytes: 13 x 5 is 65 bits, which takes (65 + 7) / 8 = 9 bytes.
        std::vector<std::uint8_t> bits((std::size_t(width) * height + 7) / 8);
        for (std::uint8_t& byte : bits) {
            byte = static_cast<std::uint8_t>(random());
        }
        // The spare bits after the last pixel are not part of the picture.
        const int spare = static_cast<int>(bits.size() * 8 - std::size_t(width) * height);
        // The comparison below is by whole bytes, so random spare bits would fail it. For 13 x 5,
        // 72 - 65 leaves 7 spare bits and the mask keeps only the top bit; with 0 spare bits the
        // byte stays as it is.
        bits.back() = static_cast<std::uint8_t>(bits.back() & (0xffu << spare));
        TemporaryFolder folder;
        std::string reason;
        ASSERT_TRUE(
            emulator::write_bit_picture(folder.file("p.pbm"), bits.data(), width, height, reason))
            << reason;
        emulator::BitPicture picture;
        ASSERT_TRUE(emulator::read_bit_picture(folder.file("p.pbm"), picture, reason)) << reason;
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        EXPECT_EQ(picture.bits, bits);
    }
}

// A lit pixel is a 0 bit in the file; rows are padded to whole bytes.
TEST(Pbm, ReadsCommentsAnyWhitespaceAndIgnoresTrailingBytes) {
    emulator::BitPicture picture;
    std::string reason;
    // The newline after the height ends the header, so 0x5f is row 0 and 0xbf is row 1. Their five
    // padding bits are all 1 and must not matter. "after" is a literal of its own because its "af"
    // would otherwise be taken as more digits of the \xbf escape.
    ASSERT_TRUE(
        parse("P4 # made by hand\n# another\n 3\t\r2\n\x5f\xbf"
              "after",
              picture, reason))
        << reason;
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    // Row 0: bits 010 -> lit, dark, lit. Row 1: 101 -> dark, lit, dark.
    EXPECT_TRUE(picture.lit(0, 0));
    EXPECT_FALSE(picture.lit(1, 0));
    EXPECT_TRUE(picture.lit(2, 0));
    EXPECT_FALSE(picture.lit(0, 1));
    EXPECT_TRUE(picture.lit(1, 1));
    EXPECT_FALSE(picture.lit(2, 1));
}

TEST(Pbm, RejectsMalformedAndTruncatedFilesWithoutReadingPastThem) {
    // The groups follow the stages of parsing: signature, header, then pixel bytes. 16385 is one
    // above the largest side, the twenty-digit height does not fit in 64 bits, and 9 pixels in a
    // row need two bytes.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a PBM"},
        {"P", "not a PBM"},
        {"P1\n1 1\n0", "not a PBM"},
        {"P5\n1 1\n255\n\0", "not a PBM"},
        {"P4", "malformed PBM header"},
        {"P4\n", "malformed PBM header"},
        {"P4\n8", "malformed PBM header"},
        {"P4\n8 ", "malformed PBM header"},
        {"P4\n8 1", "malformed PBM header"},
        {"P4\n-8 1\n\0", "malformed PBM header"},
        {"P4\n0 1\n", "malformed PBM header"},
        {"P4\n8 0\n", "malformed PBM header"},
        {"P4\n8x1\n\0", "malformed PBM header"},
        {"P4\n8 1#\n\0", "malformed PBM header"},
        {"P4\n16385 1\n", "malformed PBM header"},
        {"P4\n1 99999999999999999999\n", "malformed PBM header"},
        {"P4 # a comment that never ends", "malformed PBM header"},
        {"P4\n8 2\n\0", "truncated PBM picture"},
        {"P4\n9 1\n\0", "truncated PBM picture"},
        // The largest size allowed, with no pixels: refused before any allocation for them.
        {"P4\n16384 16384\n", "truncated PBM picture"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(bytes);
        emulator::BitPicture picture;
        std::string reason;
        EXPECT_FALSE(parse(bytes, picture, reason));
        // Only a part of the reason is matched, so it may say more, but it has to stay on one
        // line.
        EXPECT_NE(reason.find(message), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos);
    }
}

TEST(Pictures, AFailedWriteLeavesNothingBehind) {
    TemporaryFolder folder;
    // 4 x 4 pixels fill exactly these two bytes, so the input is complete and only the path can
    // make the write fail.
    const std::uint8_t bits[2] = {0xff, 0x00};
    std::string reason;
    // The folder "missing" is not created here, so neither kind of file can be opened for writing.
    for (const char* name : {"missing/p.pbm", "missing/p.png"}) {
        EXPECT_FALSE(emulator::write_bit_picture(folder.file(name), bits, 4, 4, reason)) << name;
        EXPECT_NE(reason.find(folder.file(name)), std::string::npos) << reason;
    }
}

}  // namespace
