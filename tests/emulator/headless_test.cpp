// Headless runs of the real display-emulator: the pictures the demonstration draws, the same
// bytes for the same input, and --check against golden pictures.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "apps/demo/display_geometry.h"
#include "apps/demo/scene.h"
#include "emulator/pictures/golden_check.h"
#include "emulator/pictures/image_file.h"
#include "tests/emulator/program_run.h"

namespace {

const std::string program = DISPLAY_EMULATOR_PATH;
const std::string fixtures = TEST_FIXTURE_DIR;

struct FixtureCase {
    const char* fixture;
    const char* ticks;
    std::string typed;
};

TEST(Headless, TheDemonstrationsPicturesAreTheFixturesByteForByte) {
    const FixtureCase cases[] = {
        {"scene_tick1_empty.pbm", "1", ""},
        {"scene_tick8_inverted.pbm", "8", ""},
        // Typed without a line end, so the line is still on the display; only 56 fit.
        {"scene_tick1_60chars.pbm", "1",
         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx"},
        // Ticks 16 to 23 are normal again, and a finished line leaves the display.
        {"scene_tick1_empty.pbm", "17", "ls -l\r"},
    };
    for (const FixtureCase& test : cases) {
        SCOPED_TRACE(std::string(test.fixture) + " at tick " + test.ticks);
        TemporaryFolder folder;
        write_file(folder.file("typed"), test.typed);
        const ProgramResult result =
            run_program(program, {"--headless", "--ticks", test.ticks, "--input",
                                  folder.file("typed"), "--save", folder.file("last.pbm")});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(read_file(folder.file("last.pbm")), read_file(fixtures + "/" + test.fixture));
    }
}

TEST(Headless, TheSameInputGivesTheSameBytes) {
    std::string typed;
    for (int i = 0; i < 300; ++i) {
        typed += "command " + std::to_string(i) + (i % 7 == 0 ? "x\x7f" : "") + "\n";
    }
    typed += "left on the line";
    std::vector<std::string> outputs;
    std::vector<std::vector<std::string>> pictures;
    for (int run = 0; run < 2; ++run) {
        TemporaryFolder folder;
        write_file(folder.file("typed"), typed);
        // Without --input a headless run reads nothing, not even a standard input that waits.
        const ProgramResult untyped =
            run_program(program, {"--headless", "--ticks", "1"}, folder.file("typed"));
        ASSERT_EQ(untyped.status, 0) << untyped.errors;
        EXPECT_EQ(untyped.output, "");
        const ProgramResult typed_run =
            run_program(program, {"--headless", "--ticks", "12", "--input", folder.file("typed"),
                                  "--save-every", folder.path()});
        ASSERT_EQ(typed_run.status, 0) << typed_run.errors;
        outputs.push_back(typed_run.output);
        std::vector<std::string> run_pictures;
        for (int tick = 1; tick <= 12; ++tick) {
            char name[32];
            std::snprintf(name, sizeof name, "tick-%06d.png", tick);
            run_pictures.push_back(read_file(folder.file(name)));
            EXPECT_FALSE(run_pictures.back().empty()) << name;
        }
        pictures.push_back(run_pictures);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(std::count(outputs[0].begin(), outputs[0].end(), '\n'), 300);
    EXPECT_EQ(outputs[0].substr(0, 27), "Command entered: command 0\n");
}

// A headless run takes a whole pass of input (4096 bytes) before each pass of its clock,
// however the bytes arrive: a pipe written a few bytes at a time gives the pictures of the same
// bytes read from a file. The input lasts longer than the passes before the first refresh, so
// that the first picture shows a line cut where a pass ends.
TEST(Headless, ASlowlyWrittenPipeGivesWhatTheSameBytesFromAFileGive) {
    std::string typed;
    for (int i = 0; typed.size() < 300000; ++i) {
        typed += "line " + std::to_string(i) + (i % 5 == 0 ? "zz\x7f\x7f" : "") + "\n";
    }
    typed += "left on the line";
    const auto pictures_of = [](const TemporaryFolder& folder) {
        std::vector<std::string> pictures;
        for (int tick = 1; tick <= 3; ++tick) {
            char name[32];
            std::snprintf(name, sizeof name, "tick-%06d.png", tick);
            pictures.push_back(read_file(folder.file(name)));
        }
        return pictures;
    };
    const std::vector<std::string> arguments = {"--headless", "--ticks", "3",
                                                "--input",    "-",       "--save-every"};
    TemporaryFolder from_file;
    write_file(from_file.file("typed"), typed);
    std::vector<std::string> file_arguments = arguments;
    file_arguments.push_back(from_file.path());
    const ProgramResult file_run = run_program(program, file_arguments, from_file.file("typed"));
    ASSERT_EQ(file_run.status, 0) << file_run.errors;

    TemporaryFolder from_pipe;
    const std::string fifo = from_pipe.file("typed");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Pieces of 1 to 13 bytes with a pause now and then, so that reads come back short. A run
    // that ends before it has read everything makes the writer fail, not the test end.
    struct sigaction ignored {};
    struct sigaction previous {};
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignored, &previous);
    std::thread writer([&fifo, &typed]() {
        const int descriptor = open(fifo.c_str(), O_WRONLY);
        if (descriptor < 0) {
            return;
        }
        std::size_t piece = 1;
        for (std::size_t at = 0, count = 0; at < typed.size(); at += piece, ++count) {
            piece = count % 13 + 1;
            const std::size_t length = std::min(piece, typed.size() - at);
            if (write(descriptor, typed.data() + at, length) != static_cast<ssize_t>(length)) {
                break;
            }
            if (count % 64 == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        close(descriptor);
    });
    std::vector<std::string> pipe_arguments = arguments;
    pipe_arguments.push_back(from_pipe.path());
    const ProgramResult pipe_run = run_program(program, pipe_arguments, fifo);
    writer.join();
    sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_EQ(pipe_run.status, 0) << pipe_run.errors;
    EXPECT_TRUE(pipe_run.output == file_run.output) << "the printed lines differ";
    const std::vector<std::string> file_pictures = pictures_of(from_file);
    EXPECT_FALSE(file_pictures[0].empty());
    EXPECT_TRUE(file_pictures[0] != file_pictures[2]) << "the input ended before the first tick";
    EXPECT_TRUE(pictures_of(from_pipe) == file_pictures) << "the pictures differ";
}

emulator::BitPicture demo_picture(const std::string& command_line) {
    emulator::BitPicture picture(display_width, display_height);
    LowLevelRenderer renderer(picture.bits.data(), display_width, display_height);
    draw_tick_picture(renderer, false, command_line.c_str());
    return picture;
}

TEST(Headless, CheckAgainstAnEqualGoldenPassesInPngAndPbm) {
    for (const char* name : {"golden.pbm", "golden.png"}) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        const std::string golden = folder.file(name);
        ASSERT_EQ(run_program(program, {"--headless", "--ticks", "2", "--save", golden}).status, 0);
        const ProgramResult result =
            run_program(program, {"--headless", "--ticks", "3", "--check", golden});
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
        EXPECT_FALSE(file_exists(folder.file("golden.diff.png")));
    }
}

TEST(Headless, CheckAgainstADifferentGoldenCountsAndDrawsTheDifference) {
    TemporaryFolder folder;
    const std::string golden = fixtures + "/scene_tick1_empty.pbm";
    write_file(folder.file("typed"), "hello");
    const std::string diff = folder.file("difference.png");
    const ProgramResult result =
        run_program(program, {"--headless", "--ticks", "1", "--input", folder.file("typed"),
                              "--check", golden, "--diff", diff});
    EXPECT_EQ(result.status, 1);

    const emulator::PictureDifference expected =
        emulator::compare_pictures(demo_picture("hello"), demo_picture(""));
    ASSERT_GT(expected.count, 0);
    EXPECT_EQ(result.errors,
              "display-emulator: " + emulator::describe_difference(expected, golden) +
                  "; difference picture " + diff +
                  " (scale 2; red: lit only in the golden, cyan: lit only now, yellow: around "
                  "them)\n");

    // Magnified to 800 pixels across: every display pixel a 2 x 2 block.
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(diff));
    ASSERT_EQ(picture.getSize(), sf::Vector2u(2 * display_width, 2 * display_height));
    // The new text is cyan, the scene untouched is dimmed, nothing is red (only pixels were
    // added), and nothing is the full white of a lit pixel.
    long cyan = 0;
    for (unsigned y = 0; y < 2 * display_height; ++y) {
        for (unsigned x = 0; x < 2 * display_width; ++x) {
            const sf::Color colour = picture.getPixel(x, y);
            EXPECT_FALSE(colour.r == 255 && colour.g == 255 && colour.b == 255);
            EXPECT_FALSE(colour.r > 200 && colour.g < 100) << x << ", " << y;
            if (colour.b > 200 && colour.r < 100) {
                ++cyan;
                EXPECT_TRUE(x / 2 >= unsigned(expected.left) && x / 2 <= unsigned(expected.right) &&
                            y / 2 >= unsigned(expected.top) && y / 2 <= unsigned(expected.bottom));
            }
        }
    }
    EXPECT_EQ(cyan, 4 * expected.count);
    EXPECT_EQ(picture.getPixel(300, 160), sf::Color(0x50, 0x50, 0x50)) << "the filled rectangle";
}

TEST(Headless, TheDifferencePictureGoesBesideTheGoldenByDefault) {
    TemporaryFolder folder;
    const std::string golden = folder.file("screen.pbm");
    ASSERT_EQ(run_program(program, {"--headless", "--ticks", "1", "--save", golden}).status, 0);
    const ProgramResult result =
        run_program(program, {"--headless", "--ticks", "8", "--check", golden});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find(" pixels differ from " + golden), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("within x 0..399 and y 0..299"), std::string::npos);
    EXPECT_TRUE(file_exists(folder.file("screen.diff.png")));
}

// A user's CI check: the app of a shared library, headless, against its golden picture.
TEST(Headless, AnAppFromASharedLibraryRunsAndChecksLikeTheBuiltInOne) {
    TemporaryFolder folder;
    const std::string golden = folder.file("screen.pbm");
    ASSERT_EQ(run_program(program, {"--app", RELOAD_APP_FIRST_PATH, "--headless", "--ticks", "3",
                                    "--save", golden})
                  .status,
              0);
    emulator::BitPicture picture;
    std::string reason;
    ASSERT_TRUE(emulator::read_bit_picture(golden, picture, reason)) << reason;
    EXPECT_TRUE(picture.lit(0, 0) && picture.lit(199, 299));
    EXPECT_FALSE(picture.lit(200, 0) || picture.lit(399, 299));

    EXPECT_EQ(run_program(program, {"--app", RELOAD_APP_FIRST_PATH, "--headless", "--ticks", "3",
                                    "--check", golden})
                  .status,
              0);
    const ProgramResult other = run_program(program, {"--app", RELOAD_APP_SECOND_PATH, "--headless",
                                                      "--ticks", "3", "--check", golden});
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.errors.find("120000 pixels differ"), std::string::npos) << other.errors;
    EXPECT_NE(other.errors.find("within x 0..399 and y 0..299"), std::string::npos);
}

}  // namespace
