// Reading a file whole and rewriting one in place, for the tests that swap an app's library
// under the running emulator.
#ifndef TESTS_END_TO_END_FILE_BYTES_H
#define TESTS_END_TO_END_FILE_BYTES_H

#include <fstream>
#include <sstream>
#include <string>

inline std::string contents_of(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Rewrites the file in place, as a linker that truncates its output does: the running
// emulator must not have the file itself mapped.
inline void rewrite_in_place(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

#endif  // TESTS_END_TO_END_FILE_BYTES_H
