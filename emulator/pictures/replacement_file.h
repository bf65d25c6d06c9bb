// A file written whole or not at all, for every writer of the emulator and the tools: the bytes
// go to a temporary file beside the target, under a name no other writer can take (mkstemp),
// which is renamed over the target only once it is complete and closed. A failure, or an end
// without commit, removes the temporary file and leaves the target as it was.
#ifndef EMULATOR_REPLACEMENT_FILE_H
#define EMULATOR_REPLACEMENT_FILE_H

#include <cstddef>
#include <string>

namespace emulator {

class ReplacementFile {
  public:
    explicit ReplacementFile(std::string path) : path_(std::move(path)) {}
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file, with the permissions of any new file rather than mkstemp's
    // private ones. Every function returns false with a one-line reason when it fails.
    bool open(std::string& reason);
    bool write(const void* data, std::size_t size, std::string& reason);
    // For a library that writes to the descriptor and closes it itself (giflib): the file is
    // then no longer closed here.
    int release_descriptor();
    // Closes the temporary file if it is still open here, and renames it over the target.
    bool commit(std::string& reason);

    const std::string& path() const { return path_; }
    // The temporary file's name once open: for a way out that cannot call commit (a crash
    // handler renames it itself).
    const std::string& temporary_path() const { return temporary_; }

  private:
    std::string path_;
    std::string temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// The whole of data as the file at path, through a ReplacementFile.
bool write_whole_file(const std::string& path, const void* data, std::size_t size,
                      std::string& reason);

}  // namespace emulator

#endif  // EMULATOR_REPLACEMENT_FILE_H
