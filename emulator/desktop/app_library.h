// Apps from shared libraries: display-emulator --app PATH, reloaded when the file is rebuilt.
#ifndef EMULATOR_APP_LIBRARY_H
#define EMULATOR_APP_LIBRARY_H

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "emulator/emulator.h"

namespace emulator {

// One version of the library, loaded from a private copy of the file in memory (so that a build
// writing the file in place cannot change the code under the running app), and the app it
// created. It runs in the app's own process (app_process.h), where a library that crashes the
// loader takes nothing else down.
class AppLibrary {
  public:
    // Nothing, with a one-line reason, when the file is not a regular file of at most 256 MiB,
    // cannot be read, is an ELF file cut short (whose missing pages would end the process when
    // the loader touched them), cannot be loaded, lacks one of the two entry points, or its
    // emulator_create_app gives no app. An exception from emulator_create_app goes to the
    // caller.
    static std::unique_ptr<AppLibrary> load(const std::string& path, std::string& reason);

    // Destroys the app through the library's emulator_destroy_app, then closes the library.
    ~AppLibrary();
    AppLibrary(const AppLibrary&) = delete;
    AppLibrary& operator=(const AppLibrary&) = delete;

    App& app() { return *app_; }

  private:
    using Destroy = void (*)(App*);
    AppLibrary(void* handle, int copy, App* app, Destroy destroy)
        : handle_(handle), copy_(copy), app_(app), destroy_(destroy) {}

    void* handle_;
    int copy_;
    App* app_;
    Destroy destroy_;
};

// What identifies one build of a file: its inode, size and modification time.
struct FileVersion {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;

    static FileVersion of(const std::string& path);
    bool operator==(const FileVersion& other) const;
    bool operator!=(const FileVersion& other) const { return !(*this == other); }
};

// Watches the library's file: a new version is due once the file has changed and then stayed
// the same for a look or two (100 ms apart), so that a linker still writing it is not caught
// half way. Each version is offered once, whether it then loads or not.
class AppFileWatcher {
  public:
    static constexpr std::int64_t look_interval_ms = 100;

    AppFileWatcher(std::string path, std::int64_t now_ms);

    // True when a new version should be loaded now.
    bool new_version_due(std::int64_t now_ms);

  private:
    std::string path_;
    FileVersion offered_;
    FileVersion seen_;
    std::int64_t next_look_ms_;
};

}  // namespace emulator

#endif  // EMULATOR_APP_LIBRARY_H
