// docs/emulator.md's table of options is written from the one table (make options-doc), so the
// page says what --help says: this fails, naming the fix, when an option changed without it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "emulator/desktop/options.h"

namespace {

TEST(OptionTable, TheDocsBlockIsTheTablesOwn) {
    std::ifstream page(DOCS_EMULATOR_PAGE);
    if (!page) {
        GTEST_SKIP() << DOCS_EMULATOR_PAGE << " is not in this tree yet";
    }
    std::stringstream text;
    text << page.rdbuf();
    const std::string content = text.str();
    const std::string begin = "<!-- options:begin -->\n";
    const std::string end = "<!-- options:end -->";
    const std::size_t from = content.find(begin);
    const std::size_t to = content.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    ASSERT_LT(from, to);
    EXPECT_EQ(content.substr(from + begin.size(), to - from - begin.size()),
              emulator::options_markdown())
        << "docs/emulator.md's options differ from the table of options: run make options-doc";
}

}  // namespace
