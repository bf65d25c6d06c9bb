// What the emulator shows of an app's panel: the native bytes decoded through the panel's layout
// and rotation. An app that draws through the renderer it is handed shows what it draws in
// every layout and rotation; one that writes its bytes for another layout or rotation than its
// panel's shows the turned or garbled picture the device would show.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "emulator/bit_picture.h"
#include "emulator/core/loop.h"

namespace {

using Drawer = std::function<void(LowLevelRenderer&, const emulator::Frame&)>;

class PanelApp : public emulator::App {
  public:
    PanelApp(Panel panel, Drawer drawer) : panel_(panel), drawer_(std::move(drawer)) {}
    Panel panel() const override { return panel_; }
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        drawer_(renderer, frame);
    }

  private:
    Panel panel_;
    Drawer drawer_;
};

// The picture shown after the first refresh, as rows of '#' (lit) and '.'.
std::string shown_after_one_refresh(const Panel& panel, const Drawer& drawer) {
    PanelApp app(panel, drawer);
    emulator::Session session(panel, app, nullptr);
    for (std::int64_t now_ms = 0; !session.refresh_if_due(now_ms); now_ms += emulator::pass_ms) {
    }
    std::string rows;
    const emulator::DisplaySize size = session.size();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            rows +=
                emulator::picture_bit(session.bits(), std::size_t(y) * size.width + x) ? '#' : '.';
        }
        rows += '\n';
    }
    return rows;
}

// A mark that shows which way is up and which is left: a bar along the top and a foot at the
// left, drawn with any renderer in its own coordinates.
void draw_mark(LowLevelRenderer& renderer) {
    renderer.clear_buffer();
    renderer.draw_line(0, 0, 3, 0, true);
    renderer.set_pixel(0, 1, true);
}

struct ViewCase {
    const char* what;
    Panel panel;
    Drawer drawer;
    const char* expected;
};

TEST(PanelView, ShowsTheNativeBytesAsTheMountedPanelWould) {
    const ViewCase cases[] = {
        {"the handed renderer on pages",
         {4, 3, PanelLayout::pages, 0},
         [](LowLevelRenderer& r, const emulator::Frame&) { draw_mark(r); },
         "####\n"
         "#...\n"
         "....\n"},
        {"the handed renderer on padded rows turned 90",
         {3, 4, PanelLayout::padded_rows, 90},
         [](LowLevelRenderer& r, const emulator::Frame&) { draw_mark(r); },
         "####\n"
         "#...\n"
         "....\n"},
        {"the handed renderer on rows turned 270",
         {3, 4, PanelLayout::rows, 270},
         [](LowLevelRenderer& r, const emulator::Frame&) { draw_mark(r); },
         "####\n"
         "#...\n"
         "....\n"},
        // Firmware that forgot the rotation draws in native coordinates: the viewer sees the
        // native picture turned 90 degrees clockwise, the bar down the right side.
        {"a renderer without the rotation",
         {4, 3, PanelLayout::rows, 90},
         [](LowLevelRenderer&, const emulator::Frame& frame) {
             LowLevelRenderer unturned(frame.native_buffer, Panel{4, 3, PanelLayout::rows, 0});
             draw_mark(unturned);
         },
         ".##\n"
         "..#\n"
         "..#\n"
         "..#\n"},
        // A byte written for rows (the top eight pixels) into pages lights a column.
        {"a rows byte into pages",
         {8, 8, PanelLayout::pages, 0},
         [](LowLevelRenderer&, const emulator::Frame& frame) {
             std::memset(frame.native_buffer, 0, frame.native_buffer_size);
             frame.native_buffer[0] = 0xff;
         },
         "#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n"},
        // Today's unpadded rows written into padded rows: the second row starts inside byte 1,
        // whose end is padding the viewer never sees, and runs on into the third row's byte.
        {"unpadded rows into padded rows",
         {10, 3, PanelLayout::padded_rows, 0},
         [](LowLevelRenderer&, const emulator::Frame& frame) {
             std::memset(frame.native_buffer, 0, frame.native_buffer_size);
             LowLevelRenderer unpadded(frame.native_buffer, 10, 3);
             unpadded.draw_line(0, 1, 9, 1, true);
         },
         "..........\n"
         "####......\n"
         "..........\n"},
    };
    for (const ViewCase& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(shown_after_one_refresh(test.panel, test.drawer), test.expected);
    }
}

TEST(PanelView, TheFrameHandsOverTheNativeBufferOfThePanel) {
    const Panel panel{10, 9, PanelLayout::pages, 180};
    PanelApp app(panel, [&](LowLevelRenderer& renderer, const emulator::Frame& frame) {
        EXPECT_EQ(frame.native_buffer_size, std::size_t{20});
        EXPECT_EQ(frame.panel.layout, PanelLayout::pages);
        EXPECT_EQ(frame.panel.rotation, 180);
        renderer.clear_buffer();
        renderer.set_pixel(0, 0, true);  // logical top left: native bottom right, (9, 8)
    });
    emulator::Session session(panel, app, nullptr);
    for (std::int64_t now_ms = 0; !session.refresh_if_due(now_ms); now_ms += emulator::pass_ms) {
    }
    std::vector<std::uint8_t> expected(20, 0);
    expected[19] = 0x01;  // page 1, column 9, bit 0: row 8
    EXPECT_EQ(std::vector<std::uint8_t>(session.native_buffer(),
                                        session.native_buffer() + session.native_buffer_size()),
              expected);
    EXPECT_TRUE(emulator::picture_bit(session.bits(), 0));
}

}  // namespace
