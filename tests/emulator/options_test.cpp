// The option parser at the edges of what it accepts, and the e-paper defaults a run gets when
// no e-paper option is given.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/core/epaper_panel.h"
#include "emulator/desktop/options.h"

namespace {

using emulator::Options;

// The arguments parsed as display-emulator's (with --app), the message or "" when sound.
std::string parsed(std::vector<std::string> arguments, Options& options) {
    arguments.insert(arguments.begin(), "display-emulator");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return emulator::parse_options(static_cast<int>(arguments.size()), argv.data(), true, options);
}

TEST(Options, EveryNumericOptionIsAcceptedAtEachEndOfItsRange) {
    struct Case {
        std::vector<std::string> arguments;
        std::function<std::int64_t(const Options&)> field;
        std::int64_t expected;
    };
    const auto ticks = [](const Options& o) { return std::int64_t{o.ticks}; };
    const auto scale = [](const Options& o) { return std::int64_t{o.scale}; };
    const auto flash = [](const Options& o) { return std::int64_t{o.flash_ms}; };
    const auto every = [](const Options& o) { return std::int64_t{o.full_every}; };
    const auto share = [](const Options& o) { return std::int64_t{o.full_share_pct}; };
    const Case cases[] = {
        {{"--headless", "--ticks", "2147483647"}, ticks, 2147483647},
        {{"--headless", "--ticks", "1"}, ticks, 1},
        {{"--scale", "16"}, scale, 16},
        {{"--scale", "1"}, scale, 1},
        {{"--flash-ms", "60000"}, flash, 60000},
        {{"--flash-ms", "0"}, flash, 0},
        {{"--full-every", "60000"}, every, 60000},
        {{"--full-every", "1"}, every, 1},
        {{"--full-share", "100"}, share, 100},
        {{"--full-share", "0"}, share, 0},
    };
    for (const Case& c : cases) {
        Options options;
        EXPECT_EQ(parsed(c.arguments, options), "") << c.arguments[c.arguments.size() - 2];
        EXPECT_EQ(c.field(options), c.expected) << c.arguments[c.arguments.size() - 2];
    }
}

// The help text, the parser and the panel agree on the defaults: a 400 ms flash, a full refresh
// after 10 partial ones, and a full one when more than 50 % of the pixels change.
TEST(Options, WithoutEpaperOptionsARunGetsTheDocumentedDefaults) {
    Options options;
    ASSERT_EQ(parsed({"--refresh", "epaper"}, options), "");
    EXPECT_TRUE(options.epaper_refresh);
    EXPECT_EQ(options.flash_ms, 400);
    EXPECT_EQ(options.full_every, 10);
    EXPECT_EQ(options.full_share_pct, 50);
    const emulator::EpaperSettings panel;
    EXPECT_EQ(panel.flash_ms, 400);
    EXPECT_EQ(panel.full_every, 10);
    EXPECT_EQ(panel.full_share_pct, 50);
    const std::string help = emulator::usage_text("display-emulator", true);
    for (const char* line :
         {"(default 400)", "after N partial ones (default 10)", "(default 50)"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
}

}  // namespace
