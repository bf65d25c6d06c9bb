#include "emulator/desktop/app_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace emulator {

namespace {

bool copy_file(int from, int to) {
    char chunk[65536];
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

// Copies the library to a file of its own in the temporary folder and returns its name, or an
// empty string with a reason.
std::string private_copy(const std::string& path, std::string& reason) {
    const int source = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        reason = "cannot read \"" + path + "\": " + std::strerror(errno);
        return "";
    }
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                       "/emulator-app-XXXXXX.so";
    const int copy = mkstemps(name.data(), 3);
    if (copy < 0) {
        reason = "cannot make a private copy of \"" + path + "\": " + std::strerror(errno);
        close(source);
        return "";
    }
    const bool copied = copy_file(source, copy);
    close(source);
    if (close(copy) != 0 || !copied) {
        reason = "cannot make a private copy of \"" + path + "\": " + std::strerror(errno);
        unlink(name.c_str());
        return "";
    }
    return name;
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
    const std::string copy = private_copy(path, reason);
    if (copy.empty()) {
        return nullptr;
    }
    void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The mapping stays when the name goes; nothing is left behind in the temporary folder.
    unlink(copy.c_str());
    if (handle == nullptr) {
        reason = "cannot load \"" + path + "\": " + one_line(dlerror());
        return nullptr;
    }
    using Create = App* (*)();
    const auto create = reinterpret_cast<Create>(dlsym(handle, "emulator_create_app"));
    const auto destroy = reinterpret_cast<Destroy>(dlsym(handle, "emulator_destroy_app"));
    if (create == nullptr || destroy == nullptr) {
        reason = "\"" + path + "\" does not export " +
                 (create == nullptr ? "emulator_create_app" : "emulator_destroy_app") +
                 " (declare it extern \"C\")";
        dlclose(handle);
        return nullptr;
    }
    App* app = create();
    if (app == nullptr) {
        reason = "emulator_create_app of \"" + path + "\" gave no app";
        dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<AppLibrary>(new AppLibrary(handle, app, destroy));
}

AppLibrary::~AppLibrary() {
    destroy_(app_);
    dlclose(handle_);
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
