// The tools' messages carry file names as given: their control bytes are written out, so that a
// message stays one line and nothing in a name reaches the terminal as a command.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/test_pictures.h"

namespace {

struct ToolRun {
    int status;
    std::string errors;
};

ToolRun run_tool(const ScratchFolder& folder, const std::string& command) {
    const std::string errors = folder.file("errors.txt");
    const int status = std::system((command + " >/dev/null 2>'" + errors + "'").c_str());
    const std::vector<std::uint8_t> text = file_bytes(errors);
    std::remove(errors.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(text.begin(), text.end())};
}

TEST(ToolMessages, NamesWithControlBytesStayOnOneLine) {
    ScratchFolder folder;
    const std::string name = folder.file("x\n\x1b[7m\t");
    const std::string shown = folder.file("x\\n\\x1b[7m\\x09");
    const struct {
        std::string command;
        std::string message;
    } cases[] = {
        {std::string("'") + FONT_IMPORT_PATH + "' '" + name + ".bdf' --name font_x",
         "font-import: " + shown + ".bdf: cannot open: No such file or directory\n"},
        {std::string("'") + FONT_EXPORT_PATH + "' font_5x5 '" + name + ".txt'",
         "font-export: the output must end in .bdf or .png: \"" + shown + ".txt\"\n"},
        {std::string("'") + FONT_EXPORT_PATH + "' font_5x5 '" + name + "/sheet.png'",
         "font-export: cannot write \"" + shown + "/sheet.png\": No such file or directory\n"},
        // A name that is no font of the project's and no path, then a font file that is not.
        {std::string("'") + FONT_EXPORT_PATH + "' 'x\n\x1b[7m\t' '" + folder.file("out.bdf") + "'",
         "font-export: no font \"x\\n\\x1b[7m\\x09\" comes with the project (font-export --list "
         "names them), and no such file\n"},
        {std::string("'") + FONT_EXPORT_PATH + "' '" + name + ".bdf' '" + folder.file("out.bdf") +
             "'",
         "font-export: " + shown + ".bdf: cannot open: No such file or directory\n"},
        {std::string("'") + IMAGE_IMPORT_PATH + "' '" + name + ".png' '" + folder.file("x.cpp") +
             "'",
         "image-import: cannot read \"" + shown + ".png\": No such file or directory\n"},
    };
    for (const auto& test : cases) {
        const ToolRun result = run_tool(folder, test.command);
        EXPECT_NE(result.status, 0) << test.command;
        EXPECT_EQ(result.errors, test.message) << test.command;
    }
}

}  // namespace
