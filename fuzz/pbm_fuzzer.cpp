// libFuzzer target: the PBM reader fed any bytes, as a crafted or truncated golden picture
// would feed it.
//
// A file it refuses must come with a one-line reason. A file it takes must have a size within
// the limit, as many pixel bytes as that size needs, and every pixel as the file's padded rows
// say (a 0 bit is lit).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "emulator/pictures/pbm_file.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "pbm_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emulator::BitPicture picture;
    std::string reason;
    if (!emulator::parse_pbm(data, size, picture, reason)) {
        if (reason.empty() || reason.find('\n') != std::string::npos) {
            fail("a refusal without a one-line reason");
        }
        return 0;
    }
    if (picture.width < 1 || picture.height < 1 || picture.width > emulator::largest_pbm_side ||
        picture.height > emulator::largest_pbm_side) {
        fail("a size outside 1 to 16384 was taken");
    }
    const std::size_t row_bytes = (std::size_t(picture.width) + 7) / 8;
    const std::size_t pixel_bytes = row_bytes * std::size_t(picture.height);
    if (picture.bits.size() != (std::size_t(picture.width) * picture.height + 7) / 8) {
        fail("the bit buffer does not fit the size");
    }
    if (pixel_bytes > size) {
        fail("a picture larger than the file was taken");
    }
    // Where the header ends is plain only in the "P4\nW H\n" form: there every pixel is
    // checked against the file's bits.
    const std::string plain =
        "P4\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n";
    if (size >= plain.size() &&
        std::string(reinterpret_cast<const char*>(data), plain.size()) == plain) {
        const std::size_t rows = plain.size();
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t byte =
                    data[rows + std::size_t(y) * row_bytes + std::size_t(x) / 8];
                const bool lit = ((byte >> (7 - x % 8)) & 1u) == 0;
                if (picture.lit(x, y) != lit) {
                    fail("a pixel differs from the file's");
                }
            }
        }
    }
    return 0;
}
