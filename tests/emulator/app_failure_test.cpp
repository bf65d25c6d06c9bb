// Calls into an app that fail: what the session says about them, that it calls the app no more,
// and that a new version takes over; the stale stripes that no look can be mistaken for; and a
// recording completed after the process failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/core/loop.h"
#include "emulator/core/presentation.h"
#include "emulator/desktop/gif_recording.h"
#include "tests/emulator/program_run.h"
#include "tests/support/gif_reading.h"

namespace {

// Has no std::exception base, so the session has no what() text to report and must fall back on
// the type's name.
struct NotAnException {};

// Throws from the call it is told to, and counts the calls it gets.
class ThrowingApp : public emulator::App {
  public:
    explicit ThrowingApp(std::string failing_call) : failing_call_(std::move(failing_call)) {}
    emulator::DisplaySize display_size() const override { return {16, 8}; }
    std::int32_t refresh_period_ms() const override { return 10; }
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        ++calls;
        // Failing at the second tick leaves the picture of tick 1 to compare with later. The line
        // break in the message must come out escaped as \x0a, so that the report stays one line.
        if (failing_call_ == "draw" && frame.tick == 2) {
            throw std::runtime_error("line 1\nline 2");
        }
        renderer.clear_buffer();
        // The lit pixel moves with the tick, so a picture from another tick would differ from the
        // saved one.
        renderer.set_pixel(frame.tick, 0, true);
    }
    void command(const char*) override { called("command"); }
    void key(emulator::Key, bool) override { called("key"); }
    void pointer(int, int, bool) override { called("pointer"); }

    int calls = 0;

  private:
    void called(const std::string& call) {
        // Counted before the throw, so the failing call itself is included in the total.
        ++calls;
        if (call == failing_call_) {
            throw NotAnException{};
        }
    }
    std::string failing_call_;
};

TEST(SessionFailure, AFailedCallIsOneLineAndTheAppIsCalledNoMoreUntilReplaced) {
    struct Case {
        const char* call;
        std::string line;
    };
    const Case cases[] = {
        {"draw", "the app threw in draw at tick 2: std::runtime_error: line 1\\x0aline 2"},
        {"command",
         "the app threw in command at tick 1: (anonymous namespace)::NotAnException (not a "
         "std::exception)"},
        {"key",
         "the app threw in key at tick 1: (anonymous namespace)::NotAnException (not a "
         "std::exception)"},
        {"pointer",
         "the app threw in pointer at tick 1: (anonymous namespace)::NotAnException (not a "
         "std::exception)"},
    };
    // Every case gets the same inputs after one good refresh. Those ahead of the failing call go
    // through normally, and in the draw case all three do, before tick 2 throws.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.call);
        ThrowingApp app(test.call);
        emulator::Session session(app, app.display_size(), nullptr);
        ASSERT_TRUE(session.refresh_if_due(10));
        // 16 x 8 pixels at one bit each make 16 bytes.
        const std::vector<std::uint8_t> first(session.bits(), session.bits() + 16);
        // The carriage return submits the typed x as a command; the length of 2 passed below
        // leaves out the terminating zero.
        const unsigned char line[] = "x\r";
        session.handle_bytes(line, 2);
        session.key(emulator::Key::up, true);
        session.pointer(1, 1, true);
        // False in every case: either this draw throws, or an earlier input has already failed the
        // app.
        EXPECT_FALSE(session.refresh_if_due(20));
        ASSERT_TRUE(session.failed());
        EXPECT_EQ(session.failure(), test.line);

        // Nothing reaches the failed app, and its last good picture stays.
        const int calls = app.calls;
        session.handle_bytes(line, 2);
        session.key(emulator::Key::up, true);
        // Far beyond the 10 ms period, so a refresh would be due if the app had not failed.
        EXPECT_FALSE(session.refresh_if_due(1000));
        EXPECT_EQ(app.calls, calls);
        EXPECT_EQ(std::vector<std::uint8_t>(session.bits(), session.bits() + 16), first);

        // A new version takes over, and the ticks carry on.
        ThrowingApp next("none");
        // The replacement's name matches no call, so it never throws. Its one counted call is the
        // draw that follows.
        session.replace_app(next);
        EXPECT_FALSE(session.failed());
        EXPECT_TRUE(session.refresh_if_due(2000));
        EXPECT_EQ(next.calls, 1);
    }
}

// The two strings of an AppFailure supply the verb and the detail, while the session adds the call
// and the tick. The tick is the one being attempted, so it reads 1 although no draw has finished.
TEST(SessionFailure, AFailureFromAnAppElsewhereKeepsItsOwnWords) {
    struct Hanging : emulator::App {
        void draw(LowLevelRenderer&, const emulator::Frame&) override {
            throw emulator::AppFailure("hung", "no return within 300 ms");
        }
    } app;
    emulator::Session session(app, {8, 8}, nullptr);
    EXPECT_FALSE(session.refresh_if_due(500));
    EXPECT_EQ(session.failure(), "the app hung in draw at tick 1: no return within 300 ms");
}

TEST(StaleMarking, StripesCrossEveryCornerInAColourNoLookShows) {
    std::size_t count = 0;
    const emulator::Look* const* looks = emulator::all_looks(count);
    for (std::size_t i = 0; i < count; ++i) {
        const emulator::Look& look = *looks[i];
        EXPECT_FALSE(look.grid == emulator::stale_colour || look.margin == emulator::stale_colour)
            << look.name;
        // Goes through all 256 levels, since a look may blend shades between its lightest and
        // darkest colours.
        for (int level = 0; level < 256; ++level) {
            EXPECT_FALSE(emulator::level_colour(look, static_cast<std::uint8_t>(level)) ==
                         emulator::stale_colour)
                << look.name << " at level " << level;
        }
    }
    // 13 x 3 pixels: the stripes run at 45 degrees, two pixels of every twelve, cut at the edges.
    const int width = 13;
    const int height = 3;
    // The filler 7 shows which pixels were left alone, as it occurs in no channel of the stripe
    // colour checked below.
    std::vector<std::uint8_t> rgba(width * height * 4, 7);
    emulator::mark_stale(rgba.data(), width, height);
    // A pixel is striped where (x + y) % 12 is below 2: in row 1, x = 11 gives 12 % 12 = 0 and is
    // striped, while x = 1 gives 2 and is not.
    const char* expected[] = {
        "##..........#",
        "#..........##",
        "..........##.",
    };
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &rgba[(y * width + x) * 4];
            const bool striped = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 128;
            EXPECT_TRUE(striped || (pixel[0] == 7 && pixel[3] == 7)) << x << ", " << y;
            row += striped ? '#' : '.';
        }
        EXPECT_EQ(row, expected[y]);
    }
}

TEST(GifRecording, ASealAfterAFailureLeavesEveryWholeFrameAndTheEnd) {
    TemporaryFolder folder;
    const std::string path = folder.file("out.gif");
    // Eight pixels in one row fit in a single byte, so each frame is wholly lit or wholly dark.
    const std::uint8_t lit[1] = {0xFF};
    const std::uint8_t dark[1] = {0x00};
    std::string reason;
    {
        // The inner scope destroys the recording before the file is read, so the sealed file must
        // also survive the destructor.
        emulator::GifRecording recording(path, {8, 1}, emulator::Presentation{});
        // Before the first frame there is nothing worth a file.
        emulator::GifRecording::seal_after_failure(100);
        EXPECT_FALSE(file_exists(path));
        ASSERT_TRUE(recording.add(lit, 0, reason)) << reason;
        ASSERT_TRUE(recording.add(dark, 250, reason)) << reason;
        // As a crash handler would, with the recording still alive.
        emulator::GifRecording::seal_after_failure(700);
    }
    const std::optional<GifAnimation> gif = read_gif(path, reason);
    ASSERT_TRUE(gif) << reason;
    ASSERT_EQ(gif->frames.size(), 2u);
    // Delays are in hundredths of a second. The 250 ms given with the second frame ends the first
    // one after 25, and the 700 ms given to the seal is the last frame's own duration, 70, not a
    // time counted from the start.
    EXPECT_EQ(gif->frames[0].delay_cs, 25);
    EXPECT_EQ(gif->frames[1].delay_cs, 70);
    EXPECT_EQ(gif->frames[0].pixels[0], 0xffffffu);
    EXPECT_EQ(gif->frames[1].pixels[0], 0x000000u);
}

}  // namespace
