// Writes that fail, on a filesystem of the test's own: full, or mounted read-only. Every writer
// reports one line and a status other than 0, and leaves no file, whole or partial, behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

}  // namespace
