// Writes under stress, through the real program: on a filesystem of the test's own that is full
// or mounted read-only, where every writer reports one line and a status other than 0 and leaves
// no file, whole or partial, behind; and many runs writing into one folder at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/emulator/program_run.h"
#include "tests/support/small_filesystem.h"

namespace {

const std::string program = DISPLAY_EMULATOR_PATH;

#define SKIP_UNLESS_MOUNTED(filesystem)         \
    if (!(filesystem).mounted()) {              \
        GTEST_SKIP() << (filesystem).why_not(); \
    }

// A CI checkout may keep its goldens where nothing can be written: an equal picture passes, and
// a different one is still status 1, its count and box reported with why no difference picture
// could be written.
TEST(FailedWrites, AGoldenInAReadOnlyFolderIsCheckedAndADifferenceStillCounted) {
    SmallFilesystem filesystem(256 * 1024);
    SKIP_UNLESS_MOUNTED(filesystem);
    const std::string golden = filesystem.file("golden.pbm");
    ASSERT_EQ(run_program(program, {"--headless", "--ticks", "2", "--save", golden}).status, 0);
    ASSERT_TRUE(filesystem.make_read_only());

    const ProgramResult equal =
        run_program(program, {"--headless", "--ticks", "2", "--check", golden});
    EXPECT_EQ(equal.status, 0) << equal.errors;
    EXPECT_EQ(equal.errors, "");

    TemporaryFolder folder;
    write_file(folder.file("typed"), "x");
    const ProgramResult different = run_program(program, {"--headless", "--ticks", "2", "--input",
                                                          folder.file("typed"), "--check", golden});
    EXPECT_EQ(different.status, 1) << different.errors;
    EXPECT_EQ(different.errors.rfind("display-emulator: ", 0), 0u) << different.errors;
    EXPECT_NE(different.errors.find("pixels differ"), std::string::npos) << different.errors;
    EXPECT_NE(
        different.errors.find("no difference picture: cannot write \"" +
                              filesystem.file("golden.diff.png") + "\": Read-only file system"),
        std::string::npos)
        << different.errors;
    EXPECT_EQ(std::count(different.errors.begin(), different.errors.end(), '\n'), 1);
    EXPECT_EQ(filesystem.listing(), "golden.pbm\n");
}

// One line on standard error, from the program.
void expect_one_line(const ProgramResult& result, const std::string& part) {
    EXPECT_EQ(result.errors.rfind("display-emulator: ", 0), 0u) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find(part), std::string::npos) << result.errors;
}

TEST(FailedWrites, EveryPictureWriterOnAFullDiskFailsInOneLineAndLeavesNothing) {
    TemporaryFolder folder;
    const std::string golden = folder.file("golden.pbm");
    ASSERT_EQ(run_program(program, {"--headless", "--ticks", "1", "--save", golden}).status, 0);
    write_file(folder.file("typed"), "x");
    const struct {
        const char* what;
        std::vector<std::string> arguments;  // "{fs}" is the full filesystem
        std::string message;
    } cases[] = {
        {"--save PNG",
         {"--headless", "--ticks", "2", "--save", "{fs}/last.png"},
         "cannot write \"{fs}/last.png\": No space left on device"},
        {"--save PBM",
         {"--headless", "--ticks", "2", "--save", "{fs}/last.pbm"},
         "cannot write \"{fs}/last.pbm\": No space left on device"},
        {"--save at the window's look",
         {"--headless", "--ticks", "2", "--scale", "3", "--save-look", "--save", "{fs}/big.png"},
         "cannot write \"{fs}/big.png\": No space left on device"},
        {"--save-every",
         {"--headless", "--ticks", "2", "--save-every", "{fs}"},
         "cannot write \"{fs}/tick-000001.png\": No space left on device"},
        {"--diff",
         {"--headless", "--ticks", "1", "--input", folder.file("typed"), "--check", golden,
          "--diff", "{fs}/d.png"},
         "no difference picture: cannot write \"{fs}/d.png\": No space left on device"},
        {"--record",
         {"--headless", "--ticks", "2", "--record", "{fs}/run.gif"},
         "cannot write the recording \"{fs}/run.gif\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SmallFilesystem filesystem(64 * 1024);
        SKIP_UNLESS_MOUNTED(filesystem);
        filesystem.fill();
        const auto placed = [&filesystem](std::string text) {
            for (std::size_t at; (at = text.find("{fs}")) != std::string::npos;) {
                text.replace(at, 4, filesystem.path());
            }
            return text;
        };
        std::vector<std::string> arguments;
        for (const std::string& argument : test.arguments) {
            arguments.push_back(placed(argument));
        }
        const ProgramResult result = run_program(program, arguments);
        EXPECT_EQ(result.status, 1);
        expect_one_line(result, placed(test.message));
        EXPECT_EQ(filesystem.listing(), "filler\n") << "a file was left behind";
    }
}

// Runs that share a folder write their pictures under temporary names of their own.
TEST(ConcurrentWrites, TwentyRunsSavingEveryRefreshIntoOneFolderAllSucceed) {
    TemporaryFolder folder;
    std::vector<ProgramResult> results(20);
    std::vector<std::thread> runs;
    for (ProgramResult& result : results) {
        runs.emplace_back([&result, &folder]() {
            result = run_program(program, {"--headless", "--ticks", "4", "--save-every",
                                           folder.path(), "--save", folder.file("last.png")});
        });
    }
    for (std::thread& run : runs) {
        run.join();
    }
    for (const ProgramResult& result : results) {
        EXPECT_EQ(result.status, 0) << result.errors;
    }
    const std::string expected = read_file(folder.file("tick-000004.png"));
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(read_file(folder.file("last.png")), expected);
}

}  // namespace
