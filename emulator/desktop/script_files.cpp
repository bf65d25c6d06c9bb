/*
 * Ties a script's save and check lines to files on disk. load_script reads the text through a
 * size-limited reader and hands it to the parser. Before the run, prepare walks the parsed steps
 * and loads the golden pictures into goldens_, keyed by resolved path. During the run, save and
 * check resolve the path in the same way, so check depends on prepare having succeeded for the
 * same script.
 */
#include "emulator/desktop/script_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "emulator/core/loop.h"
#include "emulator/desktop/picture_file.h"
#include "emulator/desktop/run_files.h"
#include "emulator/pictures/message_line.h"
#include "emulator/pictures/picture_file_rules.h"

namespace emulator {

namespace {

// The whole of a regular file of at most `largest` bytes.
bool read_bounded_file(const std::string& path, std::size_t largest, std::string& text,
                       std::string& reason) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        // The message is built before close, which may set errno itself.
        reason = "cannot read the script \"" + path + "\": " + std::strerror(errno);
        if (descriptor >= 0) {
            close(descriptor);
        }
        return false;
    }
    // Opening a directory read-only succeeds, so the file type is tested here instead of being
    // left to a failing read.
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        reason = "the script \"" + path + "\" is not a regular file";
        return false;
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        // A signal that arrives before any byte was read is no failure: the read is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            reason = "cannot read the script \"" + path + "\": " + std::strerror(errno);
            close(descriptor);
            return false;
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        // One byte past the limit is enough for the parser to refuse the script.
        if (text.size() > largest) {
            break;
        }
    }
    close(descriptor);
    return true;
}

}  // namespace

bool load_script(const std::string& path, DisplaySize size, Script& script, std::string& reason) {
    std::string text;
    if (!read_bounded_file(path, largest_script_bytes, text, reason)) {
        return false;
    }
    ScriptError error;
    if (!parse_script(text, size, script, error)) {
        // A line number of 0 means the error belongs to no single line: "a.txt: message" instead
        // of "a.txt:7: message".
        reason = path + (error.line > 0 ? ":" + std::to_string(error.line) : std::string()) + ": " +
                 error.message;
        return false;
    }
    return true;
}

ScriptFiles::ScriptFiles(std::string program, std::string script_path,
                         const Presentation* saved_look)
    : program_(std::move(program)), script_path_(std::move(script_path)), saved_look_(saved_look) {
    // Takes the member, since the parameter has been moved from. "demo/run.txt" has its last slash
    // at 4 and gives "demo/"; "run.txt" has none and leaves folder_ empty.
    const std::size_t slash = script_path_.rfind('/');
    if (slash != std::string::npos) {
        folder_ = script_path_.substr(0, slash + 1);
    }
}

// With folder_ "demo/", "a.png" becomes "demo/a.png" while "/tmp/a.png" stays as it is. An empty
// name is no special case: text[0] is then the terminating null, and the folder alone comes back.
std::string ScriptFiles::path_of(const ScriptStep& step) const {
    return step.text[0] == '/' ? step.text : folder_ + step.text;
}

std::string ScriptFiles::where(const ScriptStep& step) const {
    return script_path_ + ":" + std::to_string(step.line) + ": ";
}

bool ScriptFiles::prepare(const Script& script, DisplaySize size, std::string& reason) {
    for (const ScriptStep& step : script.steps) {
        if (step.kind != ScriptStep::Kind::save && step.kind != ScriptStep::Kind::check) {
            continue;
        }
        const std::string path = path_of(step);
        std::string problem;
        if (!has_picture_extension(path)) {
            problem = std::string(step.kind == ScriptStep::Kind::save ? "save" : "check") +
                      " needs a file name ending in .png or .pbm";
        } else if (step.kind == ScriptStep::Kind::save) {
            // Whether this passed is judged below, by problem still being empty.
            can_write_file(path, problem);
        } else if (goldens_.count(path) == 0) {
            // Reached only for a path not yet in goldens_, so a golden that several lines check is
            // read once.
            struct stat status {};
            BitPicture golden;
            // Only a missing file gets the advice on making one; on other stat errors read_golden
            // is left to find the problem.
            if (stat(path.c_str(), &status) != 0 && errno == ENOENT) {
                reason = where(step) + "the golden picture \"" + path +
                         "\" does not exist; make it with \"save\" in place of \"check\" on "
                         "this line (and look at it before you trust it)";
                return false;
            }
            if (read_golden(path, size, golden, problem)) {
                goldens_.emplace(path, std::move(golden));
            }
        }
        if (!problem.empty()) {
            reason = where(step) + problem;
            return false;
        }
    }
    return true;
}

bool ScriptFiles::save(const ScriptStep& step, const Session& session) {
    std::string reason;
    if (!write_display_picture(path_of(step), session.bits(), session.size(), saved_look_,
                               reason)) {
        print_message(program_, where(step) + reason);
        return false;
    }
    return true;
}

// A difference is counted and does not stop the run. goldens_.at throws std::out_of_range for a
// path that prepare did not load.
void ScriptFiles::check(const ScriptStep& step, const Session& session) {
    const std::string path = path_of(step);
    ++checks_run_;
    if (!check_against_golden(program_, where(step), session.bits(), goldens_.at(path), path,
                              default_diff_path(path))) {
        ++checks_differing_;
    }
}

}  // namespace emulator
