// --script FILE against files: the script read and parsed, every file its lines name checked
// before the run (goldens read, folders that must take the saved pictures), and its save and
// check lines carried out as the player reaches them. A relative file name in a script is taken
// from the script's folder, so that a script and its goldens move together.
#ifndef EMULATOR_SCRIPT_FILES_H
#define EMULATOR_SCRIPT_FILES_H

#include <map>
#include <string>

#include "emulator/core/presentation.h"
#include "emulator/core/script.h"
#include "emulator/pictures/pbm_file.h"

namespace emulator {

// Reads and parses the script for a display of this size; false with one line, which names
// the line at fault as "FILE:LINE: ...".
bool load_script(const std::string& path, DisplaySize size, Script& script, std::string& reason);

class ScriptFiles : public ScriptPictures {
  public:
    // Messages start with "program: "; saved PNG pictures are drawn with saved_look when it is
    // given (--save-look).
    ScriptFiles(std::string program, std::string script_path, const Presentation* saved_look);

    // Reads every golden the script checks against and checks that every picture it saves can
    // be written; false with "FILE:LINE: reason" for the first that cannot.
    bool prepare(const Script& script, DisplaySize size, std::string& reason);

    bool save(const ScriptStep& step, const Session& session) override;
    void check(const ScriptStep& step, const Session& session) override;

    int checks_run() const { return checks_run_; }
    int checks_differing() const { return checks_differing_; }

  private:
    std::string path_of(const ScriptStep& step) const;
    std::string where(const ScriptStep& step) const;

    std::string program_;
    std::string script_path_;
    std::string folder_;  // of the script, ending in '/'; empty for the current one
    const Presentation* saved_look_;
    std::map<std::string, BitPicture> goldens_;
    int checks_run_ = 0;
    int checks_differing_ = 0;
};

}  // namespace emulator

#endif  // EMULATOR_SCRIPT_FILES_H
