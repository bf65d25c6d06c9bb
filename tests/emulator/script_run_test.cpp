// --script in headless runs of the real display-emulator with the menu app loaded: checks at
// set moments against pictures the menu draws when driven directly, the report of a check that
// differs, every way a script or a file it names can be wrong, and the same bytes on every run.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/pictures/golden_check.h"
#include "emulator/pictures/image_file.h"
#include "tests/apps/menu/menu_app.h"
#include "tests/emulator/program_run.h"

namespace {

using emulator::BitPicture;
using emulator::compare_pictures;
using emulator::describe_difference;
using emulator::PictureDifference;
using emulator::read_bit_picture;
using emulator::write_pbm;

const std::string program = DISPLAY_EMULATOR_PATH;
const std::string menu_library = MENU_APP_LIBRARY_PATH;

// The menu's picture after the calls `drive` makes into it.
BitPicture menu_picture(const std::function<void(MenuApp&)>& drive) {
    // The picture is drawn in this process by the class itself, without the emulator's session, so
    // it can stand as the expected result for what the program draws with the loaded library. A
    // new app each time keeps one picture's keys out of the next.
    MenuApp app;
    drive(app);
    BitPicture picture(MenuApp::width, MenuApp::height);
    LowLevelRenderer renderer(picture.bits.data(), MenuApp::width, MenuApp::height);
    app.draw(renderer, emulator::Frame{1, 100, ""});
    return picture;
}

// A helper that uses ASSERT must return void. A failure ends only this function, and the calling
// test goes on with the failure on record.
void write_golden(const std::string& path, const BitPicture& picture) {
    std::string reason;
    ASSERT_TRUE(write_pbm(path, picture.bits.data(), picture.width, picture.height, reason))
        << reason;
}

void press(MenuApp& app, emulator::Key key) {
    app.key(key, true);
    app.key(key, false);
}

ProgramResult run_script(const std::string& script, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--app", menu_library, "--headless", "--script", script};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run_program(program, arguments);
}

// The goldens come from driving MenuApp directly and the checks from the real program, so each
// tests the other. One golden is wrong: the run must report it, still carry out the third check
// and end with status 1, and must pass once that golden is replaced.
TEST(ScriptRun, AMenuDrivenByKeysAClickAndTypingIsCheckedAtThreeMoments) {
    TemporaryFolder folder;
    ASSERT_EQ(run_program("/bin/mkdir", {folder.file("golden")}).status, 0);
    write_golden(folder.file("golden/start.pbm"), menu_picture([](MenuApp&) {}));
    // Deliberately wrong: it shows the second item selected, where the script selects the third.
    const BitPicture second_selected =
        menu_picture([](MenuApp& app) { press(app, emulator::Key::down); });
    write_golden(folder.file("golden/language.pbm"), second_selected);
    const BitPicture sleep_page = menu_picture([](MenuApp& app) {
        press(app, emulator::Key::down);
        press(app, emulator::Key::down);
        press(app, emulator::Key::up);
        // The pointer goes down and up 4 pixels below the top of item 1, counted from 0, where the
        // script has click 40 56. The line typed there arrives as a command without its line end.
        app.pointer(40, MenuApp::item_top(1) + 4, true);
        app.pointer(40, MenuApp::item_top(1) + 4, false);
        app.command("title Hello");
    });
    write_golden(folder.file("golden/sleep.pbm"), sleep_page);
    const std::string script = folder.file("menu.script");
    write_file(script,
               "# the menu as it starts\n"
               "wait 1 refresh\n"
               "check golden/start.pbm\n"
               "press down\n"
               "press down\n"
               "wait 1 refresh\n"
               "check golden/language.pbm\n"
               "press up\n"
               "click 40 56   # the second item\n"
               "type \"title Hello\\n\"\n"
               "wait 2 refreshes\n"
               "check golden/sleep.pbm\n");

    const ProgramResult result = run_script(script);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Command entered: title Hello\n");
    const BitPicture third_selected = menu_picture([](MenuApp& app) {
        press(app, emulator::Key::down);
        press(app, emulator::Key::down);
    });
    const PictureDifference difference = compare_pictures(third_selected, second_selected);
    // If both pictures were the same, the second golden would be right and no failure could be
    // expected below.
    ASSERT_GT(difference.count, 0);
    const std::string golden = folder.file("golden/language.pbm");
    const std::string diff = folder.file("golden/language.diff.png");
    EXPECT_EQ(result.errors, "display-emulator: " + script +
                                 ":7: " + describe_difference(difference, golden) +
                                 "; difference picture " + diff +
                                 " (scale 3; red: lit only in the golden, cyan: lit only now, "
                                 "yellow: around them)\n"
                                 "display-emulator: 1 of the 3 checks of " +
                                 script + " differ\n");
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(diff));
    EXPECT_EQ(picture.getSize(), sf::Vector2u(3 * MenuApp::width, 3 * MenuApp::height));
    // Checks that pass leave no difference picture.
    EXPECT_FALSE(file_exists(folder.file("golden/start.diff.png")));
    EXPECT_FALSE(file_exists(folder.file("golden/sleep.diff.png")));

    // With the wrong golden put right, the same script passes in silence.
    write_golden(golden, third_selected);
    const ProgramResult passing = run_script(script);
    EXPECT_EQ(passing.status, 0) << passing.errors;
    EXPECT_EQ(passing.errors, "");
}

// The script's last line comes after three refreshes, so picture 3 must be there and picture 4
// not. --save-every and --save are still carried out although the script decides when the run
// ends.
TEST(ScriptRun, TheRunEndsWithTheScriptAndFinalOptionsStillApply) {
    TemporaryFolder folder;
    write_file(folder.file("three.script"), "wait 3 refreshes\npress enter\n");
    const ProgramResult result =
        run_script(folder.file("three.script"),
                   {"--save-every", folder.path(), "--save", folder.file("last.pbm")});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(file_exists(folder.file("tick-000003.png")));
    EXPECT_FALSE(file_exists(folder.file("tick-000004.png")));
    // Enter came after the third picture, which no later refresh redrew.
    BitPicture last;
    std::string reason;
    ASSERT_TRUE(read_bit_picture(folder.file("last.pbm"), last, reason)) << reason;
    EXPECT_EQ(last.bits, menu_picture([](MenuApp&) {}).bits);
}

// Two runs must agree byte for byte in output, errors and pictures, which fails as soon as real
// time gets into them. The waits name three refreshes and four pictures are expected, so one
// refresh comes while the other lines run.
TEST(ScriptRun, TheSameScriptGivesTheSameBytesOnEveryRun) {
    const std::string text =
        "press enter\n"
        "wait 150 ms\n"
        "save a.png\n"
        "drag 20 65 to 275 70\n"
        "wait 1 refresh\n"
        "save b.pbm\n"
        "drag 275 65 to 100 65\n"
        "type \"title \\x41\\tB\\n\"\n"
        "wait 35 ms\n"
        "press escape\n"
        "wait 2 refreshes\n"
        "save c.png\n";
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        // A new folder for each run, so that no file of the first can pass for one of the second.
        // Its path differs too, so the compared output must not contain it.
        TemporaryFolder folder;
        write_file(folder.file("s.script"), text);
        const ProgramResult result =
            run_script(folder.file("s.script"), {"--save-every", folder.path()});
        ASSERT_EQ(result.status, 0) << result.errors;
        std::string everything = result.output + "|" + result.errors;
        for (const char* name : {"a.png", "b.pbm", "c.png", "tick-000001.png", "tick-000002.png",
                                 "tick-000003.png", "tick-000004.png"}) {
            const std::string bytes = read_file(folder.file(name));
            // read_file gives an empty string for a file that cannot be opened, so without this
            // check a picture absent from both runs would compare as equal.
            EXPECT_FALSE(bytes.empty()) << name;
            everything += "|" + bytes;
        }
        EXPECT_FALSE(file_exists(folder.file("tick-000005.png")));
        runs.push_back(everything);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

struct FaultCase {
    const char* script;
    const char* message;  // after "display-emulator: SCRIPT"; DIR stands for the folder
};

TEST(ScriptRun, AFaultyScriptOrFileIsStatusTwoInOneLineAndNothingIsWritten) {
    const FaultCase cases[] = {
        {"save first.png\nwait 1 refresh\nprss up\n",
         ":3: unknown command \"prss\"; a line is one of press, hold, release, type, click, "
         "drag, wait, save, check"},
        {"click 296 0\n",
         ":1: click needs X Y inside the 296 x 128 display (x 0 to 295, y 0 to 127)"},
        {"press f12\n",
         ":1: f12 is the emulator's screenshot key and never reaches the app; save takes the "
         "picture"},
        {"save first.png\nsave shot.gif\n", ":2: save needs a file name ending in .png or .pbm"},
        {"check missing.pbm\n",
         ":1: the golden picture \"DIR/missing.pbm\" does not exist; make it with \"save\" in "
         "place of \"check\" on this line (and look at it before you trust it)"},
        {"save nowhere/shot.png\n",
         ":1: cannot write \"DIR/nowhere/shot.png\": the folder \"DIR/nowhere\" does not exist "
         "or is not writable"},
        {"check small.pbm\n",
         ":1: the golden picture \"DIR/small.pbm\" is 8 x 2, the display "
         "296 x 128"},
    };
    for (const FaultCase& test : cases) {
        SCOPED_TRACE(test.script);
        TemporaryFolder folder;
        // Two rows of 8 pixels, one byte each: a readable picture that is wrong only in its size.
        const std::uint8_t two_rows[2] = {0xff, 0x00};
        std::string reason;
        ASSERT_TRUE(write_pbm(folder.file("small.pbm"), two_rows, 8, 2, reason));
        const std::string script = folder.file("faulty.script");
        write_file(script, test.script);
        const ProgramResult result = run_script(script);
        EXPECT_EQ(result.status, 2);
        std::string expected = std::string("display-emulator: ") + script + test.message + "\n";
        // A message can hold DIR more than once, as the one for nowhere/shot.png does, so the
        // search is repeated until none is left.
        for (std::size_t at = expected.find("DIR"); at != std::string::npos;
             at = expected.find("DIR")) {
            expected.replace(at, 3, folder.path());
        }
        EXPECT_EQ(result.errors, expected);
        EXPECT_EQ(result.output, "");
        EXPECT_FALSE(file_exists(folder.file("first.png")));
    }
}

TEST(ScriptRun, AScriptThatCannotBeTakenIsRefusedBeforeTheRun) {
    TemporaryFolder folder;
    // 1 << 20 is 1048576, so this is one byte over the limit. Being all # it is a single comment
    // line, which leaves only its length to refuse.
    write_file(folder.file("large.script"), std::string((1u << 20) + 1, '#'));
    write_file(folder.file("fine.script"), "wait 1 refresh\n");
    // Each case has one fault: fine.script is good by itself and is refused only for standing
    // beside --ticks, and the folder's path exists but is no regular file.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--headless", "--script", folder.file("none.script")},
         "cannot read the script \"" + folder.file("none.script") +
             "\": No such file or directory"},
        {{"--headless", "--script", folder.path()},
         "the script \"" + folder.path() + "\" is not a regular file"},
        {{"--headless", "--script", folder.file("large.script")},
         folder.file("large.script") + ": the script has 1048577 bytes, more than 1048576"},
        {{"--headless", "--ticks", "3", "--script", folder.file("fine.script")},
         "--script ends the run with its last line; --ticks goes without it (end the script "
         "with \"wait N refreshes\" to run on)"},
        {{"--headless", "--script"}, "--script needs a file name"},
        {{"--headless"},
         "--headless needs --ticks N or --script FILE, since no window can be "
         "closed to end it"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        // run_program is called directly, because run_script would add --script to the case that
        // must go without it.
        const ProgramResult result = run_program(program, test.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.errors, "display-emulator: " + test.message + "\n");
    }
}

}  // namespace
