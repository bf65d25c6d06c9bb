// Scripts: what each line means, every way a line can be wrong, and the order in which a
// player hands the steps to an app between its refreshes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/core/loop.h"
#include "emulator/core/script.h"

namespace {

using emulator::Key;
using emulator::Script;
using emulator::ScriptError;
using emulator::ScriptStep;

// Both the parser and the app under test get this size, so valid script coordinates run from 0 to
// 199 across and 0 to 99 down. The error texts expected below quote these numbers.
constexpr emulator::DisplaySize small_display{200, 100};

// A step as one line of text, so that a whole script compares as a list.
std::string describe(const ScriptStep& step) {
    // The line number is part of the text, so a list comparison also fails when a blank or comment
    // line is miscounted.
    const std::string at = std::to_string(step.line) + " ";
    const auto point = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    switch (step.kind) {
        case ScriptStep::Kind::press:
            return at + "press " + emulator::key_name(step.key);
        case ScriptStep::Kind::hold:
            return at + "hold " + emulator::key_name(step.key);
        case ScriptStep::Kind::release:
            return at + "release " + emulator::key_name(step.key);
        case ScriptStep::Kind::type:
            // The brackets show where the text begins and ends, so a lost blank or newline at
            // either end is visible in a failed comparison.
            return at + "type [" + step.text + "]";
        case ScriptStep::Kind::click:
            return at + "click " + point(step.x, step.y);
        case ScriptStep::Kind::drag:
            return at + "drag " + point(step.x, step.y) + " " + point(step.to_x, step.to_y);
        case ScriptStep::Kind::wait_refreshes:
            // The plural is fixed here: "wait 1 refresh" and "wait 3 refreshes" give the same kind
            // of step, so the former reads back as "wait 1 refreshes".
            return at + "wait " + std::to_string(step.amount) + " refreshes";
        case ScriptStep::Kind::wait_ms:
            return at + "wait " + std::to_string(step.amount) + " ms";
        case ScriptStep::Kind::save:
            return at + "save [" + step.text + "]";
        case ScriptStep::Kind::check:
            return at + "check [" + step.text + "]";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point at
    // a kind added without a case; such a step would come out as "?".
    return at + "?";
}

std::vector<std::string> parsed(const std::string& text) {
    Script script;
    ScriptError error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns one. After a failure the list is still built from whatever the script
    // holds.
    EXPECT_TRUE(emulator::parse_script(text, small_display, script, error))
        << "line " << error.line << ": " << error.message;
    std::vector<std::string> steps;
    for (const ScriptStep& step : script.steps) {
        steps.push_back(describe(step));
    }
    return steps;
}

TEST(Script, EveryKindOfLineReadsAsItsStep) {
    const std::string text =
        "# a menu, opened and walked\n"
        "\n"
        "press down\n"
        "  hold  Enter   # any letter case, blanks and tabs around\n"
        "\trelease enter\n"
        "press a\n"
        "press 7\n"
        "press space\n"
        "type \"ls -l\\n\"\n"
        "type \"say \\\"hi\\\" \\\\ \\t\\x41\\r\"\n"
        "type \"# not a comment\"\n"
        "click 0 0\n"
        "click 199 99\n"
        "drag 10 20 to 100 20\n"
        "wait 3 refreshes\n"
        "wait 1 refresh\n"
        "wait 250 ms\n"
        "save shots/menu#1.png\n"
        "check \"golden pictures/menu.pbm\"\r\n"
        "press f11";
    const std::vector<std::string> expected = {
        "3 press down",
        "4 hold enter",
        "5 release enter",
        "6 press A",
        "7 press 7",
        "8 press space",
        "9 type [ls -l\n]",
        "10 type [say \"hi\" \\ \tA\r]",
        "11 type [# not a comment]",
        "12 click 0,0",
        "13 click 199,99",
        "14 drag 10,20 100,20",
        "15 wait 3 refreshes",
        "16 wait 1 refreshes",
        "17 wait 250 ms",
        "18 save [shots/menu#1.png]",
        "19 check [golden pictures/menu.pbm]",
        "20 press f11",
    };
    EXPECT_EQ(parsed(text), expected);
    // A script without steps is valid: parsed() itself expects the parse to succeed, and the list
    // is then empty.
    EXPECT_EQ(parsed(""), std::vector<std::string>{});
    EXPECT_EQ(parsed("\n# only a comment\n\n"), std::vector<std::string>{});
}

TEST(Script, EveryKeyReadsBackFromItsName) {
    std::vector<Key> keys = {Key::space};
    // Letter and digit keys have their character codes as values, so a cast from the character
    // gives the key.
    for (int c = 'A'; c <= 'Z'; ++c) {
        keys.push_back(static_cast<Key>(c));
    }
    for (int c = '0'; c <= '9'; ++c) {
        keys.push_back(static_cast<Key>(c));
    }
    // The walk relies on the enumerators from enter to f12 having consecutive values; a key added
    // outside that range has to be added to this list by hand. f12 is included because it has a
    // name, although a script may not press it.
    for (int code = static_cast<int>(Key::enter); code <= static_cast<int>(Key::f12); ++code) {
        keys.push_back(static_cast<Key>(code));
    }
    for (const Key key : keys) {
        Key read = Key::unknown;
        ASSERT_TRUE(emulator::key_from_name(emulator::key_name(key), read))
            << static_cast<int>(key);
        EXPECT_EQ(read, key) << emulator::key_name(key);
    }
    // The round trip would pass with any names that agree in both directions, so two spellings
    // that scripts depend on are fixed here.
    EXPECT_EQ(emulator::key_name(Key::page_up), "page_up");
    EXPECT_EQ(emulator::key_name(Key::delete_key), "delete_key");
    Key read = Key::unknown;
    // Names that must be refused: the one for no key, an empty one, a modifier, one past f12, two
    // letters together, a blank in place of the underscore, and a sign.
    for (const char* name : {"unknown", "", "shift", "f13", "AB", "page up", "!"}) {
        EXPECT_FALSE(emulator::key_from_name(name, read)) << name;
    }
}

struct ErrorCase {
    const char* script;
    int line;
    const char* message;  // the whole message, or its start when it ends in "..."
};

TEST(Script, AWrongLineIsNamedWithWhatIsWrong) {
    // Numeric limits are tried one step outside: x 200 on a display 200 wide, 86400001 ms, 1000001
    // refreshes. The twenty-digit number does not fit in 64 bits and must be refused rather than
    // wrap into range. The raw escape byte in a key name must come back as the four characters
    // \x1b, so that printing the message does not send a control code to the terminal.
    const ErrorCase cases[] = {
        {"prss down", 1,
         "unknown command \"prss\"; a line is one of press, hold, release, type, "
         "click, drag, wait, save, check"},
        {"press down\n\n  jump\n", 3, "unknown command \"jump\"; ..."},
        {"Press A", 1, "unknown command \"Press\"; ..."},
        {"\"press\" A", 1, "a line starts with a command, not with a text in quotes; ..."},
        {"press", 1, "press needs one key: A to Z, 0 to 9, space, enter, escape, ..."},
        {"press down up", 1, "press needs one key: ..."},
        {"hold \"A\"", 1, "hold needs one key: ..."},
        {"release shift", 1, "unknown key \"shift\"; release needs one key: ..."},
        {"press \x1b[7m", 1, "unknown key \"\\x1b[7m\"; ..."},
        {"press f12", 1,
         "f12 is the emulator's screenshot key and never reaches the app; save "
         "takes the picture"},
        {"type hello", 1, "type needs one text in double quotes: type \"hello\\n\""},
        {"type", 1, "type needs one text in double quotes: ..."},
        {"type \"a\" \"b\"", 1, "type needs one text in double quotes: ..."},
        {"type \"hello", 1, "the text in quotes has no closing \""},
        {"type \"a\\q\"", 1, "unknown escape \"\\q\" in quotes (\\\\ \\\" \\n \\r \\t \\xNN)"},
        {"type \"a\\", 1, "the text in quotes has no closing \""},
        {"type \"\\x4\"", 1, "\\x needs two hexadecimal digits"},
        {"type \"\\xg0\"", 1, "\\x needs two hexadecimal digits"},
        {"type \"a\"b", 1, "a space must follow the closing \""},
        {"click 10", 1, "click needs X Y inside the 200 x 100 display (x 0 to 199, y 0 to 99)"},
        {"click 200 0", 1, "click needs X Y inside ..."},
        {"click 0 100", 1, "click needs X Y inside ..."},
        {"click -1 0", 1, "click needs X Y inside ..."},
        {"click +1 0", 1, "click needs X Y inside ..."},
        {"click 1.5 0", 1, "click needs X Y inside ..."},
        {"click 99999999999999999999 0", 1, "click needs X Y inside ..."},
        {"click 1 2 3", 1, "click needs X Y inside ..."},
        {"drag 10 20 100 20", 1, "drag needs X Y to X Y inside the 200 x 100 display ..."},
        {"drag 10 20 to 100", 1, "drag needs X Y to X Y ..."},
        {"drag 10 20 \"to\" 100 20", 1, "drag needs X Y to X Y ..."},
        {"drag 10 20 to 300 20", 1, "drag needs X Y to X Y ..."},
        {"wait", 1,
         "wait needs a count and a unit: wait 3 refreshes (1 to 1000000), wait 250 ms "
         "(1 to 86400000)"},
        {"wait 3", 1, "wait needs a count and a unit: ..."},
        {"wait 3 seconds", 1, "unknown unit \"seconds\"; wait needs a count and a unit: ..."},
        {"wait 0 ms", 1, "wait needs a count and a unit: ..."},
        {"wait 86400001 ms", 1, "wait needs a count and a unit: ..."},
        {"wait 1000001 refreshes", 1, "wait needs a count and a unit: ..."},
        {"wait ten ms", 1, "wait needs a count and a unit: ..."},
        {"wait 5 ms later", 1, "wait needs a count and a unit: ..."},
        {"save", 1, "save needs one file name (in double quotes if it has spaces)"},
        {"save a b.png", 1, "save needs one file name ..."},
        {"check \"\"", 1, "check needs one file name (in double quotes if it has spaces)"},
    };
    for (const ErrorCase& test : cases) {
        // The script is added to any failure below, since the cases share the same assertions and
        // would otherwise look alike.
        SCOPED_TRACE(test.script);
        Script script;
        ScriptError error;
        // An accepted script ends the whole test here, because the error checked next would have
        // no meaning.
        ASSERT_FALSE(emulator::parse_script(test.script, small_display, script, error));
        EXPECT_EQ(error.line, test.line);
        const std::string expected = test.message;
        const std::size_t dots = expected.rfind("...");
        // Dots count as a shortened message only at the very end. For "hold needs one key: ..."
        // the comparison covers the text up to and including the blank after the colon.
        if (dots != std::string::npos && dots + 3 == expected.size()) {
            // substr stops at the end of a message shorter than the expected start, so such a
            // message fails the comparison instead of throwing.
            EXPECT_EQ(error.message.substr(0, dots), expected.substr(0, dots));
        } else {
            EXPECT_EQ(error.message, expected);
        }
        EXPECT_EQ(error.message.find('\n'), std::string::npos);
        EXPECT_TRUE(script.steps.empty());
    }
}

TEST(Script, AScriptLargerThanItsLimitIsRefusedWhole) {
    Script script;
    ScriptError error;
    // Newlines alone make a valid script of any length, so size is the one thing that differs
    // between the accepted and the refused text.
    const std::string at_limit(emulator::largest_script_bytes, '\n');
    EXPECT_TRUE(emulator::parse_script(at_limit, small_display, script, error));
    EXPECT_FALSE(emulator::parse_script(at_limit + "\n", small_display, script, error));
    EXPECT_EQ(error.line, 0);
    // The numbers are written out, so a change of largest_script_bytes needs a change here too.
    EXPECT_EQ(error.message, "the script has 1048577 bytes, more than 1048576");
}

// An app that writes down every call it gets, with the tick of the picture it drew last.
class CallLog : public emulator::App {
  public:
    void draw(LowLevelRenderer&, const emulator::Frame& frame) override {
        // The tick is kept before anything else is logged, so calls that follow carry the number
        // of the picture the player could last see: "2: command [go]" falls between draw 2 and
        // draw 3.
        tick_ = frame.tick;
        // The command line is logged with the picture because typed text that has not been entered
        // shows up nowhere else.
        calls.push_back("draw " + std::to_string(frame.tick) + " [" + frame.command_line + "]");
    }
    void command(const char* line) override {
        calls.push_back(std::to_string(tick_) + ": command [" + line + "]");
    }
    void pointer(int x, int y, bool pressed) override {
        calls.push_back(std::to_string(tick_) + ": pointer " + std::to_string(x) + "," +
                        std::to_string(y) + (pressed ? " down" : " up"));
    }
    void key(Key key, bool pressed) override {
        calls.push_back(std::to_string(tick_) + ": key " + emulator::key_name(key) +
                        (pressed ? " down" : " up"));
    }
    emulator::DisplaySize display_size() const override { return small_display; }
    // With this period the refreshes in the logs below fall at 100, 200, 300 ms and so on.
    std::int32_t refresh_period_ms() const override { return 100; }

    // PictureLog appends to this same list, which puts app calls and picture steps in one order
    // that can be compared.
    std::vector<std::string> calls;

  private:
    // Stays 0 until the first draw, so input handed over before any refresh is logged with "0:".
    int tick_ = 0;
};

class PictureLog : public emulator::ScriptPictures {
  public:
    // Keeps a reference to the list, so the owner of the list must outlive this object.
    explicit PictureLog(std::vector<std::string>& calls) : calls_(calls) {}
    bool save(const ScriptStep& step, const emulator::Session& session) override {
        calls_.push_back("save " + step.text + " at tick " + std::to_string(session.tick()));
        // One file name plays the part of a failed write. The call is logged first, so the attempt
        // shows in the list even when it fails.
        return step.text != "unwritable.png";
    }
    // There is no result to return, so unlike a save, a check has no way to stop the player from
    // here.
    void check(const ScriptStep& step, const emulator::Session& session) override {
        calls_.push_back("check " + step.text + " at tick " + std::to_string(session.tick()));
    }

  private:
    std::vector<std::string>& calls_;
};

// The passes of a headless run: the refresh, then the script, until the script ends.
std::vector<std::string> play(const std::string& text, bool* all_played = nullptr) {
    // Declared before the picture log, which refers to app.calls, so that it is destroyed after
    // it.
    CallLog app;
    PictureLog pictures(app.calls);
    Script script;
    ScriptError error;
    EXPECT_TRUE(emulator::parse_script(text, small_display, script, error)) << error.message;
    emulator::Session session(app, small_display, nullptr);
    emulator::ScriptPlayer player(script, pictures);
    bool played = true;
    // Time is simulated: each pass adds pass_ms without sleeping. The limit of 100000 ms ends the
    // loop for a script that would not finish.
    for (std::int64_t now_ms = 0; played && !player.finished() && now_ms < 100000;
         now_ms += emulator::pass_ms) {
        // The refresh comes before the script in a pass, so steps due at the same moment as a
        // refresh see the new picture. In the other order a check after "wait 1 refresh" would log
        // an older tick.
        if (session.refresh_if_due(now_ms)) {
            app.calls.push_back("-- at " + std::to_string(now_ms) + " ms");
        }
        played = player.play(session, now_ms);
    }
    // True needs both no failed step and a finished script, so running into the time limit also
    // counts as not played.
    if (all_played != nullptr) {
        *all_played = played && player.finished();
    }
    return app.calls;
}

TEST(Script, StepsReachTheAppBetweenRefreshesAndChecksSeeTheLastPicture) {
    // The steps before the first wait run at 0 ms, before any picture, hence tick 0. "go" ends in
    // a newline and arrives as a command, while "half" has none and stays in the command line that
    // later pictures show. The 150 ms wait ends at 450 ms, between two refreshes, so the save sees
    // tick 4; 50 ms more reach 500 ms, where the refresh goes first and the click carries tick 5.
    const std::vector<std::string> calls = play(
        "press down\n"
        "check start.pbm\n"
        "wait 2 refreshes\n"
        "type \"go\\n\"\n"
        "hold A\n"
        "wait 1 refresh\n"
        "release a\n"
        "check menu.pbm\n"
        "type \"half\"\n"
        "wait 150 ms\n"
        "save half.png\n"
        "wait 50 ms\n"
        "click 5 6\n"
        "check end.pbm\n");
    const std::vector<std::string> expected = {
        "0: key down down",
        "0: key down up",
        "check start.pbm at tick 0",
        "draw 1 []",
        "-- at 100 ms",
        "draw 2 []",
        "-- at 200 ms",
        "2: command [go]",
        "2: key A down",
        "draw 3 []",
        "-- at 300 ms",
        "3: key A up",
        "check menu.pbm at tick 3",
        // 150 ms from 300 ms: the refresh at 400 ms comes first, the one at 500 ms after.
        "draw 4 [half]",
        "-- at 400 ms",
        "save half.png at tick 4",
        "draw 5 [half]",
        "-- at 500 ms",
        "5: pointer 5,6 down",
        "5: pointer 5,6 up",
        "check end.pbm at tick 5",
    };
    EXPECT_EQ(calls, expected);
}

TEST(Script, ADragPassesEveryPixelOfItsLine) {
    // From 3,1 to 0,3 x moves by 3 and y by 2, so there are four points, one per column, with y
    // rounded: 1, 1.67 to 2, 2.33 to 2, 3. The button goes up once, at the end point. A drag onto
    // its own start is one down and one up.
    const std::vector<std::string> calls = play("drag 3 1 to 0 3\ndrag 7 7 to 7 7\n");
    const std::vector<std::string> expected = {
        "0: pointer 3,1 down", "0: pointer 2,2 down", "0: pointer 1,2 down", "0: pointer 0,3 down",
        "0: pointer 0,3 up",   "0: pointer 7,7 down", "0: pointer 7,7 up",
    };
    EXPECT_EQ(calls, expected);
}

TEST(Script, ASaveThatFailsStopsThePlayer) {
    // Starts as true, so the false expected below must have been written by play().
    bool all_played = true;
    const std::vector<std::string> calls =
        play("wait 1 refresh\nsave unwritable.png\npress A\n", &all_played);
    EXPECT_FALSE(all_played);
    // The save is attempted and logged, but the key press after it does not reach the app and no
    // second picture is drawn.
    const std::vector<std::string> expected = {"draw 1 []", "-- at 100 ms",
                                               "save unwritable.png at tick 1"};
    EXPECT_EQ(calls, expected);
}

}  // namespace
