// Pictures of the display written as people see them: the display's own pixels (scale 1,
// white on black), or, when asked, at a presentation's scale and look; and the screenshot
// key's file, named by the time it was taken.
#ifndef EMULATOR_PICTURE_FILE_H
#define EMULATOR_PICTURE_FILE_H

#include <cstdint>
#include <ctime>
#include <string>

#include "emulator/core/loop.h"
#include "emulator/core/presentation.h"
#include "emulator/emulator.h"
#include "emulator/pictures/picture_file_rules.h"

namespace emulator {

// As write_bit_picture, except that a PNG is drawn with the presentation when one is given.
bool write_display_picture(const std::string& path, const std::uint8_t* bits, DisplaySize size,
                           const Presentation* presentation, std::string& reason);

// Writes the picture to screenshot_name(program, now) in the current folder; the path written
// or false with a one-line reason.
bool write_screenshot(const std::string& program, const std::uint8_t* bits, DisplaySize size,
                      const Presentation* presentation, std::string& path, std::string& reason);

// --save-every: DIR/tick-000001.png after the first refresh and so on, drawn with the
// presentation when one is given (--save-look). False with a one-line reason when the file
// cannot be written.
bool save_refresh(const Session& session, const std::string& folder, std::string& reason,
                  const Presentation* presentation = nullptr);

}  // namespace emulator

#endif  // EMULATOR_PICTURE_FILE_H
