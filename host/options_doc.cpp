// options-doc: the emulator's table of options in Markdown, as docs/emulator.md shows it
// between its options markers; make options-doc writes it there, and a test checks it.
#include <cstdio>

#include "emulator/desktop/options.h"

int main() {
    std::fputs(emulator::options_markdown().c_str(), stdout);
    return 0;
}
