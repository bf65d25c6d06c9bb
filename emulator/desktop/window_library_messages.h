// What the window library writes to its own error stream (sf::err()), routed through us: its
// notices about features we never asked for are dropped, so that a normal start prints
// nothing, and each real error reaches standard error as one line of ours.
#ifndef EMULATOR_WINDOW_LIBRARY_MESSAGES_H
#define EMULATOR_WINDOW_LIBRARY_MESSAGES_H

#include <string>

namespace emulator {

// From now on a line of the library's becomes "PROGRAM: window library: LINE".
void route_window_library_messages(const std::string& program);

// Whether the library's line is a notice we drop rather than an error.
bool is_window_library_notice(const std::string& line);

}  // namespace emulator

#endif  // EMULATOR_WINDOW_LIBRARY_MESSAGES_H
