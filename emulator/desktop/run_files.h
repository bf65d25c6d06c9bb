// The files a run reads and writes, checked before anything runs: pictures and folders that
// must take new files, the input, golden pictures; and a picture compared with its golden, the
// difference told in one line and drawn, for --check and for a script's check lines.
#ifndef EMULATOR_RUN_FILES_H
#define EMULATOR_RUN_FILES_H

#include <cstdint>
#include <string>

#include "emulator/emulator.h"
#include "emulator/pictures/pbm_file.h"

namespace emulator {

// Whether a file can be written at path: it is not a folder, and its folder exists and takes
// new files. False with a one-line reason.
bool can_write_file(const std::string& path, std::string& reason);
bool can_write_into_folder(const std::string& folder, std::string& reason);

// The input's descriptor ("-" standard input), or -1 with a reason.
int open_input(const std::string& path, std::string& reason);

// A golden picture of the display's size; false with a reason when it is missing (saying how
// to make one), unreadable or of another size.
bool read_golden(const std::string& path, DisplaySize size, BitPicture& golden,
                 std::string& reason);

// Compares the display's bits with the golden. When they differ, writes the difference picture
// to diff_path and prints one line to standard error: "PROGRAM: WHERE12 pixels differ from
// GOLDEN, within ...; difference picture DIFF (...)", where is empty or ends in ": ". True when
// the pictures are equal.
bool check_against_golden(const std::string& program, const std::string& where,
                          const std::uint8_t* bits, const BitPicture& golden,
                          const std::string& golden_path, const std::string& diff_path);

}  // namespace emulator

#endif  // EMULATOR_RUN_FILES_H
