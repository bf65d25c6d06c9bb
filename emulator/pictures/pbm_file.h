// netpbm P4 files read from memory: no window library here, so that the
// reader can be fuzzed on its own.
#ifndef EMULATOR_PBM_FILE_H
#define EMULATOR_PBM_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/bit_picture.h"

namespace emulator {

// The largest PBM we read: 16384 pixels a side (at most 32 MiB of pixel bytes), far beyond any
// panel, so that a crafted header cannot make us allocate without bound.
constexpr int largest_pbm_side = 16384;

// A P4 file from memory: the magic, the width and height (with comments and any whitespace
// between), one whitespace byte, then the padded rows; bytes after them are ignored. False
// with a one-line reason when the data is no such picture.
bool parse_pbm(const std::uint8_t* data, std::size_t size, BitPicture& picture,
               std::string& reason);

}  // namespace emulator

#endif  // EMULATOR_PBM_FILE_H
