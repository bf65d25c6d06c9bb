// What a panel shows: its native bytes decoded through its memory layout and rotation into the
// picture the viewer of the mounted panel sees (the emulator's bit pictures: rows of the logical
// size, most significant bit first). Read from the bytes, never through a renderer, so that code
// which writes them for another layout or rotation shows up as wrong as on the device.
#ifndef EMULATOR_PANEL_PICTURE_H
#define EMULATOR_PANEL_PICTURE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "emulator/emulator.h"
#include "renderer/panel.h"

namespace emulator {

// The logical size: the native one with its sides exchanged at 90 and 270 degrees.
DisplaySize panel_display_size(const Panel& panel);

// Empty when the emulator can show the panel, else one line saying why not: a side outside 1 to
// largest_display_side, a layout that is none of the three, a rotation that is not 0, 90, 180
// or 270.
std::string panel_problem(const Panel& panel);

// Whether two descriptions are the same panel (a reloaded app must keep it).
bool same_panel(const Panel& a, const Panel& b);

// "128 x 64 pages, turned 90 degrees": for messages and titles.
std::string describe_panel(const Panel& panel);

// Writes the logical picture of panel_buffer_size(panel) native bytes into bits, which holds
// (logical width * logical height + 7) / 8 bytes; the bits past the last pixel are cleared.
void decode_panel(const std::uint8_t* native, const Panel& panel, std::uint8_t* bits);

}  // namespace emulator

#endif  // EMULATOR_PANEL_PICTURE_H
