// emulator::run: start-up checks, then the headless or the window loop, then the last picture
// saved and checked. Every check of the command line and of the files it names comes before
// anything runs or is written.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "emulator/core/loop.h"
#include "emulator/core/panel_picture.h"
#include "emulator/core/script.h"
#include "emulator/desktop/app_process.h"
#include "emulator/desktop/gif_recording.h"
#include "emulator/desktop/headless.h"
#include "emulator/desktop/last_words.h"
#include "emulator/desktop/options.h"
#include "emulator/desktop/picture_file.h"
#include "emulator/desktop/program.h"
#include "emulator/desktop/run_files.h"
#include "emulator/desktop/run_settings.h"
#include "emulator/desktop/script_files.h"
#include "emulator/desktop/standard_descriptors.h"
#include "emulator/desktop/terminal.h"
#include "emulator/emulator.h"
#include "emulator/pictures/image_file.h"
#include "emulator/pictures/message_line.h"
#include "emulator/pictures/picture_file_rules.h"
#include "emulator/pictures/replacement_file.h"

// A build configured with DISPLAY_EMULATOR_WINDOW=OFF has no window, and no SFML or X11.
#if DISPLAY_EMULATOR_WINDOW
#include "emulator/desktop/window_library_messages.h"
#include "emulator/desktop/window_run.h"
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

// The app's own title, else the library's name without "lib" and ".so", else the program's.
std::string window_title(const App& app, const std::string& program,
                         const std::string& library_path) {
    const char* own = app.window_title();
    if (own != nullptr && *own != '\0') {
        return own;
    }
    if (library_path.empty()) {
        return program;
    }
    std::string name = library_path.substr(library_path.rfind('/') + 1);
    if (name.size() > 3 && name.compare(0, 3, "lib") == 0) {
        name.erase(0, 3);
    }
    const std::size_t extension = name.find(".so");
    if (extension != std::string::npos && extension > 0) {
        name.erase(extension);
    }
    return name.empty() ? program : name;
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
    std::unique_ptr<AppProcess> process;
    App* app = &built_in;
    const auto app_failed = [&](const std::string& message) {
        print_message(program, message);
        return app_failed_status;
    };
    if (!options.app.empty()) {
        bool failed_while_loading = false;
        process = AppProcess::start(argc > 0 && argv[0] != nullptr ? argv[0] : program, options.app,
                                    options.app_timeout_ms, reason, failed_while_loading);
        if (!process) {
            return failed_while_loading ? app_failed(reason) : usage_error(reason);
        }
        app = process.get();
    }
    Panel panel{};
    try {
        panel = app->panel();
    } catch (...) {
        return app_failed(describe_app_failure("threw", "panel", 0, describe_current_exception()));
    }
    const std::string panel_error = panel_problem(panel);
    if (!panel_error.empty()) {
        return usage_error(panel_error);
    }
    const DisplaySize size = panel_display_size(panel);
    if (!options.record.empty() && !recording_frame_fits(size, options.scale, reason)) {
        return usage_error(reason);
    }
    BitPicture golden;
    if (!options.check.empty() && !read_golden(options.check, size, golden, reason)) {
        return usage_error(reason);
    }
    if ((!options.save.empty() && !can_write_file(options.save, reason)) ||
        (!options.save_raw.empty() && !can_write_file(options.save_raw, reason)) ||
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
    const Presentation* saved_look = options.save_look ? &presentation : nullptr;
    Script script;
    ScriptFiles script_files(program, options.script, saved_look);
    if (!options.script.empty() && (!load_script(options.script, size, script, reason) ||
                                    !script_files.prepare(script, size, reason))) {
        return usage_error(reason);
    }
    ScriptPlayer script_player(script, script_files);
    RunSettings settings;
    settings.program = program;
    try {
        settings.title = window_title(*app, program, options.app);
    } catch (...) {
        return app_failed(
            describe_app_failure("threw", "window_title", 0, describe_current_exception()));
    }
    settings.ticks = options.ticks;
    settings.save_every = options.save_every;
    settings.app_path = options.app;
    settings.app_process = process ? &process : nullptr;
    settings.app_timeout_ms = options.app_timeout_ms;
    settings.saved_look = saved_look;
    settings.script = options.script.empty() ? nullptr : &script_player;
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

    Session session(panel, *app, stdout);
    if (options.epaper_refresh()) {
        session.use_epaper(options.epaper);
    }
    if (process) {
        process->attach_picture(session.picture_buffer());
    }
    if (session.failed()) {
        return app_failed(session.failure());
    }
    std::unique_ptr<GifRecording> recording;
    if (!options.record.empty()) {
        recording = std::make_unique<GifRecording>(options.record, size, presentation);
        settings.recording = recording.get();
    }
    int status = 0;
    int ending_signal = 0;
    // A crash puts the terminal back and completes the recording, and says so when it happened
    // in the app.
    LastWords last_words(program, session.period_ms());
    // Installed before the terminal's handlers, which then leave these signals alone: an
    // interrupted recording ends by the normal way out, which puts the terminal back too, and
    // a signal that comes while the recording is being finished cannot cut it short. A stuck
    // app gets the time of a call and a little more before the process ends without it.
    std::optional<EndingOnSignal> ending_on_signal;
    if (recording) {
        ending_on_signal.emplace(LastWords::end_now,
                                 process ? unsigned(options.app_timeout_ms / 1000 + 2) : 2u);
    }
    {
        // Character mode only while the terminal types into the command line.
        TerminalCharacterMode terminal(options.input.empty() && !options.headless ? STDIN_FILENO
                                                                                  : -1);
#if DISPLAY_EMULATOR_WINDOW
        // A lost X display ends the process by exit(), whose hook completes the recording.
        status = options.headless ? run_headless(session, settings)
                                  : run_in_window(session, settings, presentation, terminal);
#else
        status = run_headless(session, settings);
#endif
        terminal.restore();
        ending_signal = EndingOnSignal::requested();
    }
    if (recording) {
        EndingOnSignal::finishing();
        std::string why;
        if (!recording->finish(session.period_ms(), why)) {
            if (!why.empty()) {
                print_message(program, why);
            }
            status = status == 0 ? 1 : status;
        }
    }
    if (ending_signal != 0) {
        return 128 + ending_signal;
    }
    if (status != 0) {
        return status;
    }
    if (settings.script != nullptr && !script_player.finished()) {
        print_message(program, "the run ended at line " +
                                   std::to_string(script_player.next_line()) + " of " +
                                   options.script + ", before the script did");
        status = 1;
    }
    if (script_files.checks_differing() > 0) {
        print_message(program, std::to_string(script_files.checks_differing()) + " of the " +
                                   std::to_string(script_files.checks_run()) + " checks of " +
                                   options.script + " differ");
        status = 1;
    }
    if (!options.save.empty() &&
        !write_display_picture(options.save, session.bits(), size, settings.saved_look, reason)) {
        print_message(program, reason);
        return 1;
    }
    if (!options.save_raw.empty() && !write_whole_file(options.save_raw, session.native_buffer(),
                                                       session.native_buffer_size(), reason)) {
        print_message(program, reason);
        return 1;
    }
    if (!options.check.empty()) {
        const std::string diff_path =
            options.diff.empty() ? default_diff_path(options.check) : options.diff;
        if (!check_against_golden(program, "", session.bits(), golden, options.check, diff_path)) {
            status = 1;
        }
    }
    return status;
}

}  // namespace

int run(App& app, int argc, char** argv) {
    return run_program(app, argc, argv, false);
}

int run_with_app_option(App& built_in, int argc, char** argv) {
    // This program started again as the process of an --app app.
    int status = 0;
    if (serve_app_process_if_asked(status)) {
        return status;
    }
    return run_program(built_in, argc, argv, true);
}

}  // namespace emulator
