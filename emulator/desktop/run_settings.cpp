#include "emulator/desktop/run_settings.h"

#include <unistd.h>

#include <csignal>
#include <cstddef>

#include "emulator/core/loop.h"

namespace emulator {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t ending_signal = 0;
volatile std::sig_atomic_t finishing_now = 0;
void (*end_now_handler)(int) = nullptr;
struct sigaction previous_endings[3] = {};
struct sigaction previous_alarm {};
unsigned grace = 2;

extern "C" void on_ending_request(int signal_number) {
    if (finishing_now != 0) {
        return;
    }
    if (ending_signal == 0) {
        ending_signal = signal_number;
        alarm(grace);
        return;
    }
    // Another one ends the process at once only while the loop is inside a call into the app,
    // which may never return. The loop's own work always comes back for the request within a
    // pass (and the alarm watches that it does), so that every frame drawn is recorded.
    if (app_call_under_way() != nullptr) {
        end_now_handler(signal_number);
    }
}

// The loop did not come back for the request in time.
extern "C" void on_grace_over(int) {
    if (finishing_now == 0 && ending_signal != 0) {
        end_now_handler(ending_signal);
    }
}

}  // namespace

EndingOnSignal::EndingOnSignal(void (*end_now)(int signal_number), unsigned grace_seconds) {
    end_now_handler = end_now;
    ending_signal = 0;
    finishing_now = 0;
    grace = grace_seconds;
    struct sigaction action {};
    action.sa_handler = on_ending_request;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < 3; ++i) {
        sigaction(ending_signals[i], &action, &previous_endings[i]);
    }
    action.sa_handler = on_grace_over;
    sigaction(SIGALRM, &action, &previous_alarm);
}

EndingOnSignal::~EndingOnSignal() {
    alarm(0);
    for (std::size_t i = 0; i < 3; ++i) {
        sigaction(ending_signals[i], &previous_endings[i], nullptr);
    }
    sigaction(SIGALRM, &previous_alarm, nullptr);
}

int EndingOnSignal::requested() {
    if (ending_signal != 0) {
        alarm(0);
    }
    return ending_signal;
}

void EndingOnSignal::finishing() {
    finishing_now = 1;
    alarm(0);
}

}  // namespace emulator
