// A 128 x 64 OLED status screen, drawn straight into the controller's memory: pages of 8 rows,
// one byte per column, bit 0 on top. The same source runs in the emulator and on the device.
#ifndef OLED_STATUS_SCREEN_H
#define OLED_STATUS_SCREEN_H

#include <cstdint>

#include <renderer/low_level_renderer.h>
#include <renderer/panel.h>

class StatusScreen {
  public:
    static constexpr Panel panel{128, 64, PanelLayout::pages, 0};
    static constexpr std::size_t buffer_size = panel_buffer_size(panel);  // 1024 bytes

    // "battery N" (0 to 100), "signal N" (0 to 4), "load N" (0 to 100); false for anything else.
    bool command(const char* line);

    // The whole screen at the given uptime. The load meter on the bottom page is written as
    // whole column bytes into pages, the controller's memory, as OLED firmware often does.
    void draw(LowLevelRenderer& renderer, std::uint8_t* pages, std::int64_t uptime_seconds) const;

    int battery() const { return battery_; }
    int signal() const { return signal_; }
    int load() const { return load_; }

  private:
    int battery_ = 76;
    int signal_ = 3;
    int load_ = 42;
};

#endif  // OLED_STATUS_SCREEN_H
