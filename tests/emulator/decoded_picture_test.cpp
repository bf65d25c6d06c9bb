// PNG pictures that declare or hold more than they should: refused before they are decoded,
// since a decoder makes room for whatever a file claims and may run on past a cut-off stream.
// Every case is a real picture written by write_png, then changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/pictures/decoded_picture.h"
#include "emulator/pictures/image_file.h"
#include "tests/emulator/program_run.h"

namespace {

// PNG stores numbers with the highest byte first, so 00 00 01 90 gives 400. Each char becomes an
// unsigned byte before it is widened; where char is signed, one from 0x80 up would otherwise fill
// the upper bits with ones.
std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint8_t(bytes[at + 3]);
}

void set_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + std::size_t(i)] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// Where the first chunk of the type starts (its length field).
std::size_t chunk_at(const std::string& png, const std::string& type) {
    // The 8 skips the PNG signature. A chunk is a 4-byte length, a 4-byte type, its data and a
    // 4-byte checksum, so the next one starts 12 bytes plus the length further on. The type must
    // be present, since the loop stops only when it finds it.
    std::size_t at = 8;
    while (png.compare(at + 4, 4, type) != 0) {
        at += 12 + u32_at(png, at);
    }
    return at;
}

// The header chunk comes first and its data starts at 16: 8 bytes of signature, then its length
// and type. The width is there and the height 4 bytes later. The checksum keeps its old value, so
// the expected messages about size must not depend on it matching.
std::string declared_size(std::string png, std::uint32_t width, std::uint32_t height) {
    set_u32(png, 16, width);
    set_u32(png, 20, height);
    return png;
}

// The IDAT chunk keeps only the first half of its compressed data.
std::string stream_cut_in_half(const std::string& png) {
    const std::size_t at = chunk_at(png, "IDAT");
    const std::uint32_t length = u32_at(png, at);
    // The data starts 8 bytes into the chunk. The second piece begins at the chunk's checksum, so
    // the later chunks follow unchanged.
    std::string cut = png.substr(0, at + 8 + length / 2) + png.substr(at + 8 + length);
    // With the length corrected, a walk over the chunks still reaches IEND, and the short pixel
    // data is the only thing left to report.
    set_u32(cut, at, length / 2);
    return cut;
}

std::string chunk_longer_than_the_file(std::string png) {
    // This is within the largest length PNG allows, so only comparing it with the size of the file
    // can refuse it.
    set_u32(png, chunk_at(png, "IDAT"), 0x7ffffff0u);
    return png;
}

struct PngCase {
    const char* what;
    std::string bytes;
    std::string message;  // after "\"PATH\" is "
};

TEST(PngGolden, ADeclaredSizeOrPixelDataThatCannotBeTrueIsRefusedBeforeDecoding) {
    TemporaryFolder folder;
    std::string reason;
    ASSERT_TRUE(emulator::write_png(folder.file("real.png"),
                                    emulator::RgbaImage(400, 300, 0x102030ffu), reason))
        << reason;
    const std::string real = read_file(folder.file("real.png"));
    const std::string limit = " pixels (each side must be 1 to 4096)";
    // The header's bit depth is at 24, its colour type at 25 and its interlace method at 28. The
    // format case keeps a depth of 8 and sets colour type 5, which PNG does not define. At 400 x
    // 301 the data is one row short, and at 400 x 299 one row is left over.
    const std::vector<PngCase> cases = {
        {"0 x 0", declared_size(real, 0, 0), "a PNG picture of 0 x 0" + limit},
        {"1 x 100000", declared_size(real, 1, 100000), "a PNG picture of 1 x 100000" + limit},
        {"65535 x 65535", declared_size(real, 65535, 65535),
         "a PNG picture of 65535 x 65535" + limit},
        {"more pixels than its data", declared_size(real, 400, 301),
         "a truncated PNG picture (its pixel data ends early)"},
        {"fewer pixels than its data", declared_size(real, 400, 299),
         "a damaged PNG picture (its pixel data does not fit its size)"},
        {"a stream cut in half", stream_cut_in_half(real),
         "a truncated PNG picture (its pixel data ends early)"},
        {"a chunk longer than the file", chunk_longer_than_the_file(real),
         "a truncated PNG picture (a chunk runs past the end of the file)"},
        {"no IEND", real.substr(0, chunk_at(real, "IEND")),
         "a truncated PNG picture (a chunk runs past the end of the file)"},
        {"an unknown pixel format", real.substr(0, 24) + "\x08\x05" + real.substr(26),
         "a PNG picture of an unknown pixel format"},
        // Interlace methods are 0 (none) and 1 (Adam7); the header check refuses any other.
        {"interlace method 2", real.substr(0, 28) + "\x02" + real.substr(29),
         "a PNG picture of an unknown pixel format"},
        {"interlace method 255", real.substr(0, 28) + "\xff" + real.substr(29),
         "a PNG picture of an unknown pixel format"},
    };
    for (const PngCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string path = folder.file("golden.png");
        write_file(path, test.bytes);
        emulator::BitPicture picture;
        EXPECT_FALSE(emulator::read_bit_picture(path, picture, reason));
        // The whole message is compared, so text left in the shared reason by an earlier case
        // would show.
        EXPECT_EQ(reason, "\"" + path + "\" is " + test.message);
    }
    emulator::BitPicture picture;
    // The unchanged file has to be accepted, which shows that the refusals above come from the
    // changes and not from the picture they start with.
    ASSERT_TRUE(emulator::read_bit_picture(folder.file("real.png"), picture, reason)) << reason;
    EXPECT_EQ(picture.width, 400);
    EXPECT_EQ(picture.height, 300);
}

TEST(PngGolden, DecodedPixelsBecomeBitsOnlyWithinTheLimitAndTheirBytes) {
    // Two pixels, bright and dark, then a grey just below half brightness (3 * 127 = 381).
    const std::uint8_t rgba[] = {255, 255, 255, 255, 0, 0, 0, 255, 127, 127, 127, 255};
    emulator::BitPicture picture;
    std::string reason;
    ASSERT_TRUE(emulator::bit_picture_from_rgba(3, 1, rgba, sizeof rgba, picture, reason))
        << reason;
    // The first pixel goes into the highest bit and a bright pixel is a 1. The three pixels give
    // 1, 0, 0, padded with zeros to 0x80; the grey counts as dark because 381 is below half of 3 *
    // 255, which is 382.5.
    EXPECT_EQ(picture.bits, std::vector<std::uint8_t>{0x80});

    // The buffer holds only 12 bytes, yet these sizes must be refused for their sides and not for
    // missing pixels. 4097 is one past the limit.
    for (const auto& [width, height] : {std::pair{0u, 0u}, std::pair{1u, 100000u},
                                        std::pair{65535u, 65535u}, std::pair{4097u, 1u}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        EXPECT_FALSE(
            emulator::bit_picture_from_rgba(width, height, rgba, sizeof rgba, picture, reason));
        EXPECT_NE(reason.find("each side must be 1 to 4096"), std::string::npos) << reason;
        // The picture still held a bit from the success above, so the first refusal shows that a
        // failure empties it.
        EXPECT_TRUE(picture.bits.empty());
    }
    // Four pixels need 16 bytes and there are 12, while both sides are within the limit, so only
    // the check on the byte count can refuse this.
    EXPECT_FALSE(emulator::bit_picture_from_rgba(2, 2, rgba, sizeof rgba, picture, reason));
    EXPECT_EQ(reason, "a decoded picture with fewer pixels than its size");
}

}  // namespace
