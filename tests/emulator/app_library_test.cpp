// Apps from shared libraries: loading a private copy, refusing what is not an app, and noticing
// a rebuilt file only once it has stopped changing.
#include <gtest/gtest.h>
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
    const std::pair<std::string, std::string> cases[] = {
        {folder.file("missing.so"), "cannot read"},
        {folder.file("text.so"), "cannot load"},
        {RELOAD_APP_BROKEN_PATH, "does not export emulator_create_app"},
    };
    for (const auto& [path, message] : cases) {
        std::string reason;
        EXPECT_FALSE(emulator::AppLibrary::load(path, reason)) << path;
        EXPECT_NE(reason.find(message), std::string::npos) << reason;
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

}  // namespace
