// The panel a renderer draws for: its size as its controller sees it, the order in which the
// controller takes the bits, and how the panel is mounted. A renderer built from a Panel draws in
// logical coordinates (what the viewer sees) straight into the controller's layout.
#ifndef RENDERER_PANEL_H
#define RENDERER_PANEL_H

#include <cstddef>
#include <cstdint>

// With W and H the native width and height:
// - rows: pixel (x, y) is bit n = y * W + x, in byte n / 8 under the mask 0x80 >> (n % 8); rows
//   are not padded (the three-argument constructor's layout).
// - padded_rows: every row starts on a new byte: byte y * ((W + 7) / 8) + x / 8, mask
//   0x80 >> (x % 8). E-paper controllers and netpbm files take this.
// - pages: one byte per column for every 8 rows: byte (y / 8) * W + x, mask 1 << (y % 8), bit 0
//   the top row. The common OLED controllers take this.
enum class PanelLayout { rows, padded_rows, pages };

struct Panel {
    int width;  // native size, as the controller sees it
    int height;
    PanelLayout layout;
    // The viewer sees the native picture turned this many degrees clockwise: 0, 90, 180 or 270.
    // Other multiples of 90 are taken modulo 360; any other value counts as 0.
    int rotation;
};

// The rotation as 0, 90, 180 or 270.
constexpr int panel_rotation(const Panel& panel) {
    const int turned = ((panel.rotation % 360) + 360) % 360;
    return turned % 90 == 0 ? turned : 0;
}

// The size the viewer sees: at 90 and 270 degrees the native height is the logical width.
constexpr int panel_logical_width(const Panel& panel) {
    return panel_rotation(panel) % 180 == 0 ? panel.width : panel.height;
}
constexpr int panel_logical_height(const Panel& panel) {
    return panel_rotation(panel) % 180 == 0 ? panel.height : panel.width;
}

// The bytes the buffer needs; 0 when either native side is 0 or negative.
constexpr std::size_t panel_buffer_size(const Panel& panel) {
    if (panel.width <= 0 || panel.height <= 0) {
        return 0;
    }
    const std::size_t width = static_cast<std::size_t>(panel.width);
    const std::size_t height = static_cast<std::size_t>(panel.height);
    switch (panel.layout) {
        case PanelLayout::padded_rows:
            return (width + 7) / 8 * height;
        case PanelLayout::pages:
            return (height + 7) / 8 * width;
        case PanelLayout::rows:
        default:
            return (width * height + 7) / 8;
    }
}

// The byte and the mask of native pixel (x, y), which must lie inside the panel.
struct PanelBit {
    std::size_t byte;
    std::uint8_t mask;
};

constexpr PanelBit panel_native_bit(const Panel& panel, int x, int y) {
    const std::size_t column = static_cast<std::size_t>(x);
    const std::size_t row = static_cast<std::size_t>(y);
    const std::size_t width = static_cast<std::size_t>(panel.width);
    switch (panel.layout) {
        case PanelLayout::padded_rows:
            return {row * ((width + 7) / 8) + column / 8,
                    static_cast<std::uint8_t>(0x80u >> (column % 8))};
        case PanelLayout::pages:
            return {row / 8 * width + column, static_cast<std::uint8_t>(1u << (row % 8))};
        case PanelLayout::rows:
        default: {
            const std::size_t bit = row * width + column;
            return {bit / 8, static_cast<std::uint8_t>(0x80u >> (bit % 8))};
        }
    }
}

// The native pixel that logical pixel (x, y) is, for (x, y) inside the logical size:
// (x, y) at 0, (y, H - 1 - x) at 90, (W - 1 - x, H - 1 - y) at 180, (W - 1 - y, x) at 270.
struct PanelPoint {
    int x;
    int y;
};

constexpr PanelPoint panel_native_point(const Panel& panel, int x, int y) {
    switch (panel_rotation(panel)) {
        case 90:
            return {y, panel.height - 1 - x};
        case 180:
            return {panel.width - 1 - x, panel.height - 1 - y};
        case 270:
            return {panel.width - 1 - y, x};
        default:
            return {x, y};
    }
}

// Whether logical pixel (x, y) is lit in a buffer of the panel, as the viewer of the mounted
// panel sees it: how a host shows the controller's bytes. False outside the logical size.
constexpr bool panel_pixel(const std::uint8_t* buffer, const Panel& panel, int x, int y) {
    if (x < 0 || y < 0 || x >= panel_logical_width(panel) || y >= panel_logical_height(panel)) {
        return false;
    }
    const PanelPoint native = panel_native_point(panel, x, y);
    const PanelBit bit = panel_native_bit(panel, native.x, native.y);
    return (buffer[bit.byte] & bit.mask) != 0;
}

#endif  // RENDERER_PANEL_H
