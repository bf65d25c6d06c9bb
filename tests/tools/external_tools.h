// Debian's X11 font programs run from the tests, as readers and writers independent of ours:
// pcf2bdf (PCF to BDF) and bdftopcf (BDF to PCF), and the files they need.
#ifndef TESTS_TOOLS_EXTERNAL_TOOLS_H
#define TESTS_TOOLS_EXTERNAL_TOOLS_H

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

inline const std::string x11_misc_fonts = "/usr/share/fonts/X11/misc/";

// A fresh path in the test's temporary folder.
inline std::string temporary_path(const std::string& name) {
    static int counter = 0;
    return testing::TempDir() + "/font-test-" + std::to_string(getpid()) + "-" +
           std::to_string(++counter) + "-" + name;
}

inline std::string file_contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

inline void write_contents(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Runs command through the shell; true when it exits with 0.
inline bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// The BDF text pcf2bdf makes of a PCF file (gzip-compressed or not), or "" on failure.
inline std::string pcf2bdf(const std::string& pcf_path) {
    const std::string bdf_path = temporary_path("from-pcf.bdf");
    if (!run("pcf2bdf -o '" + bdf_path + "' '" + pcf_path + "'")) {
        return "";
    }
    const std::string text = file_contents(bdf_path);
    std::remove(bdf_path.c_str());
    return text;
}

#endif  // TESTS_TOOLS_EXTERNAL_TOOLS_H
