/*
 * Tests the paths and pictures a run is given, and compares the display with a golden picture. The
 * tests report through a reason and a false or -1 result, leaving the printing to the caller,
 * while the golden comparison prints its own line. A golden should pass through read_golden first,
 * since the comparison takes its dimensions from the golden alone.
 */
#include "emulator/desktop/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "emulator/pictures/golden_check.h"
#include "emulator/pictures/image_file.h"
#include "emulator/pictures/message_line.h"

namespace emulator {

// Uses only stat and access, so an existing file keeps its contents and no empty file is left
// behind when a later check ends the run.
bool can_write_file(const std::string& path, std::string& reason) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        reason = "\"" + path + "\" is a folder, not a file name";
        return false;
    }
    const std::size_t slash = path.rfind('/');
    // "out.png" gives ".", "/out.png" gives "/" and "a/b.png" gives "a"; without the middle case
    // the root would become an empty path, which stat rejects.
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // Adding a file to a folder takes search permission as well as write permission, hence both
    // flags.
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "cannot write \"" + path + "\": the folder \"" + folder +
                 "\" does not exist or is not writable";
        return false;
    }
    return true;
}

bool can_write_into_folder(const std::string& folder, std::string& reason) {
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "--save-every needs a writable folder; \"" + folder +
                 "\" does not exist or is not writable";
        return false;
    }
    return true;
}

int open_input(const std::string& path, std::string& reason) {
    const int descriptor = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // fstat is skipped when open has failed, so errno still holds the error from open for the
    // message.
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        reason = "cannot read the input \"" + path + "\": " + std::strerror(errno);
        return -1;
    }
    // Opening a folder read-only succeeds, so without this test the mistake would show only at the
    // first read.
    if (S_ISDIR(status.st_mode)) {
        reason = "cannot read the input \"" + path + "\": it is a folder";
        close(descriptor);
        return -1;
    }
    return descriptor;
}

bool read_golden(const std::string& path, DisplaySize size, BitPicture& golden,
                 std::string& reason) {
    struct stat status {};
    // Only a missing file gets the hint about --save; after another stat error read_bit_picture
    // gives the reason.
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) {
        reason = "the golden picture \"" + path + "\" does not exist; create it with --save " +
                 path + " (and look at it before you trust it)";
        return false;
    }
    if (!read_bit_picture(path, golden, reason)) {
        return false;
    }
    if (golden.width != size.width || golden.height != size.height) {
        reason = "the golden picture \"" + path + "\" is " + std::to_string(golden.width) + " x " +
                 std::to_string(golden.height) + ", the display " + std::to_string(size.width) +
                 " x " + std::to_string(size.height);
        return false;
    }
    return true;
}

bool check_against_golden(const std::string& program, const std::string& where,
                          const std::uint8_t* bits, const BitPicture& golden,
                          const std::string& golden_path, const std::string& diff_path) {
    BitPicture actual;
    actual.width = golden.width;
    actual.height = golden.height;
    // The bare pointer carries no length: it must hold at least as many bytes as the golden,
    // packed the same way.
    actual.bits.assign(bits, bits + golden.bits.size());
    const PictureDifference difference = compare_pictures(actual, golden);
    if (difference.count == 0) {
        return true;
    }
    const std::string told = where + describe_difference(difference, golden_path);
    std::string reason;
    // Written only now, on a mismatch: the golden's folder may take no files (a read-only
    // checkout), and the check has its answer without the picture.
    if (!write_png(diff_path, readable_difference_picture(actual, golden), reason)) {
        // A failed write changes only the message; the result is false either way because the
        // pictures differ.
        print_message(program, told + "; no difference picture: " + reason);
        return false;
    }
    print_message(program, told + "; difference picture " + diff_path + " (scale " +
                               std::to_string(difference_scale(golden.width, golden.height)) +
                               "; red: lit only in the golden, cyan: lit only now, yellow: "
                               "around them)");
    return false;
}

}  // namespace emulator
