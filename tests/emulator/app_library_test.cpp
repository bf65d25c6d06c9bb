// Apps from shared libraries: loading a private copy, refusing what is not an app, and noticing
// a rebuilt file only once it has stopped changing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/desktop/app_library.h"
#include "tests/emulator/program_run.h"

namespace {

bool left_half_lit(emulator::App& app) {
    std::vector<std::uint8_t> bits(400 * 300 / 8, 0);
    LowLevelRenderer renderer(bits.data(), 400, 300);
    app.draw(renderer, emulator::Frame{1, 500, ""});
    return bits[0] == 0xff && bits[49] == 0x00;  // x 0..7 lit, x 392..399 dark in row 0
}

TEST(AppLibrary, LoadsAPrivateCopyThatARewriteOfTheFileCannotReach) {
    TemporaryFolder folder;
    const std::string path = folder.file("libscreen.so");
    write_file(path, read_file(RELOAD_APP_FIRST_PATH));
    std::string reason;
    std::unique_ptr<emulator::AppLibrary> first = emulator::AppLibrary::load(path, reason);
    ASSERT_TRUE(first) << reason;
    EXPECT_TRUE(left_half_lit(first->app()));

    // The file rewritten in place with the other version: the loaded one draws on unharmed,
    // and a second load gets the new code beside it.
    write_file(path, read_file(RELOAD_APP_SECOND_PATH));
    EXPECT_TRUE(left_half_lit(first->app()));
    std::unique_ptr<emulator::AppLibrary> second = emulator::AppLibrary::load(path, reason);
    ASSERT_TRUE(second) << reason;
    EXPECT_FALSE(left_half_lit(second->app()));
    EXPECT_TRUE(left_half_lit(first->app()));
}

TEST(AppLibrary, RefusesWhatIsNoAppInOneLine) {
    TemporaryFolder folder;
    write_file(folder.file("text.so"), "not a library\n");
    const std::string library = read_file(RELOAD_APP_FIRST_PATH);
    // Cut inside its loaded segments, and inside its section headers at the end: the pages
    // behind the end of the file would end the process once the loader touched them.
    write_file(folder.file("half.so"), library.substr(0, library.size() / 2));
    write_file(folder.file("tail.so"), library.substr(0, library.size() - 1));
    write_file(folder.file("header.so"), library.substr(0, 100));
    ASSERT_EQ(mkfifo(folder.file("fifo.so").c_str(), 0600), 0);
    // Sparse: larger than any app's library without taking the room.
    ASSERT_EQ(truncate((write_file(folder.file("huge.so"), ""), folder.file("huge.so")).c_str(),
                       off_t(257) << 20),
              0);
    const std::pair<std::string, std::string> cases[] = {
        {folder.file("missing.so"), "cannot read"},
        {folder.file("text.so"), "cannot load"},
        {RELOAD_APP_BROKEN_PATH, "does not export emulator_create_app"},
        {folder.file("half.so"), "is cut short: " + std::to_string(library.size() / 2) + " bytes"},
        {folder.file("tail.so"), "is cut short"},
        {folder.file("header.so"), "is cut short"},
        {"/dev/zero", "\"/dev/zero\" is not a regular file"},
        {folder.file("fifo.so"), "is not a regular file"},
        {folder.path(), "is not a regular file"},
        {folder.file("huge.so"), "is 257 MiB; an app library may have at most 256 MiB"},
    };
    for (const auto& [path, message] : cases) {
        std::string reason;
        EXPECT_FALSE(emulator::AppLibrary::load(path, reason)) << path;
        EXPECT_NE(reason.find(message), std::string::npos) << path << ": " << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    }
}

TEST(AppFileWatcher, OffersEachVersionOnceWhenItHasStoppedChanging) {
    TemporaryFolder folder;
    const std::string path = folder.file("libscreen.so");
    write_file(path, "version 1");
    emulator::AppFileWatcher watcher(path, 0);
    EXPECT_FALSE(watcher.new_version_due(100)) << "the version it started with";

    write_file(path, "version two");
    EXPECT_FALSE(watcher.new_version_due(150)) << "between two looks";
    EXPECT_FALSE(watcher.new_version_due(200)) << "changed since the last look: maybe unfinished";
    EXPECT_TRUE(watcher.new_version_due(300));
    EXPECT_FALSE(watcher.new_version_due(400)) << "offered once";

    unlink(path.c_str());
    EXPECT_FALSE(watcher.new_version_due(500));
    EXPECT_FALSE(watcher.new_version_due(600)) << "a missing file is no version";
    write_file(path, "version three!");
    EXPECT_FALSE(watcher.new_version_due(700));
    EXPECT_TRUE(watcher.new_version_due(800));
}

// A build that rewrites the file in place with the same number of bytes within one second keeps
// its inode and size: only the nanoseconds of the modification time tell the versions apart.
TEST(AppFileWatcher, AnInPlaceRewriteOfTheSameSizeWithinTheSameSecondIsANewVersion) {
    TemporaryFolder folder;
    const std::string path = folder.file("libscreen.so");
    const auto modified_at = [&path](long nanoseconds) {
        const timespec times[2] = {{1767000000, nanoseconds}, {1767000000, nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    write_file(path, "version 1");
    modified_at(100000000);
    const emulator::FileVersion first = emulator::FileVersion::of(path);
    emulator::AppFileWatcher watcher(path, 0);
    EXPECT_FALSE(watcher.new_version_due(100));

    write_file(path, "version 2");
    modified_at(900000000);
    const emulator::FileVersion second = emulator::FileVersion::of(path);
    ASSERT_EQ(second.inode, first.inode) << "the file was not rewritten in place";
    ASSERT_EQ(second.size, first.size);
    EXPECT_NE(second, first);
    EXPECT_FALSE(watcher.new_version_due(200));
    EXPECT_TRUE(watcher.new_version_due(300));
}

}  // namespace
