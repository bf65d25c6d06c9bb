// Unsigned integers in a file's bytes, in either byte order: the one reader behind PNG chunks,
// picture headers and font tables. The caller has checked that the bytes are there.
#ifndef EMULATOR_BYTE_READER_H
#define EMULATOR_BYTE_READER_H

#include <cstdint>

namespace emulator {

enum class ByteOrder { big_endian, little_endian };

// count bytes (1 to 4) from bytes, in the order given.
constexpr std::uint32_t read_unsigned(const std::uint8_t* bytes, int count, ByteOrder order) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[order == ByteOrder::big_endian ? i : count - 1 - i];
    }
    return value;
}

constexpr std::uint32_t big_endian_u16(const std::uint8_t* bytes) {
    return read_unsigned(bytes, 2, ByteOrder::big_endian);
}
constexpr std::uint32_t big_endian_u32(const std::uint8_t* bytes) {
    return read_unsigned(bytes, 4, ByteOrder::big_endian);
}
constexpr std::uint32_t little_endian_u16(const std::uint8_t* bytes) {
    return read_unsigned(bytes, 2, ByteOrder::little_endian);
}
constexpr std::uint32_t little_endian_u32(const std::uint8_t* bytes) {
    return read_unsigned(bytes, 4, ByteOrder::little_endian);
}

}  // namespace emulator

#endif  // EMULATOR_BYTE_READER_H
