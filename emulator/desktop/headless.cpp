/*
 * Drives a session without a window in one loop, where a pass goes from input bytes to the
 * ending-signal check, the refresh if one is due, the recording and saved pictures, and last the
 * script. Time is only the loop's counter: nothing here sleeps or asks a real clock. The run ends
 * by one of the return statements, and the recording's finish() is not called on the way out.
 */
#include "emulator/desktop/headless.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "emulator/core/epaper_panel.h"
#include "emulator/core/script.h"
#include "emulator/desktop/gif_recording.h"
#include "emulator/desktop/picture_file.h"
#include "emulator/pictures/message_line.h"

namespace emulator {

namespace {

// Reads until the buffer is full or the input ends; the count read.
std::size_t read_full_pass(int descriptor, unsigned char* buffer, bool& ended) {
    std::size_t filled = 0;
    while (!ended && filled < ConsoleInput::bytes_per_pass) {
        // A pipe may hand over less than asked, so the reads add up: 1000 bytes and then 3096 fill
        // a pass of 4096.
        const ssize_t count =
            read(descriptor, buffer + filled, ConsoleInput::bytes_per_pass - filled);
        if (count > 0) {
            filled += static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            // End of input and a read error both stop the input for good; only an interrupted read
            // is tried again. Bytes gathered before the end are still returned.
            ended = true;
        }
    }
    return filled;
}

int report_app_failure(const Session& session, const RunSettings& settings) {
    print_message(settings.program, session.failure());
    return app_failed_status;
}

}  // namespace

int run_headless(Session& session, const RunSettings& settings) {
    unsigned char bytes[ConsoleInput::bytes_per_pass];
    // A negative descriptor means no input, so it is never read.
    bool input_ended = settings.input_descriptor < 0;
    EpaperFollower follower(session.size());
    for (std::int64_t now_ms = 0;; now_ms += pass_ms) {
        if (!input_ended) {
            const std::size_t count = read_full_pass(settings.input_descriptor, bytes, input_ended);
            session.handle_bytes(bytes, count);
        }
        if (EndingOnSignal::requested() != 0) {
            return 0;
        }
        const bool refreshed = session.refresh_if_due(now_ms);
        // Checked before anything is recorded or saved, so that a failed call ends the run with
        // its own message and status.
        if (session.failed()) {
            return report_app_failure(session, settings);
        }
        // The conditions below run left to right: the follower is asked only when there are both a
        // recording and a panel, and a frame is added only when its levels changed.
        std::string reason;
        // A recording of an e-paper panel follows its steps on the virtual clock; the pictures
        // saved keep the exact bits.
        if (settings.recording != nullptr && session.epaper() != nullptr &&
            follower.changed(*session.epaper(), now_ms) &&
            !settings.recording->add_levels(follower.levels(), now_ms, reason)) {
            print_message(settings.program, reason);
            return 1;
        }
        if (refreshed) {
            if ((!settings.save_every.empty() &&
                 !save_refresh(session, settings.save_every, reason, settings.saved_look)) ||
                (settings.recording != nullptr && session.epaper() == nullptr &&
                 !settings.recording->add(session.bits(), now_ms, reason))) {
                print_message(settings.program, reason);
                return 1;
            }
            // Tested after the saves, so the last refresh is written too. With ticks at 0 there is
            // no limit.
            if (settings.ticks > 0 && session.tick() >= settings.ticks) {
                return 0;
            }
        }
        if (settings.script != nullptr) {
            const bool played = settings.script->play(session, now_ms);
            // Looked at before the script's own result, so an app failure during a script line
            // gives the app's status and not 1.
            if (session.failed()) {
                return report_app_failure(session, settings);
            }
            if (!played) {
                return 1;
            }
            if (settings.script->finished()) {
                return 0;
            }
        }
    }
}

}  // namespace emulator
