// A filesystem of its own for a test: a tmpfs of a few kilobytes mounted on a fresh folder, so
// that writes fail as on a full disk, and that can be made read-only, which holds even for root.
// Mounting needs root (CAP_SYS_ADMIN); where it is not allowed, `mounted()` is false and the
// test skips with `why_not()`.
#ifndef TESTS_SUPPORT_SMALL_FILESYSTEM_H
#define TESTS_SUPPORT_SMALL_FILESYSTEM_H

#include <cstddef>
#include <string>

class SmallFilesystem {
  public:
    explicit SmallFilesystem(std::size_t bytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Mounted again read-only: nothing can be written, by anyone.
    bool make_read_only();

    // Fills the filesystem with one file until nothing more fits.
    void fill();

    // The names in the folder, sorted, one a line.
    std::string listing() const;

  private:
    std::string path_;
    bool mounted_ = false;
    std::string why_not_;
};

#endif  // TESTS_SUPPORT_SMALL_FILESYSTEM_H
