// Messages for the terminal, one line each: whatever a message carries (a file's name found on
// disk or typed on the command line, a library's error text) reaches the terminal with its
// control bytes written out, so that it can neither end the line nor act as a command. Here,
// below the desktop and the tools, so that both print through it.
#ifndef EMULATOR_MESSAGE_LINE_H
#define EMULATOR_MESSAGE_LINE_H

#include <string>

namespace emulator {

// The text with a line feed written as \n and every other control byte as \xNN.
std::string escape_control_bytes(const std::string& text);

// The text in double quotes, its control bytes written out.
std::string quoted(const std::string& text);

// Writes "program: text" and a line feed to standard error, the control bytes of both written
// out.
void print_message(const std::string& program, const std::string& text);

}  // namespace emulator

#endif  // EMULATOR_MESSAGE_LINE_H
