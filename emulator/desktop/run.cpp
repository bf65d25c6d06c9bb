// emulator::run: start-up checks, then the headless or the window loop, then the last picture
// saved and checked. Every check of the command line and of the files it names comes before
// anything runs or is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "emulator/core/loop.h"
#include "emulator/desktop/app_library.h"
#include "emulator/desktop/gif_recording.h"
#include "emulator/desktop/headless.h"
#include "emulator/desktop/options.h"
#include "emulator/desktop/picture_file.h"
#include "emulator/desktop/program.h"
#include "emulator/desktop/standard_descriptors.h"
#include "emulator/desktop/terminal.h"
#include "emulator/emulator.h"
#include "emulator/pictures/golden_check.h"
#include "emulator/pictures/image_file.h"
#include "emulator/pictures/message_line.h"
#include "emulator/pictures/picture_file_rules.h"

// A build configured with DISPLAY_EMULATOR_WINDOW=OFF has no window, and no SFML or X11.
#if DISPLAY_EMULATOR_WINDOW
#include "emulator/desktop/window_library_messages.h"
#include "emulator/desktop/window_run.h"
#include "emulator/desktop/window_system.h"
#endif

namespace emulator {

namespace {

constexpr int usage_status = 2;

std::string program_name(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') {
        return "emulator";
    }
    const char* slash = std::strrchr(argv[0], '/');
    return slash == nullptr ? argv[0] : slash + 1;
}

// Whether a file can be written at path: it is not a folder, and its folder exists and takes
// new files.
bool can_write_file(const std::string& path, std::string& reason) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        reason = "\"" + path + "\" is a folder, not a file name";
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "cannot write \"" + path + "\": the folder \"" + folder +
                 "\" does not exist or is not writable";
        return false;
    }
    return true;
}

bool can_write_into_folder(const std::string& folder, std::string& reason) {
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "--save-every needs a writable folder; \"" + folder +
                 "\" does not exist or is not writable";
        return false;
    }
    return true;
}

// The input's descriptor, or -1 with a reason.
int open_input(const std::string& path, std::string& reason) {
    const int descriptor = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        reason = "cannot read the input \"" + path + "\": " + std::strerror(errno);
        return -1;
    }
    if (S_ISDIR(status.st_mode)) {
        reason = "cannot read the input \"" + path + "\": it is a folder";
        close(descriptor);
        return -1;
    }
    return descriptor;
}

bool read_golden(const std::string& path, DisplaySize size, BitPicture& golden,
                 std::string& reason) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) {
        reason = "the golden picture \"" + path + "\" does not exist; create it with --save " +
                 path + " (and look at it before you trust it)";
        return false;
    }
    if (!read_bit_picture(path, golden, reason)) {
        return false;
    }
    if (golden.width != size.width || golden.height != size.height) {
        reason = "the golden picture \"" + path + "\" is " + std::to_string(golden.width) + " x " +
                 std::to_string(golden.height) + ", the display " + std::to_string(size.width) +
                 " x " + std::to_string(size.height);
        return false;
    }
    return true;
}

int check_against_golden(const Session& session, const BitPicture& golden, const Options& options,
                         const std::string& program) {
    BitPicture actual;
    actual.width = session.size().width;
    actual.height = session.size().height;
    actual.bits.assign(session.bits(), session.bits() + golden.bits.size());
    const PictureDifference difference = compare_pictures(actual, golden);
    if (difference.count == 0) {
        return 0;
    }
    const std::string diff_path =
        options.diff.empty() ? default_diff_path(options.check) : options.diff;
    std::string reason;
    // Written only now, on a mismatch: the golden's folder may take no files (a read-only
    // checkout), and the check still has its answer without the picture.
    if (!write_png(diff_path, difference_picture(actual, golden), reason)) {
        print_message(program, describe_difference(difference, options.check) +
                                   "; no difference picture: " + reason);
        return 1;
    }
    print_message(program, describe_difference(difference, options.check) +
                               "; difference picture " + diff_path +
                               " (red: lit only in the golden, cyan: lit only now)");
    return 1;
}

int run_program(App& built_in, int argc, char** argv, bool accepts_app_option) {
    // Before anything opens a descriptor: a closed one would be handed out to the next open.
    open_closed_standard_descriptors();
    const std::string program = program_name(argc, argv);
#if DISPLAY_EMULATOR_WINDOW
    route_window_library_messages(program);
#endif
    const auto usage_error = [&](const std::string& message) {
        print_message(program, message);
        return usage_status;
    };

    Options options;
    const std::string problem = parse_options(argc, argv, accepts_app_option, options);
    if (!problem.empty()) {
        return usage_error(problem);
    }
    if (options.help) {
        std::fputs(usage_text(program, accepts_app_option).c_str(), stdout);
        return 0;
    }
#if !DISPLAY_EMULATOR_WINDOW
    if (!options.headless) {
        return usage_error(
            "this build has no window (DISPLAY_EMULATOR_WINDOW=OFF): run it with "
            "--headless --ticks N");
    }
#endif

    std::string reason;
    std::unique_ptr<AppLibrary> library;
    App* app = &built_in;
    if (!options.app.empty()) {
        library = AppLibrary::load(options.app, reason);
        if (!library) {
            return usage_error(reason);
        }
        app = &library->app();
    }
    const DisplaySize size = app->display_size();
    if (size.width < 1 || size.height < 1 || size.width > largest_display_side ||
        size.height > largest_display_side) {
        return usage_error("the app's display is " + std::to_string(size.width) + " x " +
                           std::to_string(size.height) + "; each side must be 1 to " +
                           std::to_string(largest_display_side));
    }
    if (!options.record.empty() && !recording_frame_fits(size, options.scale, reason)) {
        return usage_error(reason);
    }
    BitPicture golden;
    if (!options.check.empty() && !read_golden(options.check, size, golden, reason)) {
        return usage_error(reason);
    }
    if ((!options.save.empty() && !can_write_file(options.save, reason)) ||
        // A --diff named on the command line is checked now, as --save is; the default one
        // beside the golden only when a difference is to be drawn.
        (!options.diff.empty() && !can_write_file(options.diff, reason)) ||
        (!options.save_every.empty() && !can_write_into_folder(options.save_every, reason)) ||
        (!options.record.empty() && !can_write_file(options.record, reason))) {
        return usage_error(reason);
    }
    Presentation presentation;
    presentation.scale = options.scale;
    presentation.look = *find_look(options.look);
    presentation.pixel_grid = options.pixel_grid;
    RunSettings settings;
    settings.program = program;
    settings.ticks = options.ticks;
    settings.save_every = options.save_every;
    settings.app_path = options.app;
    settings.app_library = library ? &library : nullptr;
    settings.saved_look = options.save_look ? &presentation : nullptr;
    settings.epaper_refresh = options.epaper_refresh();
    settings.epaper = options.epaper;
    if (!options.input.empty()) {
        settings.input_descriptor = open_input(options.input, reason);
        if (settings.input_descriptor < 0) {
            return usage_error(reason);
        }
    } else if (!options.headless) {
        settings.input_descriptor = STDIN_FILENO;
    }

    Session session(*app, size, stdout);
    std::unique_ptr<GifRecording> recording;
    if (!options.record.empty()) {
        recording = std::make_unique<GifRecording>(options.record, size, presentation);
        settings.recording = recording.get();
    }
    int status = 0;
    int ending_signal = 0;
    {
        // Character mode only while the terminal types into the command line.
        TerminalCharacterMode terminal(options.input.empty() && !options.headless ? STDIN_FILENO
                                                                                  : -1);
        // Installed after the terminal's handlers, so that an interrupted recording still ends
        // by the normal way out, which puts the terminal back too.
        std::optional<EndingOnSignal> ending_on_signal;
        if (recording) {
            ending_on_signal.emplace();
        }
#if DISPLAY_EMULATOR_WINDOW
        // A lost X display ends the process from inside the window library: the recording is
        // finished there, before the process ends.
        const FinishOnLostWindowSystem finish_on_lost_window_system(
            [&recording, &session, &program]() {
                std::string why;
                if (recording && !recording->finish(session.period_ms(), why)) {
                    print_message(program, why);
                }
            });
        status = options.headless ? run_headless(session, settings)
                                  : run_in_window(session, settings, presentation, terminal);
#else
        status = run_headless(session, settings);
#endif
        // Finished while the signals still only ask for the end, before the terminal puts its
        // own handlers back: a second Ctrl+C while the file is written changes nothing.
        if (recording && !recording->finish(session.period_ms(), reason)) {
            terminal.restore();
            print_message(program, reason);
            status = status == 0 ? 1 : status;
        }
        terminal.restore();
        ending_signal = EndingOnSignal::requested();
    }
    if (ending_signal != 0) {
        return 128 + ending_signal;
    }
    if (status != 0) {
        return status;
    }
    if (!options.save.empty() &&
        !write_display_picture(options.save, session.bits(), size, settings.saved_look, reason)) {
        print_message(program, reason);
        return 1;
    }
    if (!options.check.empty()) {
        return check_against_golden(session, golden, options, program);
    }
    return 0;
}

}  // namespace

int run(App& app, int argc, char** argv) {
    return run_program(app, argc, argv, false);
}

int run_with_app_option(App& built_in, int argc, char** argv) {
    return run_program(built_in, argc, argv, true);
}

}  // namespace emulator
