// The image-import program itself: what it writes on success, and on bad input one line on
// standard error, exit status 2 and no file left behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/small_filesystem.h"
#include "tests/tools/test_pictures.h"
#include "tools/image_conversion.h"

namespace {

// Runs the image-import program through the shell and checks what it leaves behind. Each test
// makes a scratch folder, puts input pictures in it, builds an argument string and passes it to
// run_image_import, which returns the exit status and the text of standard error as an Outcome.
// The listing helper then shows which files remain, so a test can tell a run that wrote its
// outputs from one that left nothing. Both helpers put a temporary file in that same folder and
// remove it before returning, so exact listings hold only if they clean up.
struct Outcome {
    int status;
    std::string standard_error;
};

Outcome run_image_import(const ScratchFolder& folder, const std::string& arguments) {
    const std::string errors = folder.file("stderr.txt");
    // The arguments are spliced in as they stand, so callers put single quotes around each path
    // themselves. Standard output is discarded and standard error goes to a file in the folder.
    const std::string command =
        std::string("'") + IMAGE_IMPORT_PATH + "' " + arguments + " >/dev/null 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    const std::vector<std::uint8_t> text = file_bytes(errors);
    // Removed once read, or stderr.txt would turn up in the listings the tests compare exactly.
    std::remove(errors.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. A command
    // that did not exit normally gives -1, which matches none of the statuses the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(text.begin(), text.end())};
}

// Every file in the folder, by name.
std::string listing(const ScratchFolder& folder) {
    const std::string list = folder.file("listing.txt");
    // The shell creates listing.txt in the very folder being listed, so grep takes it out. Writing
    // to a pipe, ls puts one name on each line, in sorted order.
    std::system(("ls '" + folder.file("") + "' | grep -v listing.txt >'" + list + "'").c_str());
    const std::vector<std::uint8_t> text = file_bytes(list);
    std::remove(list.c_str());
    return std::string(text.begin(), text.end());
}

TEST(ImageImportProgram, WritesTheSourceAndThePreview) {
    ScratchFolder folder;
    // Columns 0 and 10 and rows 0 and 4 are lit. Rows 1 to 3 therefore read "#.........#.", with
    // column 11 dark, which is the row looked for in the source below.
    folder.png("battery.png", make_picture(12, 5, [](int x, int y) {
                   return grey(x == 0 || x == 10 || y == 0 || y == 4 ? 255 : 0);
               }));
    const Outcome run = run_image_import(
        folder, "--preview '" + folder.file("battery-preview.png") + "' '" +
                    folder.file("battery.png") + "' '" + folder.file("battery.cpp") + "'");
    EXPECT_EQ(run.status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(listing(folder), "battery-preview.png\nbattery.cpp\nbattery.png\n");
    const std::vector<std::uint8_t> source = file_bytes(folder.file("battery.cpp"));
    const std::string text(source.begin(), source.end());
    // No --name is given, so the identifier battery comes from the output's file name.
    EXPECT_NE(text.find("const Bitmap battery = {12, 5, battery_bytes.bytes};"), std::string::npos)
        << text;
    EXPECT_NE(text.find("    \"#.........#.\",\n"), std::string::npos) << text;
    // The preview: each pixel an 8 x 8 block, lit white.
    emulator::RgbaImage preview(0, 0, 0);
    std::string reason;
    const std::vector<std::uint8_t> png = file_bytes(folder.file("battery-preview.png"));
    ASSERT_TRUE(decode_image(png.data(), png.size(), preview, reason)) << reason;
    EXPECT_EQ(preview.width, 96);
    EXPECT_EQ(preview.height, 40);
    // Pixels take four bytes each, in rows of 96. Row 20 falls in source row 20 / 8 = 2, where
    // column 0 is lit and column 1 dark. Pixels 7 and 8 are the last of the first block and the
    // first of the second, so the pair pins the block edge.
    EXPECT_EQ(preview.pixels[(std::size_t(20) * 96 + 7) * 4], 255);  // column 0
    EXPECT_EQ(preview.pixels[(std::size_t(20) * 96 + 8) * 4], 0);    // column 1
}

// A result with no pixel lit, or none dark, is most often a picture read the wrong way round
// (a dark icon on a transparent ground) or at the wrong threshold: the files are written, and
// one line of warning says what to try.
TEST(ImageImportProgram, AResultAllDarkOrAllLitIsWrittenWithAWarning) {
    ScratchFolder folder;
    // A dark icon on a transparent ground, a white square, and a grey one dithered dark.
    folder.png("dark-icon.png", make_picture(6, 6, [](int x, int y) {
                   return x > 0 && x < 5 && y > 0 && y < 5 ? grey(20) : 0x00000000u;
               }));
    folder.png("white.png", emulator::RgbaImage(4, 4, grey(255)));
    folder.png("black.png", emulator::RgbaImage(4, 4, grey(0)));
    struct Case {
        std::string arguments;
        std::string warning;  // empty for none
    };
    // Only the shared start of the warning. Cases without --dither add the hint about --threshold;
    // the dithered one does not, because the program refuses the two options together.
    const std::string dark =
        "image-import: warning: no pixel of the result is lit; for a dark drawing on a light or "
        "transparent ground try --invert";
    const std::string lit =
        "image-import: warning: every pixel of the result is lit; for a light drawing on a dark "
        "ground try --invert";
    // The first two cases show that --invert is no plain flip of the result: flipping an all-dark
    // picture would light every pixel and bring the other warning. The last shows that a value
    // equal to the threshold counts as lit, since black is lit at 0.
    const Case cases[] = {
        {"'" + folder.file("dark-icon.png") + "'", dark + ", or another --threshold\n"},
        {"--invert '" + folder.file("dark-icon.png") + "'", ""},
        {"'" + folder.file("white.png") + "'", lit + ", or another --threshold\n"},
        {"--dither ordered '" + folder.file("black.png") + "'", dark + "\n"},
        {"--threshold 0 '" + folder.file("black.png") + "'", lit + ", or another --threshold\n"},
    };
    for (const Case& c : cases) {
        const std::string output = folder.file("icon.cpp");
        const Outcome run = run_image_import(folder, c.arguments + " '" + output + "'");
        EXPECT_EQ(run.status, 0) << c.arguments;
        EXPECT_EQ(run.standard_error, c.warning) << c.arguments;
        EXPECT_TRUE(file_exists(output)) << c.arguments;
        // Every case writes the same path, so the file must go before the next run for file_exists
        // to speak for that run alone.
        std::remove(output.c_str());
    }
}

TEST(ImageImportProgram, BadInputGetsOneLineStatusTwoAndNoFile) {
    ScratchFolder folder;
    const std::string picture = folder.png("icon.png", emulator::RgbaImage(4, 4, grey(255)));
    // One pixel over the limit on one side only: 2049 x 2.
    folder.png("huge.png", emulator::RgbaImage(image_side_limit + 1, 2, grey(255)));
    {
        std::FILE* empty = std::fopen(folder.file("empty.png").c_str(), "wb");
        ASSERT_NE(empty, nullptr);
        std::fclose(empty);
        std::FILE* text = std::fopen(folder.file("notes.png").c_str(), "wb");
        ASSERT_NE(text, nullptr);
        std::fputs("not a picture\n", text);
        std::fclose(text);
    }
    // Asks for both a source and a preview, so the listing after each run covers both. The leading
    // space lets it follow the input path directly.
    const std::string out =
        " '" + folder.file("out.cpp") + "' --preview '" + folder.file("out.png") + "'";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"'" + folder.file("notes.png") + "'" + out,
         "\"" + folder.file("notes.png") +
             "\": not a picture that can be read (PNG, BMP, GIF, JPEG, TGA, PSD, HDR or PIC)"},
        {"'" + folder.file("missing.png") + "'" + out,
         "cannot read \"" + folder.file("missing.png") + "\": No such file or directory"},
        // A name's control bytes are written out, so that the message stays one line.
        {"'" + folder.file("mis\nsing\x1b[7m.png") + "'" + out,
         "cannot read \"" + folder.file("mis\\nsing\\x1b[7m.png") +
             "\": No such file or directory"},
        {"'" + folder.file("") + "'" + out,
         "cannot read \"" + folder.file("") + "\": Is a directory"},
        {"'" + folder.file("empty.png") + "'" + out,
         "\"" + folder.file("empty.png") + "\": the file is empty"},
        {"'" + folder.file("huge.png") + "'" + out,
         "\"" + folder.file("huge.png") +
             "\": the picture is 2049 x 2 pixels; at most 2048 on either side is accepted"},
        {"--name 3d '" + picture + "'" + out, "the name \"3d\" is not a C++ identifier"},
        {"'" + picture + "' '" + folder.file("my-icon.cpp") + "'",
         "the output's name \"my-icon\" is not a C++ identifier; give one with --name"},
        {"--threshold 256 '" + picture + "'" + out,
         "--threshold needs a whole number from 0 to 255"},
        {"--threshold 100 --dither ordered '" + picture + "'" + out,
         "--threshold applies without --dither only"},
        {"--dither random '" + picture + "'" + out, "--dither needs floyd-steinberg or ordered"},
        {"'" + picture + "'", "an INPUT picture and an OUTPUT.cpp are needed (see --help)"},
        {"--frobnicate '" + picture + "'" + out, "unknown option \"--frobnicate\" (see --help)"},
    };
    for (const Case& c : cases) {
        const Outcome run = run_image_import(folder, c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.standard_error, "image-import: " + c.message + "\n") << c.arguments;
        // Just the four pictures set up above. The cases share one folder, so a file left by one
        // case fails the later ones too.
        EXPECT_EQ(listing(folder), "empty.png\nhuge.png\nicon.png\nnotes.png\n") << c.arguments;
    }
}

TEST(ImageImportProgram, AnOutputThatCannotBeWrittenLeavesNoPreviewBehind) {
    ScratchFolder folder;
    const std::string picture = folder.png("icon.png", emulator::RgbaImage(4, 4, grey(255)));
    const Outcome run =
        run_image_import(folder, "--preview '" + folder.file("icon-preview.png") + "' '" + picture +
                                     "' '" + folder.file("no/such/folder/icon.cpp") + "'");
    // Status 1 marks an output that could not be written, as against 2 for bad input.
    EXPECT_EQ(run.status, 1);
    // Position 0 means the message starts with these words; the rest is left open.
    EXPECT_EQ(run.standard_error.find("image-import: cannot write"), 0u) << run.standard_error;
    EXPECT_EQ(listing(folder), "icon.png\n");
}

// On a full disk neither file is left, whichever of the two could not be written.
TEST(ImageImportProgram, AFullDiskLeavesNeitherTheSourceNorThePreview) {
    ScratchFolder folder;
    // Half lit and half dark, so no warning about an all-lit or all-dark result joins the one
    // error line expected.
    const std::string picture = folder.png(
        "icon.png", make_picture(4, 4, [](int x, int) { return grey(x < 2 ? 255 : 0); }));
    for (const bool preview_on_the_full_disk : {true, false}) {
        SCOPED_TRACE(preview_on_the_full_disk ? "the preview" : "the source");
        // Made afresh in each round, so the second starts without anything from the first.
        SmallFilesystem filesystem(64 * 1024);
        if (!filesystem.mounted()) {
            // Skipping returns from the whole test, so the remaining round is not tried either.
            GTEST_SKIP() << filesystem.why_not();
        }
        filesystem.fill();
        const std::string preview =
            preview_on_the_full_disk ? filesystem.file("icon.png") : folder.file("preview.png");
        const std::string source =
            preview_on_the_full_disk ? folder.file("icon.cpp") : filesystem.file("icon.cpp");
        // Standard error is captured in the scratch folder, not on the full disk, where there
        // would be no room for the message.
        const Outcome run = run_image_import(
            folder, "--preview '" + preview + "' '" + picture + "' '" + source + "'");
        EXPECT_EQ(run.status, 1);
        const std::string full = preview_on_the_full_disk ? preview : source;
        EXPECT_EQ(run.standard_error,
                  "image-import: cannot write \"" + full + "\": No space left on device\n");
        // Both places are checked: the full disk may hold only its filler, and the folder only the
        // input, even though the output aimed there had room.
        EXPECT_EQ(filesystem.listing(), "filler\n");
        EXPECT_EQ(listing(folder), "icon.png\n");
    }
}

TEST(ImageImportProgram, HelpDescribesTheOptions) {
    ScratchFolder folder;
    const std::string output = folder.file("help.txt");
    // Run directly because run_image_import throws standard output away, and the help text is read
    // from there.
    const int status =
        std::system((std::string("'") + IMAGE_IMPORT_PATH + "' --help >'" + output + "'").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::uint8_t> text = file_bytes(output);
    const std::string help(text.begin(), text.end());
    for (const char* option : {"--threshold", "--dither floyd-steinberg", "--dither ordered",
                               "--invert", "--preview", "--name", "2048"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
