// The options every app gets, through the real display-emulator: good command lines run, bad
// ones get one line on standard error, exit status 2 and nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "emulator/desktop/options.h"
#include "tests/emulator/program_run.h"

namespace {

// Each test below starts this executable through run_program, so what gets checked is the exit
// status and the two output streams of a whole run, not the return values of a parser.
const std::string program = DISPLAY_EMULATOR_PATH;

// "{dir}" in an argument stands for the test's own folder.
std::vector<std::string> with_folder(const std::vector<std::string>& arguments,
                                     const std::string& folder) {
    std::vector<std::string> result;
    // The argument is taken by value because the replacement below changes it, while the caller's
    // table stays as written.
    for (std::string argument : arguments) {
        // Only the first "{dir}" of a string is replaced, so a case may name the folder once per
        // argument or message. With the folder /tmp/t, "{dir}/out.png" becomes "/tmp/t/out.png",
        // and a string without the mark passes through unchanged.
        const std::size_t at = argument.find("{dir}");
        if (at != std::string::npos) {
            argument.replace(at, 5, folder);
        }
        result.push_back(argument);
    }
    return result;
}

// The walk goes into subfolders and lists folders as well as files. The set holds paths only, so
// comparing two sets shows entries that appeared or vanished, not contents that changed.
std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.insert(entry.path().string());
    }
    return names;
}

// A folder with a file of every kind that the bad command lines name.
void make_fixtures(const TemporaryFolder& folder) {
    write_file(folder.file("typed.txt"), "hello\n");
    write_file(folder.file("malformed.pbm"), "P4\n400 three hundred\n");
    // A row of 400 pixels at 8 to the byte takes 50 bytes, so 300 rows need 15000 and the 100 here
    // run out early. The zeros come from a counted string because a plain literal would stop at
    // its first NUL.
    write_file(folder.file("truncated.pbm"), "P4\n400 300\n" + std::string(100, '\0'));
    // Two rows of one byte each make this picture complete, so its size is the only thing that can
    // be refused.
    write_file(folder.file("small.pbm"), "P4\n8 2\n\xff\xff");
    // The data is whole for the 299 rows declared, so this must fail on the height and not as
    // truncated.
    write_file(folder.file("short.pbm"), "P4\n400 299\n" + std::string(50 * 299, '\0'));
    // A row of 399 pixels still rounds up to 50 bytes, which keeps this file complete too and
    // leaves the width as the only mismatch.
    write_file(folder.file("narrow.pbm"), "P4\n399 300\n" + std::string(50 * 300, '\0'));
    write_file(folder.file("text.png"), "not a picture");
    write_file(folder.file("text.so"), "not a library");
    // The folder carries a picture's ending, so it gets past the check of the ending and has to be
    // refused for being a folder.
    mkdir(folder.file("folder.png").c_str(), 0755);
}

// Both members may hold "{dir}"; with_folder fills it in for the arguments before the run and for
// the message before the search.
struct BadCase {
    std::vector<std::string> arguments;
    std::string message;  // a part of the one line
};

TEST(CommandLine, BadInputGetsOneLineStatusTwoAndWritesNothing) {
    // The cases that name files also give --headless and --ticks 1, so the option at the end is
    // the only thing wrong with the line. The numbers sit just outside their ranges: 2147483648 is
    // one more than a 32-bit int holds, and 17, 60001 and 101 are one past their limits. The
    // --diff case with small.pbm has two faults, a missing folder and a wrong size, and expects
    // the size to be the one reported.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"stray"}, "unexpected argument \"stray\""},
        // What was typed is quoted with its control bytes escaped, so the message stays one line.
        {{"--bo\ngus"}, "unknown option \"--bo\\ngus\""},
        {{"stray\x1b[2J\t"}, "unexpected argument \"stray\\x1b[2J\\x09\""},
        // So are the names of files, wherever a message gives one.
        {{"--headless", "--ticks", "1", "--input", "{dir}/x\n\x1b[7m"},
         "cannot read the input \"{dir}/x\\n\\x1b[7m\""},
        {{"--headless", "--ticks", "1", "--save", "{dir}/no\tsuch/out.png"},
         "the folder \"{dir}/no\\x09such\" does not exist"},
        {{"--headless", "--ticks", "1", "--check", "{dir}/gold\x1b[2J.pbm"},
         "\"{dir}/gold\\x1b[2J.pbm\" does not exist"},
        {{"--headless", "--ticks", "1", "--app", "{dir}/lib\r.so"},
         "cannot read \"{dir}/lib\\x0d.so\""},
        {{"--headless", "--ticks", "1", "--record", "{dir}/no\x7fsuch/a.gif"},
         "the folder \"{dir}/no\\x7fsuch\" does not exist"},
        {{"--headless"}, "--headless needs --ticks N"},
        {{"--headless", "--ticks"}, "--ticks needs a whole number"},
        {{"--headless", "--ticks", "0"}, "--ticks needs a whole number"},
        {{"--headless", "--ticks", "-3"}, "--ticks needs a whole number"},
        {{"--headless", "--ticks", "12x"}, "--ticks needs a whole number"},
        {{"--headless", "--ticks", " 5"}, "--ticks needs a whole number"},
        {{"--headless", "--ticks", ""}, "--ticks needs a whole number"},
        {{"--headless", "--ticks", "2147483648"}, "--ticks needs a whole number"},
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 16"},
        {{"--scale", "17"}, "--scale needs a whole number from 1 to 16"},
        {{"--scale", "1.5"}, "--scale needs a whole number from 1 to 16"},
        {{"--look", "amber"}, "--look needs one of classic|epaper|oled-blue|oled-white|lcd-green"},
        {{"--look"}, "--look needs one of"},
        {{"--refresh", "slow"}, "--refresh needs one of instant|epaper"},
        {{"--flash-ms", "60001"}, "--flash-ms needs a whole number of milliseconds"},
        {{"--full-every", "0"}, "--full-every needs a whole number from 1"},
        {{"--full-share", "101"}, "--full-share needs a percentage from 0 to 100"},
        {{"--headless", "--ticks", "1", "--record"}, "--record needs a file name"},
        {{"--headless", "--ticks", "1", "--input", "{dir}/missing.txt"},
         "cannot read the input \"{dir}/missing.txt\""},
        {{"--headless", "--ticks", "1", "--input", "{dir}"}, "it is a folder"},
        {{"--headless", "--ticks", "1", "--input"}, "--input needs a file name"},
        {{"--headless", "--ticks", "1", "--save", "{dir}/out.gif"}, "ending in .png or .pbm"},
        {{"--headless", "--ticks", "1", "--save", "{dir}/no/such/out.png"},
         "the folder \"{dir}/no/such\" does not exist"},
        {{"--headless", "--ticks", "1", "--save", "{dir}/folder.png"}, "is a folder"},
        {{"--headless", "--ticks", "1", "--save-every", "{dir}/missing"},
         "--save-every needs a writable folder"},
        {{"--headless", "--ticks", "1", "--check", "{dir}/golden.pbm"},
         "does not exist; create it with --save {dir}/golden.pbm"},
        {{"--headless", "--ticks", "1", "--check", "{dir}/malformed.pbm"}, "malformed PBM header"},
        {{"--headless", "--ticks", "1", "--check", "{dir}/truncated.pbm"}, "truncated PBM"},
        {{"--headless", "--ticks", "1", "--check", "{dir}/small.pbm"},
         "is 8 x 2, the display 400 x 300"},
        // The right width and another height, and the other way round, name both sizes.
        {{"--headless", "--ticks", "1", "--check", "{dir}/short.pbm"},
         "is 400 x 299, the display 400 x 300"},
        {{"--headless", "--ticks", "1", "--check", "{dir}/narrow.pbm"},
         "is 399 x 300, the display 400 x 300"},
        {{"--headless", "--ticks", "1", "--check", "{dir}/text.png"}, "is not a PNG picture"},
        {{"--headless", "--ticks", "1", "--check", "{dir}/small.pbm", "--diff", "{dir}/no/d.png"},
         "is 8 x 2"},
        {{"--headless", "--ticks", "1", "--diff", "{dir}/d.png"}, "--diff goes with --check"},
        {{"--headless", "--ticks", "1", "--app", "{dir}/missing.so"},
         "cannot read \"{dir}/missing.so\""},
        {{"--headless", "--ticks", "1", "--app", "{dir}/text.so"}, "cannot load \"{dir}/text.so\""},
    };
    for (const BadCase& test : cases) {
        // A new folder for each case keeps anything one run writes from being counted against the
        // next.
        TemporaryFolder folder;
        make_fixtures(folder);
        // The listing has to be taken after the fixtures exist and before the program starts, or
        // the comparison at the end would report the fixtures themselves.
        const std::set<std::string> before = files_in(folder.path());
        const std::vector<std::string> arguments = with_folder(test.arguments, folder.path());
        std::string shown;
        for (const std::string& argument : arguments) {
            shown += " '" + argument + "'";
        }
        SCOPED_TRACE(shown);

        const ProgramResult result = run_program(program, arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.output, "");
        // Exactly one newline also proves the escaping: an argument such as "--bo\ngus" echoed raw
        // would make it two.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        // With a start position of 0, rfind can only match at the very beginning, so this tests
        // for a prefix.
        EXPECT_EQ(result.errors.rfind("display-emulator: ", 0), 0u) << result.errors;
        // with_folder works on lists, so the message goes in as a list of one and comes back as
        // element 0.
        EXPECT_NE(result.errors.find(with_folder({test.message}, folder.path())[0]),
                  std::string::npos)
            << result.errors;
        EXPECT_EQ(files_in(folder.path()), before) << "something was written";
    }
}

// The text itself is the option table's (options_test); here the program prints it whole.
TEST(CommandLine, HelpPrintsTheTableOfOptionsAndRunsNothing) {
    const ProgramResult result = run_program(program, {"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    // The expected text comes from the same function with the same program name, so a change to
    // the option table needs no change here.
    EXPECT_EQ(result.output, emulator::usage_text("display-emulator", true));
}

// The names in written are relative to the test's folder, unlike the arguments, which need
// "{dir}".
struct GoodCase {
    std::vector<std::string> arguments;
    std::vector<std::string> written;  // files that must exist afterwards
};

TEST(CommandLine, GoodCommandLinesRunToTheirEnd) {
    // Beyond plain runs, the cases pin that options may come in another order, that endings match
    // in upper case too (LAST.PBM, a.GIF), and that --save-every numbers its files from 1 with six
    // digits, one for each tick. The last case takes --flash-ms, --full-every and --full-share at
    // the lowest values they accept.
    const GoodCase cases[] = {
        {{"--headless", "--ticks", "1"}, {}},
        {{"--ticks", "2", "--headless", "--scale", "3"}, {}},
        {{"--headless", "--ticks", "2", "--save", "{dir}/last.png"}, {"last.png"}},
        {{"--headless", "--ticks", "1", "--save", "{dir}/LAST.PBM"}, {"LAST.PBM"}},
        {{"--headless", "--ticks", "3", "--save-every", "{dir}"},
         {"tick-000001.png", "tick-000002.png", "tick-000003.png"}},
        {{"--headless", "--ticks", "1", "--input", "{dir}/typed.txt"}, {}},
        {{"--headless", "--ticks", "2", "--look", "lcd-green", "--pixel-grid", "--refresh",
          "epaper", "--flash-ms", "0", "--full-every", "1", "--full-share", "0", "--record",
          "{dir}/a.GIF"},
         {"a.GIF"}},
    };
    for (const GoodCase& test : cases) {
        TemporaryFolder folder;
        make_fixtures(folder);
        const std::vector<std::string> arguments = with_folder(test.arguments, folder.path());
        SCOPED_TRACE(arguments.size() > 2 ? arguments[2] : arguments[0]);
        const ProgramResult result = run_program(program, arguments);
        EXPECT_EQ(result.status, 0) << result.errors;
        // A good run must also be silent on standard error; status 0 alone would let a stray
        // warning through.
        EXPECT_EQ(result.errors, "");
        for (const std::string& name : test.written) {
            EXPECT_TRUE(file_exists(folder.file(name))) << name;
            // For last.png this looks for last.png.partial.png, so a finished run may not leave a
            // file of that name beside the result.
            EXPECT_FALSE(file_exists(folder.file(name) + ".partial.png"));
        }
    }
}

}  // namespace
