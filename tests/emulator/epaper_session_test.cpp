// An app on an e-paper panel, on the session's fake clock: what it sees of the panel's busy
// line at each refresh, and the picture the panel holds, while a full refresh runs, a partial
// one of a window waits for it, and draws that change nothing send nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/bit_picture.h"
#include "emulator/core/loop.h"

namespace {

struct Draw {
    const char* picture;  // four pixels, '#' lit
    emulator::Refresh kind;
    emulator::RefreshArea area;
};

class ScriptedApp : public emulator::App {
  public:
    explicit ScriptedApp(std::vector<Draw> draws) : draws_(std::move(draws)) {}
    Panel panel() const override { return Panel{4, 1, PanelLayout::rows, 0}; }
    std::int32_t refresh_period_ms() const override { return 100; }
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        busy_seen.push_back(frame.panel_busy);
        const Draw& next = draws_[std::min(draws_.size() - 1, busy_seen.size() - 1)];
        renderer.clear_buffer();
        for (int x = 0; x < 4; ++x) {
            renderer.set_pixel(x, 0, next.picture[x] == '#');
        }
        if (next.area.width > 0) {
            frame.request_partial_refresh(next.area.x, next.area.y, next.area.width,
                                          next.area.height);
        } else {
            frame.request_refresh(next.kind);
        }
    }
    std::vector<bool> busy_seen;

  private:
    std::vector<Draw> draws_;
};

std::string held(const emulator::Session& session) {
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        text += emulator::picture_bit(session.bits(), i) ? '#' : '.';
    }
    return text;
}

TEST(EpaperSession, TheAppSeesThePanelBusyAndItsRequestsWait) {
    using emulator::Refresh;
    ScriptedApp app({
        {"##..", Refresh::automatic, {}},          // 100: the first, full: busy until 400
        {"#...", Refresh::partial, {1, 0, 1, 1}},  // 200: waits for the flash
        {"#...", Refresh::automatic, {}},          // 300: the picture waiting: nothing new
        {"#...", Refresh::automatic, {}},          // 400: the partial one runs until 550
    });
    emulator::EpaperSettings settings;
    settings.flash_ms = 300;
    settings.partial_ms = 150;
    const Panel panel = app.panel();
    emulator::Session session(panel, app, nullptr);
    session.use_epaper(settings);

    struct Moment {
        std::int64_t at_ms;
        const char* holds;
        bool busy;
    };
    const Moment expected[] = {{100, "##..", true}, {200, "##..", true}, {300, "##..", true},
                               {400, "#...", true}, {500, "#...", true}, {550, "#...", false},
                               {600, "#...", false}};
    std::size_t next = 0;
    for (std::int64_t now_ms = 0; now_ms <= 600; now_ms += emulator::pass_ms) {
        session.refresh_if_due(now_ms);
        if (next < std::size(expected) && expected[next].at_ms == now_ms) {
            SCOPED_TRACE("at " + std::to_string(now_ms) + " ms");
            EXPECT_EQ(held(session), expected[next].holds);
            EXPECT_EQ(session.epaper()->busy(now_ms), expected[next].busy);
            ++next;
        }
    }
    // At each draw (100 to 600 ms): free before the first, busy through the flash and the
    // partial refresh that waited for it, free again at 600.
    EXPECT_EQ(app.busy_seen, (std::vector<bool>{false, true, true, true, true, false}));
}

}  // namespace
