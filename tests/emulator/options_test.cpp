// The option parser, --help and the docs' table, all read from the one table of options: every
// row is tried at its limits, so a row added later is tested without a test of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "emulator/desktop/options.h"

namespace {

using emulator::OptionRow;
using emulator::Options;

// Copies the table, handed out as a pointer and a count, into a vector that the tests can loop
// over.
std::vector<OptionRow> rows() {
    std::size_t count = 0;
    const OptionRow* first = emulator::option_rows(count);
    return {first, first + count};
}

// parse_options on the arguments after the program's name, --app allowed.
std::string parse(std::vector<std::string> arguments, Options& options) {
    // The name goes in before any pointer is taken, since inserting can move the strings and leave
    // earlier pointers dangling.
    arguments.insert(arguments.begin(), "app");
    // These pointers lead into the strings of arguments, which is a copy owned by this call and
    // lives until the parser has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // Ends the list as main's argv ends; the count passed below leaves this entry out.
    argv.push_back(nullptr);
    // The result is the refusal, or an empty string when the arguments are accepted.
    return emulator::parse_options(static_cast<int>(arguments.size()), argv.data(), true, options);
}

// A value the row takes: its lowest number, its first choice, or a name its rule accepts.
std::string good_value(const OptionRow& row) {
    // A flag takes no value, so callers must not ask for one: it would fall into the default case.
    switch (row.kind) {
        case OptionRow::Kind::number:
            return std::to_string(row.low);
        case OptionRow::Kind::choice: {
            // The choices come joined by '|', so the first name runs up to the first bar. With a
            // single name, find gives npos and substr returns the whole string.
            const std::string names = row.choices();
            return names.substr(0, names.find('|'));
        }
        default:
            // A row without a rule of its own takes the first name. The empty string means that
            // neither name suits the rule, and the caller turns that into a test failure.
            return row.accepts == nullptr || row.accepts("picture.png") ? "picture.png"
                   : row.accepts("picture.gif")                         ? "picture.gif"
                                                                        : "";
    }
}

// The arguments that make a good value's run sound on its own.
std::vector<std::string> with_companions(const OptionRow& row, std::vector<std::string> arguments) {
    // --diff is refused without --check. Companions are added at the end, so the row's own name
    // and value keep positions 0 and 1.
    if (std::string(row.name) == "--diff") {
        arguments.insert(arguments.end(), {"--check", "golden.pbm"});
    }
    // A headless run has to be told when it ends; one tick is enough for that.
    if (std::string(row.name) == "--headless") {
        arguments.insert(arguments.end(), {"--ticks", "1"});
    }
    return arguments;
}

TEST(OptionTable, EveryRowTakesAGoodValueIntoItsField) {
    for (const OptionRow& row : rows()) {
        SCOPED_TRACE(row.name);
        // Fresh options for each row, so a value set by an earlier row cannot make this one pass.
        Options options;
        std::vector<std::string> arguments{row.name};
        if (row.kind != OptionRow::Kind::flag) {
            arguments.push_back(good_value(row));
            ASSERT_NE(arguments.back(), "") << "no value of the row's own kind is accepted";
        }
        // with_companions works on a copy, so arguments still holds just the row's name and value
        // for the checks below.
        ASSERT_EQ(parse(with_companions(row, arguments), options), "");
        // The row's field is a variant of accessor functions, each returning a reference into
        // Options. The visitor is compiled once for each accessor type, and decay removes the
        // reference so that the field's plain type selects the check.
        std::visit(
            [&](auto field) {
                using Value = std::decay_t<decltype(field(options))>;
                if constexpr (std::is_same_v<Value, bool>) {
                    EXPECT_TRUE(field(options));
                } else if constexpr (std::is_same_v<Value, std::string>) {
                    EXPECT_EQ(field(options), arguments[1]);
                } else {
                    // good_value gave a number row its lowest number, so that is what the field
                    // must hold.
                    EXPECT_EQ(field(options), row.low);
                }
            },
            row.field);
    }
}

TEST(OptionTable, EveryRowRefusesAMissingOrWrongValueInOneLineThatGivesTheRule) {
    for (const OptionRow& row : rows()) {
        if (row.kind == OptionRow::Kind::flag) {
            continue;
        }
        SCOPED_TRACE(row.name);
        // Empty text is wrong for every row that takes a value, even one without a rule of its
        // own.
        std::vector<std::string> wrong_values{""};
        if (row.kind == OptionRow::Kind::number) {
            // The limits are widened to 64 bits before the step outside them: --ticks accepts
            // 2147483647, and adding 1 to that would overflow 32 bits. The other texts begin with
            // a number, hide one behind a space or spell one out, and a lenient conversion could
            // let some through.
            wrong_values.insert(wrong_values.end(), {std::to_string(std::int64_t(row.low) - 1),
                                                     std::to_string(std::int64_t(row.high) + 1),
                                                     "1.5", " 1", "1x", "twelve"});
        } else if (row.kind == OptionRow::Kind::choice) {
            // The joined list of choices is not itself a choice. This holds only while a choice
            // row has at least two names.
            wrong_values.insert(wrong_values.end(), {"bogus", row.choices()});
        } else if (row.accepts != nullptr) {
            // A row with a rule must refuse this name, so a new rule that accepts .txt files needs
            // another wrong value here.
            wrong_values.push_back("picture.txt");
        }
        // The expected text is built from the row, and is the same whether the value is missing or
        // wrong.
        const std::string rule = std::string(row.name) + " needs " + option_value_rule(row);
        Options missing;
        EXPECT_EQ(parse({row.name}, missing), rule);
        for (const std::string& value : wrong_values) {
            Options options;
            EXPECT_EQ(parse({row.name, value}, options), rule) << "value \"" << value << "\"";
        }
    }
}

TEST(OptionTable, NumbersTakeTheirWholeRange) {
    for (const OptionRow& row : rows()) {
        if (row.kind != OptionRow::Kind::number) {
            continue;
        }
        SCOPED_TRACE(row.name);
        Options options;
        // Only the upper end is tried here; the lower end is the good value that
        // EveryRowTakesAGoodValueIntoItsField uses.
        ASSERT_EQ(parse({row.name, std::to_string(row.high)}, options), "");
        // std::get needs the exact accessor type and throws otherwise, so every number row must
        // store into a std::int32_t.
        EXPECT_EQ(std::get<std::int32_t& (*)(Options&)>(row.field)(options), row.high);
    }
}

TEST(OptionTable, CrossChecksAndStrayArguments) {
    // An empty refusal means that the arguments are accepted. --headless alone is refused, but
    // together with --help it passes, so asking for help comes before the cross-checks.
    const struct {
        std::vector<std::string> arguments;
        std::string refusal;
    } cases[] = {
        {{"--headless"},
         "--headless needs --ticks N or --script FILE, since no window can be closed to end it"},
        {{"--headless", "--script", "s"}, ""},
        {{"--script", "s", "--ticks", "3"},
         "--script ends the run with its last line; --ticks goes without it (end the script with "
         "\"wait N refreshes\" to run on)"},
        {{"--diff", "d.png"}, "--diff goes with --check"},
        {{"--bogus"}, "unknown option \"--bogus\" (--help lists them)"},
        {{"stray"}, "unexpected argument \"stray\" (--help lists the options)"},
        {{"--help", "--headless"}, ""},
        {{"-h"}, ""},
    };
    for (const auto& test : cases) {
        Options options;
        // The first argument labels a failure, so no case may have an empty list.
        EXPECT_EQ(parse(test.arguments, options), test.refusal) << test.arguments[0];
    }
}

TEST(OptionTable, AppOnlyRowsAreUnknownWithoutTheAppOption) {
    for (const OptionRow& row : rows()) {
        if (!row.app_only) {
            continue;
        }
        // Held in local strings because the parser takes pointers to characters that can be
        // changed.
        std::string name = row.name;
        std::string value = "x.so";
        // The first entry only fills the place of the program's name, which the parser skips; the
        // option is the second.
        char* argv[] = {name.data(), name.data(), value.data(), nullptr};
        Options options;
        // With false for the app option, the refusal must be word for word the one that an
        // invented option gets.
        EXPECT_EQ(emulator::parse_options(3, argv, false, options),
                  "unknown option \"" + name + "\" (--help lists them)");
    }
}

TEST(OptionTable, HelpHasALineForEveryRowWithItsRangeAndDefault) {
    const std::string with_app = emulator::usage_text("display-emulator", true);
    const std::string without_app = emulator::usage_text("hello", false);
    for (const OptionRow& row : rows()) {
        SCOPED_TRACE(row.name);
        // The newline and two spaces tie the match to the start of a line, so a mention of the
        // option inside another row's help does not count.
        std::string start = std::string("\n  ") + row.name;
        if (row.kind != OptionRow::Kind::flag) {
            start += std::string(" ") + row.value_name;
        }
        // The space after it stops a name from matching a longer one that begins the same way.
        const std::size_t at = with_app.find(start + " ");
        ASSERT_NE(at, std::string::npos);
        // at is the newline before the line. With at 10 and the next newline at 50, this takes 39
        // characters, from 11 to 49. On a last line without a newline the length is huge and
        // substr cuts it at the end of the text.
        const std::string line = with_app.substr(at + 1, with_app.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(row.help), std::string::npos) << line;
        if (row.kind == OptionRow::Kind::number) {
            EXPECT_NE(line.find(std::to_string(row.low) + " to " + std::to_string(row.high)),
                      std::string::npos)
                << line;
        }
        if (row.shows_default) {
            EXPECT_NE(line.find("default " + emulator::option_default(row)), std::string::npos)
                << line;
        }
        // One check covers both directions: ordinary rows must be in the help without the app
        // option, and app-only rows must not.
        EXPECT_EQ(without_app.find(start + " ") != std::string::npos, !row.app_only);
    }
}

// The ranges as the user's documentation gives them, written out rather than read from the
// table, so that a row whose range or default was changed by mistake is caught.
TEST(OptionTable, EveryNumericOptionIsAcceptedAtEachEndOfItsDocumentedRange) {
    // The lambdas capture nothing, so they convert to the plain function pointers that read each
    // field.
    const struct {
        std::vector<std::string> arguments;
        std::int32_t (*field)(const Options&);
        std::int32_t expected;
    } cases[] = {
        {{"--headless", "--ticks", "2147483647"},
         [](const Options& o) { return o.ticks; },
         2147483647},
        {{"--headless", "--ticks", "1"}, [](const Options& o) { return o.ticks; }, 1},
        {{"--scale", "16"}, [](const Options& o) { return o.scale; }, 16},
        {{"--scale", "1"}, [](const Options& o) { return o.scale; }, 1},
        {{"--flash-ms", "60000"}, [](const Options& o) { return o.epaper.flash_ms; }, 60000},
        {{"--flash-ms", "0"}, [](const Options& o) { return o.epaper.flash_ms; }, 0},
        {{"--full-every", "60000"}, [](const Options& o) { return o.epaper.full_every; }, 60000},
        {{"--full-every", "1"}, [](const Options& o) { return o.epaper.full_every; }, 1},
        {{"--full-share", "100"}, [](const Options& o) { return o.epaper.full_share_pct; }, 100},
        {{"--full-share", "0"}, [](const Options& o) { return o.epaper.full_share_pct; }, 0},
    };
    for (const auto& test : cases) {
        // The label is the last two arguments, since --headless may stand before them; each case
        // must therefore end with an option and its value.
        const std::string shown =
            test.arguments[test.arguments.size() - 2] + " " + test.arguments.back();
        Options options;
        EXPECT_EQ(parse(test.arguments, options), "") << shown;
        EXPECT_EQ(test.field(options), test.expected) << shown;
    }
}

// Without e-paper options a run gets a 400 ms full refresh, a full refresh after 10 partial ones,
// and a full one when more than 50 % of the pixels change; --help says so.
TEST(OptionTable, WithoutEpaperOptionsARunGetsTheDocumentedDefaults) {
    Options options;
    ASSERT_EQ(parse({"--refresh", "epaper"}, options), "");
    EXPECT_TRUE(options.epaper_refresh());
    EXPECT_EQ(options.epaper.flash_ms, 400);
    EXPECT_EQ(options.epaper.full_every, 10);
    EXPECT_EQ(options.epaper.full_share_pct, 50);
    const std::string help = emulator::usage_text("display-emulator", true);
    for (const char* option : {"--flash-ms", "--full-every", "--full-share"}) {
        const std::size_t at = help.find(std::string("\n  ") + option + " ");
        ASSERT_NE(at, std::string::npos) << option;
        const std::string line = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
        // Any name but the first two gets the last text, so an option added to the loop needs a
        // branch here as well.
        const char* expected = std::string(option) == "--flash-ms"     ? "default 400"
                               : std::string(option) == "--full-every" ? "default 10"
                                                                       : "default 50";
        EXPECT_NE(line.find(expected), std::string::npos) << line;
    }
}

}  // namespace
