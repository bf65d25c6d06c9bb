// The character-mode guard on a pseudo-terminal: exactly ICANON and ECHO cleared, and the old
// settings back on every way out, signals included.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "emulator/desktop/terminal.h"

namespace {

termios settings_of(int descriptor) {
    termios settings{};
    EXPECT_EQ(tcgetattr(descriptor, &settings), 0);
    return settings;
}

::testing::AssertionResult same_settings(const termios& expected, const termios& actual) {
    if (expected.c_iflag != actual.c_iflag || expected.c_oflag != actual.c_oflag ||
        expected.c_cflag != actual.c_cflag || expected.c_lflag != actual.c_lflag ||
        std::memcmp(expected.c_cc, actual.c_cc, sizeof expected.c_cc) != 0 ||
        cfgetispeed(&expected) != cfgetispeed(&actual) ||
        cfgetospeed(&expected) != cfgetospeed(&actual)) {
        return ::testing::AssertionFailure()
               << std::hex << "lflag " << expected.c_lflag << " vs " << actual.c_lflag << ", iflag "
               << expected.c_iflag << " vs " << actual.c_iflag << ", oflag " << expected.c_oflag
               << " vs " << actual.c_oflag << ", or control characters";
    }
    return ::testing::AssertionSuccess();
}

bool in_character_mode(int descriptor) {
    return (settings_of(descriptor).c_lflag & (ICANON | ECHO)) == 0;
}

// A pseudo-terminal whose settings are set to something unusual first, so that a guard that
// resets more than it should is caught.
class PseudoTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        termios settings = settings_of(slave_);
        settings.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
        settings.c_iflag |= ICRNL | IXON;
        settings.c_cc[VMIN] = 3;
        settings.c_cc[VTIME] = 7;
        settings.c_cc[VINTR] = 0x05;
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &settings), 0);
        original_ = settings_of(slave_);
    }
    void TearDown() override {
        close(slave_);
        close(master_);
    }

    int master_ = -1;
    int slave_ = -1;
    termios original_{};
};

TEST_F(PseudoTerminal, GuardClearsOnlyCanonicalModeAndEchoAndRestoresAll) {
    {
        emulator::TerminalCharacterMode guard(slave_);
        EXPECT_TRUE(guard.in_charge());
        termios expected = original_;
        expected.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        EXPECT_TRUE(same_settings(expected, settings_of(slave_)));
        EXPECT_TRUE(settings_of(slave_).c_lflag & ISIG);

        guard.restore();
        EXPECT_FALSE(guard.in_charge());
        EXPECT_TRUE(same_settings(original_, settings_of(slave_)));

        // Settings changed after the restore are someone else's: the destructor leaves them.
        termios later = original_;
        later.c_cc[VTIME] = 9;
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &later), 0);
    }
    EXPECT_EQ(settings_of(slave_).c_cc[VTIME], 9);
}

TEST_F(PseudoTerminal, DestructorRestores) {
    { emulator::TerminalCharacterMode guard(slave_); }
    EXPECT_TRUE(same_settings(original_, settings_of(slave_)));
}

// Settings that could not be read are never "restored": when the guard's descriptor turns out
// to be a terminal by the time it restores, that terminal keeps its settings.
TEST_F(PseudoTerminal, NonTerminalDescriptorLeadsToNoRestore) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    {
        emulator::TerminalCharacterMode guard(ends[0]);
        EXPECT_FALSE(guard.in_charge());
        struct sigaction during {};
        sigaction(SIGINT, nullptr, &during);
        EXPECT_EQ(during.sa_handler, before.sa_handler) << "no handler for a guard not in charge";

        termios changed = original_;
        changed.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        changed.c_cc[VMIN] = 1;
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &changed), 0);
        original_ = settings_of(slave_);
        ASSERT_GE(dup2(slave_, ends[0]), 0);
        guard.restore();
        EXPECT_TRUE(same_settings(original_, settings_of(slave_)));
    }
    EXPECT_TRUE(same_settings(original_, settings_of(slave_)));
    close(ends[0]);
    close(ends[1]);
}

// Ways out of a child process that holds a guard on the pseudo-terminal; the parent checks the
// child's end and the terminal's settings afterwards.
enum class Ending { by_signal_from_parent, by_abort, by_raise, by_exit };

struct EndingCase {
    const char* name;
    Ending ending;
    int signal_number;  // the signal that should end the child, or 0 for a normal exit
};

class GuardedChild : public PseudoTerminal {
  protected:
    // Forks a child that runs before_guard, takes a guard on the slave, and runs body once the
    // parent has seen the terminal in character mode.
    void start(
        const std::function<void()>& body, const std::function<void()>& before_guard = [] {}) {
        int ready[2];
        int go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            close(ready[0]);
            close(go[1]);
            // Its own process group, so that a stop signal is not discarded as it would be in an
            // orphaned group; and no core files from the signals that dump core.
            setpgid(0, 0);
            rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            before_guard();
            // Never destroyed, so that only the ways out under test can restore the terminal;
            // static storage, so that a leak checker has nothing to report at exit.
            alignas(emulator::TerminalCharacterMode) static unsigned char
                storage[sizeof(emulator::TerminalCharacterMode)];
            const auto* guard = new (storage) emulator::TerminalCharacterMode(slave_);
            const char answer = guard->in_charge() ? 'r' : 'n';
            char released = 0;
            if (write(ready[1], &answer, 1) != 1 || read(go[0], &released, 1) != 1) {
                _exit(90);
            }
            body();
            _exit(91);
        }
        close(ready[1]);
        close(go[0]);
        pollfd wait_for{ready[0], POLLIN, 0};
        const bool started = ::poll(&wait_for, 1, 5000) == 1;
        char answer = 0;
        const bool answered = started && read(ready[0], &answer, 1) == 1;
        const bool character_mode = in_character_mode(slave_);
        const char release = 'g';
        const bool released = write(go[1], &release, 1) == 1;
        close(ready[0]);
        close(go[1]);
        ASSERT_TRUE(answered) << "the child did not start";
        ASSERT_EQ(answer, 'r');
        ASSERT_TRUE(character_mode);
        ASSERT_TRUE(released);
    }

    int wait_for_end() {
        int status = 0;
        EXPECT_EQ(waitpid(child_, &status, 0), child_);
        child_ = -1;
        return status;
    }

    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        PseudoTerminal::TearDown();
    }

    pid_t child_ = -1;
};

void wait_forever() {
    for (;;) {
        pause();
    }
}

TEST_F(GuardedChild, EveryWayOutRestoresAndKeepsItsStatus) {
    struct sigaction fault {};
    sigaction(SIGSEGV, nullptr, &fault);
    const bool fault_signal_free = fault.sa_handler == SIG_DFL;  // a sanitizer may own it

    const EndingCase cases[] = {
        {"hang-up", Ending::by_signal_from_parent, SIGHUP},
        {"interrupt", Ending::by_signal_from_parent, SIGINT},
        {"quit", Ending::by_signal_from_parent, SIGQUIT},
        {"termination", Ending::by_signal_from_parent, SIGTERM},
        {"broken pipe", Ending::by_signal_from_parent, SIGPIPE},
        {"abort", Ending::by_abort, SIGABRT},
        {"fault", Ending::by_raise, SIGSEGV},
        {"exit without unwinding", Ending::by_exit, 0},
    };
    for (const EndingCase& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.signal_number == SIGSEGV && !fault_signal_free) {
            continue;
        }
        start([&] {
            switch (test.ending) {
                case Ending::by_abort:
                    std::abort();
                case Ending::by_raise:
                    raise(test.signal_number);
                    _exit(92);
                case Ending::by_exit:
                    std::exit(7);
                case Ending::by_signal_from_parent:
                    wait_forever();
            }
        });
        if (test.ending == Ending::by_signal_from_parent) {
            ASSERT_EQ(kill(child_, test.signal_number), 0);
        }
        const int status = wait_for_end();
        if (test.signal_number == 0) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 7);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
            EXPECT_EQ(WTERMSIG(status), test.signal_number);
        }
        EXPECT_TRUE(same_settings(original_, settings_of(slave_)));
    }
}

// A signal that was ignored before the guard stays ignored.
TEST_F(GuardedChild, IgnoredSignalsStayIgnored) {
    start(wait_forever, [] { signal(SIGHUP, SIG_IGN); });
    ASSERT_EQ(kill(child_, SIGHUP), 0);
    usleep(100 * 1000);
    EXPECT_EQ(waitpid(child_, nullptr, WNOHANG), 0) << "the ignored hang-up ended the child";
    EXPECT_TRUE(in_character_mode(slave_));
    ASSERT_EQ(kill(child_, SIGTERM), 0);
    const int status = wait_for_end();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(same_settings(original_, settings_of(slave_)));
}

// Suspending gives the terminal back before the process stops; continuing takes character mode
// up again; and the process can still be ended cleanly afterwards.
TEST_F(GuardedChild, SuspendRestoresAndContinueTakesCharacterModeBack) {
    start(wait_forever);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(kill(child_, SIGTSTP), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child_, &status, WUNTRACED), child_);
        ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
        EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
        EXPECT_TRUE(same_settings(original_, settings_of(slave_)));

        ASSERT_EQ(kill(child_, SIGCONT), 0);
        bool taken_back = false;
        for (int attempt = 0; attempt < 200 && !taken_back; ++attempt) {
            taken_back = in_character_mode(slave_);
            if (!taken_back) {
                usleep(10 * 1000);
            }
        }
        EXPECT_TRUE(taken_back);
        termios expected = original_;
        expected.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        EXPECT_TRUE(same_settings(expected, settings_of(slave_)));
    }
    ASSERT_EQ(kill(child_, SIGINT), 0);
    const int status = wait_for_end();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(same_settings(original_, settings_of(slave_)));
}

}  // namespace
