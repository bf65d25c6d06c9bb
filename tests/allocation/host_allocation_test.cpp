// The host's share of a pass of the main loop allocates nothing (the console poll and its byte),
// and a refresh tick allocates nothing beyond the two point lists of the scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "apps/demo/display_geometry.h"
#include "apps/demo/scene.h"
#include "emulator/core/console.h"
#include "emulator/core/presentation.h"
#include "emulator/core/refresh_tick.h"
#include "renderer/low_level_renderer.h"
#include "tests/allocation/allocation_counter.h"

namespace {

using Point = std::pair<int, int>;

// The scene's hexagon and star, and nothing else.
const std::vector<std::size_t> two_point_lists = {6 * sizeof(Point), 10 * sizeof(Point)};

TEST(HostAllocation, ATickAllocatesOnlyTheTwoPointLists) {
    static std::uint8_t bits[display_bit_buffer_size];
    std::vector<std::uint8_t> rgba(display_rgba_size);
    LowLevelRenderer renderer(bits, display_width, display_height);
    const std::string longest_line(emulator::CommandLine::max_length, 'x');
    for (const bool inverted_mode : {false, true}) {
        for (const char* command_line : {"", "ls -l", longest_line.c_str()}) {
            CountedAllocations allocations;
            draw_tick_picture(renderer, inverted_mode, command_line);
            emulator::expand_bits_to_rgba(bits, rgba.data(), display_pixel_count);
            allocations.stop();
            EXPECT_EQ(allocations.sizes(), two_point_lists)
                << "inverted " << inverted_mode << ", line \"" << command_line << "\"";
        }
    }
}

TEST(HostAllocation, DecidingAndCountingATickAllocatesNothing) {
    emulator::RefreshTicker ticker;
    CountedAllocations allocations;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(ticker.pass(i * 600));
    }
    allocations.stop();
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(ticker.tick(), 10);
}

TEST(HostAllocation, EveryByteTheCommandLineHandlesAllocatesNothing) {
    std::FILE* output = std::fopen("/dev/null", "w");
    ASSERT_NE(output, nullptr);
    emulator::CommandLine line(output);
    // The stream sets up its buffer on first use; that is not a cost of handling a byte.
    line.apply('\n');
    CountedAllocations allocations;
    for (int round = 0; round < 2; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            line.apply(static_cast<unsigned char>(byte));
        }
        for (int i = 0; i < 300; ++i) {
            line.apply('a');
        }
        line.apply(127);
        line.apply(8);
        line.apply('\r');
    }
    allocations.stop();
    EXPECT_EQ(allocations.count(), 0u);
    std::fclose(output);
}

TEST(HostAllocation, PollingTheConsoleAllocatesNothing) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    ASSERT_EQ(write(pipe_ends[1], "ab\n", 3), 3);
    emulator::CommandLine line(nullptr);
    emulator::ConsoleInput console(pipe_ends[0]);
    CountedAllocations allocations;
    console.poll(line, 10000);  // the three bytes waiting
    console.poll(line, 10000);  // nothing waiting: the 10 ms wait runs out
    close(pipe_ends[1]);
    console.poll(line, 10000);  // end of input
    console.poll(line, 10000);  // after the end
    allocations.stop();
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_TRUE(console.ended());
    close(pipe_ends[0]);
}

}  // namespace
