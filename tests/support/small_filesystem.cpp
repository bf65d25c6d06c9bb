/*
 * Mounts a size-limited tmpfs on a fresh temporary folder, so that tests can meet a full or
 * read-only disk. The constructor records how far it got: path_ is set once the folder exists and
 * mounted_ once the mount succeeds, with why_not_ holding the reason otherwise. The destructor
 * undoes just those steps, in reverse order.
 */
#include "tests/support/small_filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

SmallFilesystem::SmallFilesystem(std::size_t bytes) {
    // mkdtemp replaces the six X's in place, so this must be a writable array.
    char name[] = "/tmp/small_filesystem_XXXXXX";
    if (mkdtemp(name) == nullptr) {
        why_not_ = std::string("cannot make a folder: ") + std::strerror(errno);
        return;
    }
    path_ = name;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why_not_ = std::string("cannot mount a small tmpfs (needs root): ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallFilesystem::~SmallFilesystem() {
    if (mounted_) {
        // A lazy detach works even while a file in it is still open, and it must come before
        // rmdir, which cannot remove a mount point.
        umount2(path_.c_str(), MNT_DETACH);
    }
    if (!path_.empty()) {
        rmdir(path_.c_str());
    }
}

bool SmallFilesystem::make_read_only() {
    return mounted_ && mount("tmpfs", path_.c_str(), "tmpfs",
                             MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

void SmallFilesystem::fill() {
    const int descriptor = open(file("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0) {
        return;
    }
    const std::vector<char> block(4096, 'x');
    std::size_t size = block.size();
    // Whole blocks, then single bytes, until not one more fits.
    while (size > 0) {
        // A short write counts as a miss too. The size goes 4096, 2048, and so on to 1, and a
        // failure at 1 makes it 0, which ends the loop.
        if (write(descriptor, block.data(), size) != static_cast<ssize_t>(size)) {
            size /= 2;
        }
    }
    close(descriptor);
}

std::string SmallFilesystem::listing() const {
    std::vector<std::string> names;
    if (DIR* folder = opendir(path_.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(folder);
    }
    // readdir promises no order, so sorting makes listings comparable.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
        text += name + "\n";
    }
    return text;
}
