/*
 * Checks, compares and describes panels, and turns a panel's native bytes into a picture of packed
 * bits in the viewer's orientation. Decoding copies the bytes when the native layout already
 * matches that picture and otherwise asks for each logical pixel in turn.
 */
#include "emulator/core/panel_picture.h"

#include <cstring>

#include "emulator/bit_picture.h"

namespace emulator {

DisplaySize panel_display_size(const Panel& panel) {
    return {panel_logical_width(panel), panel_logical_height(panel)};
}

std::string panel_problem(const Panel& panel) {
    if (panel.width < 1 || panel.height < 1 || panel.width > largest_display_side ||
        panel.height > largest_display_side) {
        return "the app's panel is " + std::to_string(panel.width) + " x " +
               std::to_string(panel.height) + "; each side must be 1 to " +
               std::to_string(largest_display_side);
    }
    // The layout comes from the app and may hold a number outside the enumeration, so it is
    // printed as an integer.
    if (panel.layout != PanelLayout::rows && panel.layout != PanelLayout::padded_rows &&
        panel.layout != PanelLayout::pages) {
        return "the app's panel has layout " + std::to_string(static_cast<int>(panel.layout)) +
               ", which is none of rows, padded_rows and pages";
    }
    if (panel.rotation != 0 && panel.rotation != 90 && panel.rotation != 180 &&
        panel.rotation != 270) {
        return "the app's panel is turned " + std::to_string(panel.rotation) +
               " degrees; a panel turns 0, 90, 180 or 270";
    }
    return "";
}

bool same_panel(const Panel& a, const Panel& b) {
    // Rotations are compared as panel_rotation gives them, whereas panel_problem tests the field
    // itself.
    return a.width == b.width && a.height == b.height && a.layout == b.layout &&
           panel_rotation(a) == panel_rotation(b);
}

std::string describe_panel(const Panel& panel) {
    const char* layout = panel.layout == PanelLayout::pages         ? "pages"
                         : panel.layout == PanelLayout::padded_rows ? "padded_rows"
                                                                    : "rows";
    std::string text =
        std::to_string(panel.width) + " x " + std::to_string(panel.height) + " " + layout;
    if (panel_rotation(panel) != 0) {
        text += ", turned " + std::to_string(panel_rotation(panel)) + " degrees";
    }
    return text;
}

void decode_panel(const std::uint8_t* native, const Panel& panel, std::uint8_t* bits) {
    const DisplaySize size = panel_display_size(panel);
    const std::size_t pixels = std::size_t(size.width) * std::size_t(size.height);
    const std::size_t bytes = (pixels + 7) / 8;
    // Today's layout unturned is the picture itself.
    if (panel.layout == PanelLayout::rows && panel_rotation(panel) == 0) {
        std::memcpy(bits, native, bytes);
        // Clears what the native bytes hold past the last pixel. With 10 pixels, 10 % 8 is 2 and
        // 0xff00 >> 2 is 0x3fc0, whose low byte 0xc0 keeps the top two bits of the second byte.
        if (pixels % 8 != 0) {
            bits[bytes - 1] =
                static_cast<std::uint8_t>(bits[bytes - 1] & (0xff00u >> (pixels % 8)));
        }
        return;
    }
    // The loop only sets bits, so the clear ones, and those past the last pixel, come from here.
    std::memset(bits, 0, bytes);
    // Runs on from row to row without padding: at a logical width of 10, pixel (0, 1) has index
    // 10, which is bit 0x20 of byte 1.
    std::size_t index = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x, ++index) {
            if (panel_pixel(native, panel, x, y)) {
                set_picture_bit(bits, index);
            }
        }
    }
}

}  // namespace emulator
