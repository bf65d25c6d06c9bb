// Whether a window can be opened at all, asked before the window library is: SFML aborts the
// process when it finds no X display, and the program must instead say so and fail cleanly.
#ifndef HOST_WINDOW_SYSTEM_H
#define HOST_WINDOW_SYSTEM_H

#include <string>

// True when the X display named by DISPLAY accepts a connection; otherwise false, with a
// one-line reason.
bool window_system_reachable(std::string& reason);

#endif  // HOST_WINDOW_SYSTEM_H
