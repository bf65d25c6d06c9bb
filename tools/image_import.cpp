// image-import: turns a picture file (PNG, BMP, GIF, JPEG, ...) into the C++ source of a Bitmap
// for draw_bitmap and draw_image, and optionally a magnified preview of the one-bit result.
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "emulator/pictures/image_file.h"
#include "emulator/pictures/message_line.h"
#include "emulator/pictures/png_file.h"
#include "emulator/pictures/replacement_file.h"
#include "tools/cpp_names.h"
#include "tools/image_conversion.h"

namespace {

// The limits 2048 and 64 and the default 128 are repeated here by hand from image_conversion.h and
// have to be changed together with it.
const char* const usage =
    "usage: image-import [OPTIONS] INPUT OUTPUT.cpp\n"
    "  Writes OUTPUT.cpp, defining `extern const Bitmap NAME` (renderer/bitmap.h) from the\n"
    "  picture INPUT (PNG, BMP, GIF, JPEG, TGA, PSD, HDR or PIC; at most 2048 x 2048 pixels).\n"
    "  Pictures up to 64 x 64 are written as rows of '#' (lit) and '.' (dark), larger ones as\n"
    "  bytes. A pixel is lit when its luminance reaches the threshold; pixels with alpha below\n"
    "  half are always dark.\n"
    "  --name NAME              the variable's name (default: OUTPUT's name without .cpp)\n"
    "  --threshold N            lit from luminance N on, 0 to 255 (default 128)\n"
    "  --dither floyd-steinberg spread each pixel's rounding error to its neighbours\n"
    "  --dither ordered         a Bayer 8 x 8 pattern, for gradients and flat greys\n"
    "  --invert                 swap lit and dark (for dark drawings on a light ground)\n"
    "  --preview OUT.png        also write the one-bit result as the display shows it, magnified\n"
    "  Bad input exits with status 2 and writes nothing.\n";

struct Options {
    ConversionOptions conversion;
    // Tells an explicit --threshold 128 from the default of the same value, so that parse can
    // refuse it beside --dither.
    bool threshold_given = false;
    // Empty until --name or, failing that, the output's file name fills it; after a successful
    // parse it has passed cpp_names::is_usable.
    std::string name;
    std::string preview;
    std::string input;
    std::string output;
};

// Returns the exit status for bad arguments or input, so callers can write return refuse(...).
// main uses it only before any output is opened; a failed write exits with 1 instead.
int refuse(const std::string& message) {
    emulator::print_message("image-import", message);
    return 2;
}

// strtol reports overflow only through errno, which it never clears, hence the reset. end shows
// whether any digits were read and whether something follows them: "12x", "256" and "-1" are all
// refused, and threshold then keeps its value.
bool parse_threshold(const char* text, int& threshold) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 255) {
        return false;
    }
    threshold = static_cast<int>(value);
    return true;
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file name without its folders and its last extension.
std::string stem(const std::string& path) {
    // Dropping the folders first keeps a dot in a folder's name out of the search: "v1.2/arrow"
    // gives "arrow". A leading dot does not start an extension, so ".cpp" stays whole.
    const std::string name = base_name(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Returns an empty string when the arguments are sound, else what is wrong with them.
std::string parse(int argc, char** argv, Options& options) {
    // Arguments that are not options are collected here, so options may stand before, between or
    // after the two file names.
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--threshold") {
            // The test of has_value comes first, so ++i never steps past the last argument. The
            // value is taken whatever it looks like, even with a leading dash.
            if (!has_value || !parse_threshold(argv[++i], options.conversion.threshold)) {
                return "--threshold needs a whole number from 0 to 255";
            }
            options.threshold_given = true;
        } else if (argument == "--dither") {
            const std::string method = has_value ? argv[++i] : "";
            if (method == "floyd-steinberg") {
                options.conversion.dither = Dither::floyd_steinberg;
            } else if (method == "ordered") {
                options.conversion.dither = Dither::ordered;
            } else {
                return "--dither needs floyd-steinberg or ordered";
            }
        } else if (argument == "--invert") {
            options.conversion.invert = true;
        } else if (argument == "--name") {
            if (!has_value) {
                return "--name needs a C++ identifier";
            }
            options.name = argv[++i];
            std::string reason;
            if (!cpp_names::is_usable(options.name, reason)) {
                // The reason is worded as the rest of a sentence, here and where the output's name
                // is checked below.
                return "the name " + reason;
            }
        } else if (argument == "--preview") {
            if (!has_value || argv[i + 1][0] == '\0') {
                return "--preview needs a file name";
            }
            options.preview = argv[++i];
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown option \"" + argument + "\" (see --help)";
        } else {
            // A lone "-" also ends up here and is treated as an ordinary file name.
            files.push_back(argument);
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (options.threshold_given && options.conversion.dither != Dither::none) {
        return "--threshold applies without --dither only";
    }
    if (files.size() != 2) {
        return files.size() < 2 ? "an INPUT picture and an OUTPUT.cpp are needed (see --help)"
                                : "only one INPUT and one OUTPUT may be given";
    }
    options.input = files[0];
    options.output = files[1];
    // The output is known only now, so the default name cannot be derived any earlier.
    if (options.name.empty()) {
        options.name = stem(options.output);
        std::string reason;
        if (!cpp_names::is_usable(options.name, reason)) {
            return "the output's name " + reason + "; give one with --name";
        }
    }
    return "";
}

// The whole file, or false with the reason. Reading stops one byte past the size limit.
bool read_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        reason = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    // Appends whole chunks of up to 65536 bytes, so bytes may end up longer than the limit by at
    // most one chunk. That still returns true: decode_image sees the excess size and gives the
    // reason. A file of exactly 64 MiB is read to its end and passes.
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > image_file_limit) {
            break;
        }
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    // On Linux a folder can be opened but fails here.
    if (std::ferror(file.get())) {
        reason = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Whether every pixel of the result is dark (or, with `lit`, lit).
bool all_pixels(const OneBitImage& image, bool lit) {
    // Goes by pixels rather than by bytes, so the padding bits at the end of a row do not count.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.lit(x, y) != lit) {
                return false;
            }
        }
    }
    return true;
}

// A result of one colour is most often a picture read the wrong way round, or at the wrong
// threshold: worth a line, though the files are written.
void warn_of_one_colour(const OneBitImage& image, const ConversionOptions& options) {
    const char* what = nullptr;
    // decode_image refuses a picture without pixels, so an all-dark result and an all-lit one
    // exclude each other.
    if (all_pixels(image, false)) {
        what =
            "no pixel of the result is lit; for a dark drawing on a light or transparent "
            "ground try --invert";
    } else if (all_pixels(image, true)) {
        what =
            "every pixel of the result is lit; for a light drawing on a dark ground try "
            "--invert";
    } else {
        return;
    }
    // The threshold has no effect on a dithered picture, so it is suggested only without a dither.
    emulator::print_message("image-import",
                            std::string("warning: ") + what +
                                (options.dither == Dither::none ? ", or another --threshold" : ""));
}

// The text ends up in the leading comment of the generated source, for example "threshold 128,
// inverted". A new Dither value needs a case here, or its method stays blank.
std::string method_of(const ConversionOptions& options) {
    std::string method;
    switch (options.dither) {
        case Dither::none:
            method = "threshold " + std::to_string(options.threshold);
            break;
        case Dither::floyd_steinberg:
            method = "Floyd-Steinberg dither";
            break;
        case Dither::ordered:
            method = "ordered 8 x 8 dither";
            break;
    }
    return options.invert ? method + ", inverted" : method;
}

}  // namespace

// Reads, decodes and converts entirely in memory before it opens an output, so bad input writes
// nothing. Exit status 0 means the files are in place, 1 that writing failed, and 2 that the
// arguments or the input were refused.
int main(int argc, char** argv) {
    // Help is recognised only as the sole argument; beside others, parse refuses it as an unknown
    // option.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    Options options;
    const std::string problem = parse(argc, argv, options);
    if (!problem.empty()) {
        return refuse(problem);
    }

    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!read_file(options.input, bytes, reason)) {
        return refuse(reason);
    }
    emulator::RgbaImage picture(0, 0, 0);
    if (!decode_image(bytes.data(), bytes.size(), picture, reason)) {
        return refuse("\"" + options.input + "\": " + reason);
    }
    const OneBitImage one_bit = convert_to_one_bit(picture, options.conversion);
    const std::string source = bitmap_source(one_bit, options.name, base_name(options.input),
                                             method_of(options.conversion));

    // Both files are written beside their final names and moved there only once both are
    // complete, so that a failure leaves neither behind.
    emulator::ReplacementFile source_file(options.output);
    // Each step runs only if the one before it succeeded, here and below, so reason still
    // describes the first failure when it is printed.
    bool written =
        source_file.open(reason) && source_file.write(source.data(), source.size(), reason);
    // Stays null when no preview was asked for, which the commit step below takes as nothing to
    // do.
    std::unique_ptr<emulator::ReplacementFile> preview_file;
    if (written && !options.preview.empty()) {
        std::vector<std::uint8_t> png;
        preview_file = std::make_unique<emulator::ReplacementFile>(options.preview);
        written =
            emulator::encode_png(preview_image(one_bit, preview_scale(one_bit)), png, reason) &&
            preview_file->open(reason) && preview_file->write(png.data(), png.size(), reason);
    }
    // The preview is moved into place first and the source last, so a failed preview stops the
    // source from being committed.
    written = written && (!preview_file || preview_file->commit(reason));
    if (written && !source_file.commit(reason)) {
        written = false;
        // The preview has already reached its final name by now and must be taken away again, or
        // it would be left without its source.
        std::remove(options.preview.c_str());
    }
    if (!written) {
        emulator::print_message("image-import", reason);
        return 1;
    }
    // The warning comes after both files are in place and does not change the exit status.
    warn_of_one_colour(one_bit, options.conversion);
    return 0;
}
