#include "emulator/desktop/run_settings.h"

#include <csignal>

namespace emulator {

namespace {

volatile std::sig_atomic_t ending_signal = 0;
struct sigaction previous_hang_up {};
struct sigaction previous_interrupt {};
struct sigaction previous_termination {};

extern "C" void on_ending_request(int signal_number) {
    ending_signal = signal_number;
}

}  // namespace

EndingOnSignal::EndingOnSignal() {
    struct sigaction action {};
    action.sa_handler = on_ending_request;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, &previous_hang_up);
    sigaction(SIGINT, &action, &previous_interrupt);
    sigaction(SIGTERM, &action, &previous_termination);
}

EndingOnSignal::~EndingOnSignal() {
    sigaction(SIGHUP, &previous_hang_up, nullptr);
    sigaction(SIGINT, &previous_interrupt, nullptr);
    sigaction(SIGTERM, &previous_termination, nullptr);
}

int EndingOnSignal::requested() {
    return ending_signal;
}

}  // namespace emulator
