// Whole files or nothing: two writers of one target at once never share a temporary file, a
// writer that gives up leaves the old file as it was, and what is written gets the permissions
// of any new file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "emulator/pictures/replacement_file.h"
#include "tests/emulator/program_run.h"

namespace {

// Names come without the folder and in no fixed order, so a test can compare the list itself only
// when it expects one name.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Both writers are open at once and commit in the reverse order of opening: the target changes
// only at a commit, and the later commit wins. The texts differ in length, 100000 bytes against 6,
// so a mixture of the two would show.
TEST(ReplacementFile, TwoWritersOfOneTargetEachWriteTheirOwnWholeFile) {
    TemporaryFolder folder;
    const std::string target = folder.file("picture.png");
    write_file(target, "old");
    std::string reason;
    emulator::ReplacementFile first(target);
    emulator::ReplacementFile second(target);
    ASSERT_TRUE(first.open(reason)) << reason;
    ASSERT_TRUE(second.open(reason)) << reason;
    EXPECT_EQ(names_in(folder.path()).size(), 3u);  // the target and two temporary files
    const std::string long_text(100000, 'a');
    ASSERT_TRUE(first.write(long_text.data(), long_text.size(), reason)) << reason;
    ASSERT_TRUE(second.write("second", 6, reason)) << reason;
    EXPECT_EQ(read_file(target), "old");
    ASSERT_TRUE(second.commit(reason)) << reason;
    EXPECT_EQ(read_file(target), "second");
    ASSERT_TRUE(first.commit(reason)) << reason;
    EXPECT_EQ(read_file(target), long_text);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"picture.png"});
}

TEST(ReplacementFile, AWriterThatGivesUpLeavesTheOldFileAndNothingElse) {
    TemporaryFolder folder;
    const std::string target = folder.file("recording.gif");
    write_file(target, "old");
    {
        // The block ends without a commit, so the destructor must remove the temporary file with
        // its half text.
        std::string reason;
        emulator::ReplacementFile file(target);
        ASSERT_TRUE(file.open(reason)) << reason;
        ASSERT_TRUE(file.write("half", 4, reason)) << reason;
    }
    EXPECT_EQ(read_file(target), "old");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"recording.gif"});
}

TEST(ReplacementFile, TheFileGetsTheUmasksPermissionsAndAMissingFolderIsOneLine) {
    TemporaryFolder folder;
    // umask belongs to the whole process, so it is put back before an ASSERT can leave the test. A
    // new file starts from 0666, and 0666 without the bits of 027 is 0640.
    const mode_t previous = umask(027);
    std::string reason;
    const bool written = emulator::write_whole_file(folder.file("out.pbm"), "P4", 2, reason);
    umask(previous);
    ASSERT_TRUE(written) << reason;
    struct stat status {};
    ASSERT_EQ(stat(folder.file("out.pbm").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    EXPECT_FALSE(emulator::write_whole_file(folder.file("missing/out.pbm"), "P4", 2, reason));
    // rfind from position 0 gives 0 only when the message starts with this text; what follows the
    // colon is left open.
    EXPECT_EQ(reason.rfind("cannot write \"" + folder.file("missing/out.pbm") + "\": ", 0), 0u)
        << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
}

}  // namespace
