#include "emulator/desktop/app_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace emulator {

namespace {

// A library larger than this is no app's: what is offered is refused before it is read.
constexpr off_t largest_library_bytes = off_t(256) << 20;

// The paths and messages of a user's files stay on one line whatever bytes they hold.
std::string quoted(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string quoted_text = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            quoted_text += "\\x";
            quoted_text += digits[byte >> 4];
            quoted_text += digits[byte & 0xf];
        } else {
            quoted_text += c;
        }
    }
    return quoted_text + "\"";
}

bool copy_file(int from, int to, off_t limit, off_t& copied) {
    char chunk[65536];
    copied = 0;
    for (;;) {
        const ssize_t count = read(from, chunk, sizeof chunk);
        if (count == 0) {
            return true;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        copied += count;
        if (copied > limit) {
            errno = EFBIG;
            return false;
        }
        for (ssize_t written = 0; written < count;) {
            const ssize_t step =
                write(to, chunk + written, static_cast<std::size_t>(count - written));
            if (step < 0 && errno != EINTR) {
                return false;
            }
            written += step > 0 ? step : 0;
        }
    }
}

// Where the parts of an ELF file that the loader maps end: past the end of a file cut short,
// a mapped page has nothing behind it and the first touch of it ends the process (SIGBUS).
// 0 for a file that is no 64-bit ELF file, which the loader then judges itself.
template <typename Header, typename ProgramHeader>
std::uint64_t described_length(int descriptor, off_t size) {
    Header header{};
    if (size < off_t(sizeof header) ||
        pread(descriptor, &header, sizeof header, 0) != ssize_t(sizeof header)) {
        return 0;
    }
    std::uint64_t length = sizeof header;
    const auto reach = [&length](std::uint64_t offset, std::uint64_t bytes) {
        // Sums that overflow reach past any file.
        const std::uint64_t end = offset + bytes < offset ? UINT64_MAX : offset + bytes;
        length = end > length ? end : length;
    };
    reach(header.e_phoff, std::uint64_t(header.e_phnum) * header.e_phentsize);
    if (header.e_shoff != 0) {
        reach(header.e_shoff, std::uint64_t(header.e_shnum) * header.e_shentsize);
    }
    if (header.e_phentsize != sizeof(ProgramHeader) || length > std::uint64_t(size)) {
        return length;
    }
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment{};
        if (pread(descriptor, &segment, sizeof segment,
                  off_t(header.e_phoff + i * sizeof segment)) != ssize_t(sizeof segment)) {
            return UINT64_MAX;
        }
        if (segment.p_type == PT_LOAD) {
            reach(segment.p_offset, segment.p_filesz);
        }
    }
    return length;
}

std::uint64_t elf_described_length(int descriptor, off_t size) {
    unsigned char identity[EI_NIDENT] = {};
    if (size < EI_NIDENT || pread(descriptor, identity, EI_NIDENT, 0) != EI_NIDENT ||
        identity[EI_MAG0] != ELFMAG0 || identity[EI_MAG1] != ELFMAG1 ||
        identity[EI_MAG2] != ELFMAG2 || identity[EI_MAG3] != ELFMAG3) {
        return 0;
    }
    return identity[EI_CLASS] == ELFCLASS64
               ? described_length<Elf64_Ehdr, Elf64_Phdr>(descriptor, size)
               : described_length<Elf32_Ehdr, Elf32_Phdr>(descriptor, size);
}

// Copies the library into memory of its own (nothing in the temporary folder, so nothing is
// left behind whatever happens to the process) and returns its descriptor, or -1 with a
// reason. Only a regular file of bounded size is taken: /dev/zero or a pipe would never end.
int private_copy(const std::string& path, std::string& reason) {
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    const int source = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0) {
        reason = "cannot read " + quoted(path) + ": " + std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (fstat(source, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = quoted(path) + " is not a regular file";
        close(source);
        return -1;
    }
    if (status.st_size > largest_library_bytes) {
        reason = quoted(path) + " is " + std::to_string(status.st_size >> 20) +
                 " MiB; an app library may have at most " +
                 std::to_string(largest_library_bytes >> 20) + " MiB";
        close(source);
        return -1;
    }
    const int copy = memfd_create("emulator-app", MFD_CLOEXEC);
    if (copy < 0) {
        reason = "cannot make a private copy of " + quoted(path) + ": " + std::strerror(errno);
        close(source);
        return -1;
    }
    off_t copied = 0;
    const bool whole = copy_file(source, copy, largest_library_bytes, copied);
    const int copy_error = errno;
    close(source);
    if (!whole) {
        reason = "cannot make a private copy of " + quoted(path) + ": " + std::strerror(copy_error);
        close(copy);
        return -1;
    }
    const std::uint64_t needed = elf_described_length(copy, copied);
    if (needed > std::uint64_t(copied)) {
        reason = quoted(path) + " is cut short: " + std::to_string(copied) +
                 " bytes, and its headers describe " +
                 (needed == UINT64_MAX ? std::string("more") : std::to_string(needed)) +
                 " (is the build still writing it?)";
        close(copy);
        return -1;
    }
    return copy;
}

std::string one_line(const char* text) {
    std::string line = text == nullptr ? "unknown error" : text;
    for (char& c : line) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return line;
}

}  // namespace

std::unique_ptr<AppLibrary> AppLibrary::load(const std::string& path, std::string& reason) {
    const int copy = private_copy(path, reason);
    if (copy < 0) {
        return nullptr;
    }
    // The loader opens the copy by this name. It takes a name it has loaded before for the same
    // library, so the descriptor stays open, and its number taken, while the library is loaded.
    const std::string name = "/proc/self/fd/" + std::to_string(copy);
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        close(copy);
        reason = "cannot load " + quoted(path) + ": " + one_line(dlerror());
        return nullptr;
    }
    using Create = App* (*)();
    const auto create = reinterpret_cast<Create>(dlsym(handle, "emulator_create_app"));
    const auto destroy = reinterpret_cast<Destroy>(dlsym(handle, "emulator_destroy_app"));
    if (create == nullptr || destroy == nullptr) {
        reason = quoted(path) + " does not export " +
                 (create == nullptr ? "emulator_create_app" : "emulator_destroy_app") +
                 " (declare it extern \"C\")";
        dlclose(handle);
        close(copy);
        return nullptr;
    }
    // An exception out of here is left to the caller with the library still loaded: its
    // type and message may live in the library.
    App* app = create();
    if (app == nullptr) {
        reason = "emulator_create_app of " + quoted(path) + " gave no app";
        dlclose(handle);
        close(copy);
        return nullptr;
    }
    return std::unique_ptr<AppLibrary>(new AppLibrary(handle, copy, app, destroy));
}

AppLibrary::~AppLibrary() {
    destroy_(app_);
    dlclose(handle_);
    close(copy_);
}

FileVersion FileVersion::of(const std::string& path) {
    FileVersion version;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return version;
    }
    version.exists = true;
    version.device = status.st_dev;
    version.inode = status.st_ino;
    version.size = status.st_size;
    version.modified_ns = std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return version;
}

bool FileVersion::operator==(const FileVersion& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified_ns == other.modified_ns;
}

AppFileWatcher::AppFileWatcher(std::string path, std::int64_t now_ms)
    : path_(std::move(path)),
      offered_(FileVersion::of(path_)),
      seen_(offered_),
      next_look_ms_(now_ms + look_interval_ms) {}

bool AppFileWatcher::new_version_due(std::int64_t now_ms) {
    if (now_ms < next_look_ms_) {
        return false;
    }
    next_look_ms_ = now_ms + look_interval_ms;
    const FileVersion current = FileVersion::of(path_);
    const bool steady = current == seen_;
    seen_ = current;
    // A file that is gone (between a build's delete and its write) is no version to offer.
    if (!steady || !current.exists || current == offered_) {
        return false;
    }
    offered_ = current;
    return true;
}

}  // namespace emulator
