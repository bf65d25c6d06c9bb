// A private X server for one test: Xvfb on whatever display number is free, so that tests run
// side by side (and beside a developer's own desktop) never fight over a display.
#ifndef TESTS_END_TO_END_XVFB_SERVER_H
#define TESTS_END_TO_END_XVFB_SERVER_H

#include <sys/types.h>

#include <string>

class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb with a 640 x 480 x 24 screen (or the size given before) and waits until it
    // reports its display number. On failure returns false and says why in `error`.
    bool start(std::string& error);
    void set_screen_size(int width, int height) {
        screen_ = std::to_string(width) + "x" + std::to_string(height) + "x24";
    }

    // Terminates the server and reaps it; safe to call more than once.
    void stop();

    // ":N", ready to be put in DISPLAY.
    const std::string& display_name() const { return display_name_; }

  private:
    pid_t pid_ = -1;
    std::string display_name_;
    std::string log_path_;
    std::string screen_ = "640x480x24";
};

#endif  // TESTS_END_TO_END_XVFB_SERVER_H
