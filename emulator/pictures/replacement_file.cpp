/*
 * Writes a file under a temporary name and renames it into place. The calls go open, then write as
 * often as needed, then commit; write_whole_file runs all three. The descriptor, the temporary
 * name and the committed flag record how far a file got, and the destructor cleans up from them.
 */
#include "emulator/pictures/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace emulator {

ReplacementFile::~ReplacementFile() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
    if (!temporary_.empty() && !committed_) {
        std::remove(temporary_.c_str());
    }
}

bool ReplacementFile::open(std::string& reason) {
    // Hidden and beside the target, so that the rename stays within one file system.
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // For "out/a.png" this gives "out/.a.png.partial-XXXXXX". mkstemp replaces the X's in place,
    // hence the writable, null-terminated copy.
    std::string pattern = folder + "." + name + ".partial-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    descriptor_ = mkstemp(buffer.data());
    if (descriptor_ < 0) {
        reason = "cannot write \"" + path_ + "\": " + std::strerror(errno);
        return false;
    }
    temporary_ = buffer.data();
    // The mask can be read only by setting it, so it is put back at once. With 022 the file gets
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor_, 0666 & ~mask);
    return true;
}

bool ReplacementFile::write(const void* data, std::size_t size, std::string& reason) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // The system call may take only part of the bytes, so the loop goes on from where it
        // stopped.
        const ssize_t written = ::write(descriptor_, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A result of 0 sets no errno, so a full disk is reported instead.
            reason =
                "cannot write \"" + path_ + "\": " + std::strerror(written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The caller must close the descriptor before commit. The temporary file is still renamed by
// commit or removed by the destructor.
int ReplacementFile::release_descriptor() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

bool ReplacementFile::commit(std::string& reason) {
    if (descriptor_ >= 0) {
        const int closed = close(descriptor_);
        // Cleared even when close fails, so that the destructor does not close the same number
        // again.
        descriptor_ = -1;
        if (closed != 0) {
            reason = "cannot write \"" + path_ + "\": " + std::strerror(errno);
            return false;
        }
    }
    if (temporary_.empty() || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        reason = "cannot write \"" + path_ + "\": " + std::strerror(errno);
        return false;
    }
    // The temporary name is gone after the rename; the flag keeps the destructor from removing it.
    committed_ = true;
    return true;
}

bool write_whole_file(const std::string& path, const void* data, std::size_t size,
                      std::string& reason) {
    ReplacementFile file(path);
    // The first failure stops the chain, and the destructor then removes the temporary file. A
    // size of 0 makes an empty file.
    return file.open(reason) && file.write(data, size, reason) && file.commit(reason);
}

}  // namespace emulator
