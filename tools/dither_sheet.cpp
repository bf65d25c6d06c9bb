// dither-sheet: the picture of README's "Icons and images": a grey picture made here (a shaded
// sphere and its shadow over a gradient) and the three one-bit versions image-import makes of
// it, by threshold, Floyd-Steinberg and ordered dithering, side by side and twice magnified.
// The conversions are image-import's own; the labels are drawn by the renderer.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/pictures/image_file.h"
#include "emulator/pictures/message_line.h"
#include "renderer/fonts.h"
#include "renderer/low_level_renderer.h"
#include "tools/image_conversion.h"

namespace {

const char* const usage =
    "usage: dither-sheet SHEET.png [GREY.png]\n"
    "  writes a grey picture and its threshold, Floyd-Steinberg and ordered one-bit versions\n"
    "  side by side as SHEET.png, and the grey picture alone as GREY.png when it is given\n";

// The size before magnification; on the sheet a picture pixel becomes a block of magnification x
// magnification pixels.
constexpr int picture_width = 200;
constexpr int picture_height = 150;
constexpr int magnification = 2;
constexpr int panel_width = picture_width * magnification;
constexpr int panel_height = picture_height * magnification;
constexpr int margin = 16;
constexpr int label_height = 24;
// Two columns with a margin before, between and after: 3 * 16 + 2 * 400 = 848. The height below
// counts two rows of label, panel and margin under the top margin: 16 + 2 * (24 + 300 + 16) = 696.
constexpr int sheet_width = 3 * margin + 2 * panel_width;
constexpr int sheet_height = margin + 2 * (label_height + panel_height + margin);

constexpr std::uint32_t sheet_colour = 0x262b33ffu;
constexpr std::uint32_t label_colour = 0xffd24affu;

// Needed because the light terms can leave the range: full diffuse light with full highlight adds
// up to 0.05 + 0.8 + 0.4 = 1.25.
double clamp01(double value) {
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

// A sphere lit from the upper left, with a soft shadow on a floor that darkens towards the
// top-left corner: smooth greys everywhere, from black to white.
emulator::RgbaImage grey_picture() {
    emulator::RgbaImage image(picture_width, picture_height, 0x000000ffu);
    const double cx = 92;
    const double cy = 70;
    const double radius = 52;
    for (int y = 0; y < picture_height; ++y) {
        for (int x = 0; x < picture_width; ++x) {
            // The ground runs from 0.15 at the top-left pixel to about 0.9 at the bottom-right
            // one, where x + y is 348 of 350.
            double level = 0.15 + 0.75 * (x + y) / double(picture_width + picture_height);
            // Distance from the shadow's centre, 30 right of and 58 below the sphere's, measured
            // in half-axes of 70 and 16 so that the shadow is a flat ellipse.
            const double sx = (x - (cx + 30)) / 70.0;
            const double sy = (y - (cy + 58)) / 16.0;
            // Out to a distance of 0.2 the ground is cut to 0.4 of its level; from there the
            // shadow fades, and at 1.2 it is gone. At 0.7 the clamp gives 0.5 and the factor is
            // 0.7.
            level *= 1 - 0.6 * clamp01(1.2 - std::sqrt(sx * sx + sy * sy));
            const double dx = (x - cx) / radius;
            const double dy = (y - cy) / radius;
            const double d2 = dx * dx + dy * dy;
            // Inside the disc the sphere replaces the ground and its shadow rather than blending
            // with them. The test also keeps the square root below from getting a negative number.
            if (d2 <= 1) {
                // On a unit sphere dx, dy and dz are at once the surface point and its normal, so
                // no separate normal is worked out.
                const double dz = std::sqrt(1 - d2);
                // Lambert shading with a highlight, towards a light up, left and in front.
                const double lx = -0.5;
                // Negative is up, because y grows downwards. The three parts have a length of
                // about 0.997, near enough to 1 for the dot product to serve as the cosine.
                const double ly = -0.6;
                const double lz = 0.62;
                const double diffuse = clamp01(dx * lx + dy * ly + dz * lz);
                // The high power leaves light only where the surface nearly faces the lamp: 0.9
                // gives about 0.08, and 0.5 practically nothing.
                const double highlight = std::pow(diffuse, 24);
                level = clamp01(0.05 + 0.8 * diffuse + 0.4 * highlight);
            }
            // Rounds to the nearest grey: a level of 0.5 is 127.5 and becomes 128, which is packed
            // as 0x808080ff.
            const std::uint32_t g = static_cast<std::uint32_t>(std::lround(255 * clamp01(level)));
            image.set(x, y, (g << 24) | (g << 16) | (g << 8) | 0xffu);
        }
    }
    return image;
}

// left and top are the corner of the label; the picture itself begins label_height rows lower.
struct SheetPanel {
    const char* label;
    int left;
    int top;
};

// Magnifies by repeating pixels: the integer divisions map a whole block of sheet pixels to one
// source pixel, with no smoothing that would add greys.
void draw_grey_panel(emulator::RgbaImage& sheet, const emulator::RgbaImage& picture, int left,
                     int top) {
    for (int y = 0; y < panel_height; ++y) {
        for (int x = 0; x < panel_width; ++x) {
            // Four bytes to a pixel, rows without padding, and a picture that has to be
            // picture_width wide. Panel pixel (5, 3) comes from source pixel (2, 1), at byte (200
            // + 2) * 4 = 808.
            const std::uint8_t* p =
                &picture.pixels[(std::size_t(y / magnification) * picture_width +
                                 std::size_t(x / magnification)) *
                                4];
            // The source's alpha byte is not read; the panel is written fully opaque.
            sheet.set(left + x, top + y,
                      (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                          (std::uint32_t{p[2]} << 8) | 0xffu);
        }
    }
}

// Uses the same divisions as the grey panel, so dots of the conversions line up with the pixels
// they were made from. A lit pixel is white.
void draw_one_bit_panel(emulator::RgbaImage& sheet, const OneBitImage& image, int left, int top) {
    for (int y = 0; y < panel_height; ++y) {
        for (int x = 0; x < panel_width; ++x) {
            sheet.set(left + x, top + y,
                      image.lit(x / magnification, y / magnification) ? 0xffffffffu : 0x000000ffu);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    // The count is tested first, so argv[1] and argv[2] are looked at only when they exist. A
    // leading '-' is refused, so that a mistyped option does not become the name of a written
    // file.
    if (argc < 2 || argc > 3 || argv[1][0] == '-' || (argc == 3 && argv[2][0] == '-')) {
        std::fprintf(stderr, "dither-sheet: %s\n",
                     argc < 2 ? "no output file given (see --help)"
                              : "one SHEET.png and at most one GREY.png may be given");
        return 2;
    }
    const emulator::RgbaImage picture = grey_picture();
    // The position in this table matters: the loop below picks the conversion by index, so a label
    // moved here would stand over another panel's picture.
    const SheetPanel panels[] = {
        {"grey original", margin, margin},
        {"--threshold 128", 2 * margin + panel_width, margin},
        {"--dither floyd-steinberg", margin, 2 * margin + label_height + panel_height},
        {"--dither ordered", 2 * margin + panel_width, 2 * margin + label_height + panel_height},
    };
    emulator::RgbaImage sheet(sheet_width, sheet_height, sheet_colour);
    // Labels are drawn as single bits and coloured at the end: 848 x 696 pixels take 73776 bytes.
    std::vector<std::uint8_t> labels((std::size_t(sheet_width) * sheet_height + 7) / 8, 0);
    LowLevelRenderer renderer(labels.data(), sheet_width, sheet_height);
    renderer.set_font(&font_BMplain);
    for (int i = 0; i < 4; ++i) {
        const SheetPanel& panel = panels[i];
        renderer.draw_string_scaled(panel.left, panel.top, panel.label, 2, 0);
        const int top = panel.top + label_height;
        if (i == 0) {
            draw_grey_panel(sheet, picture, panel.left, top);
            continue;
        }
        // Fresh options for each conversion, with only the dithering changed. The threshold stays
        // at the default of ConversionOptions, and the label "--threshold 128" depends on that
        // default.
        ConversionOptions options;
        options.dither = i == 1 ? Dither::none : i == 2 ? Dither::floyd_steinberg : Dither::ordered;
        draw_one_bit_panel(sheet, convert_to_one_bit(picture, options), panel.left, top);
    }
    // Runs after the panels are drawn and sets only the pixels the labels cover, so the ground
    // between the letters stays.
    for (int y = 0; y < sheet_height; ++y) {
        for (int x = 0; x < sheet_width; ++x) {
            if (renderer.get_pixel(x, y)) {
                sheet.set(x, y, label_colour);
            }
        }
    }
    std::string reason;
    // The sheet is written first, and the grey picture only if that worked. When the second write
    // fails the sheet is already there, and the exit status is still 1.
    if (!emulator::write_png(argv[1], sheet, reason) ||
        (argc == 3 && !emulator::write_png(argv[2], picture, reason))) {
        emulator::print_message("dither-sheet", reason);
        return 1;
    }
    return 0;
}
