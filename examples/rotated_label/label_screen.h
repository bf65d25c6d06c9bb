// A 296 x 128 shelf label, drawn in landscape on a 2.9" e-paper panel that its controller sees
// as 128 x 296 (rows padded to whole bytes, 16 a row), mounted turned by 90 degrees. The
// renderer draws in the viewer's coordinates straight into the controller's bytes; nothing is
// converted before the transfer. The same source runs in the emulator and on the device.
#ifndef ROTATED_LABEL_SCREEN_H
#define ROTATED_LABEL_SCREEN_H

#include <cstdint>

#include <renderer/low_level_renderer.h>
#include <renderer/panel.h>

class LabelScreen {
  public:
    static constexpr Panel panel{128, 296, PanelLayout::padded_rows, 90};
    static constexpr std::size_t buffer_size = panel_buffer_size(panel);  // 4736 bytes
    static constexpr int width = panel_logical_width(panel);              // 296
    static constexpr int height = panel_logical_height(panel);            // 128

    // "price CENTS" (0 to 99999) or "stock N" (0 to 999); false for anything else.
    bool command(const char* line);

    void draw(LowLevelRenderer& renderer) const;

    // The rectangle (logical coordinates) that a change of price or stock redraws: what a
    // partial refresh of the panel needs to cover.
    static constexpr int changing_x = 0;
    static constexpr int changing_y = 40;
    static constexpr int changing_width = 296;
    static constexpr int changing_height = 60;

    int price_cents() const { return price_cents_; }
    int stock() const { return stock_; }

  private:
    int price_cents_ = 349;
    int stock_ = 24;
};

#endif  // ROTATED_LABEL_SCREEN_H
