/*
 * Both the screenshot and the per-refresh picture only work out a path here and pass it to
 * write_display_picture, which decides between the display's plain bits and a drawing with scale
 * and look.
 */
#include "emulator/desktop/picture_file.h"

#include <cstdio>
#include <vector>

#include "emulator/pictures/image_file.h"
#include "emulator/pictures/picture_file_rules.h"

namespace emulator {

bool write_display_picture(const std::string& path, const std::uint8_t* bits, DisplaySize size,
                           const Presentation* presentation, std::string& reason) {
    // Under --save-look a path without the PNG extension still gets the plain bits, with no scale
    // or look applied.
    if (presentation == nullptr || !has_png_extension(path)) {
        return write_bit_picture(path, bits, size.width, size.height, reason);
    }
    const int scale = presentation->scale;
    RgbaImage image(size.width * scale, size.height * scale, 0x000000ffu);
    // One level per display pixel, not per image pixel: a 200 x 100 display at scale 3 has 20000
    // levels and a 600 x 300 image.
    std::vector<std::uint8_t> levels(std::size_t(size.width) * std::size_t(size.height));
    expand_bits_to_levels(bits, levels.data(), levels.size());
    Placement placement;
    placement.scale = scale;
    compose_window(levels.data(), size, *presentation, placement, image.width, image.height,
                   image.pixels.data());
    return write_png(path, image, reason);
}

bool write_screenshot(const std::string& program, const std::uint8_t* bits, DisplaySize size,
                      const Presentation* presentation, std::string& path, std::string& reason) {
    // Set before the write, so the caller has the name even when writing fails.
    path = screenshot_name(program, std::time(nullptr));
    return write_display_picture(path, bits, size, presentation, reason);
}

bool save_refresh(const Session& session, const std::string& folder, std::string& reason,
                  const Presentation* presentation) {
    return write_display_picture(folder + "/" + refresh_picture_name(session.tick()),
                                 session.bits(), session.size(), presentation, reason);
}

}  // namespace emulator
