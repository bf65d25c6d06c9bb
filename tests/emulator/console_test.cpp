// The command-line editing rules, fed byte by byte, and the console poll over a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "emulator/core/console.h"
#include "tests/emulator/printed_lines.h"

namespace {

std::string repeated(char c, std::size_t count) {
    return std::string(count, c);
}

// The invariants between any two bytes: a NUL-terminated line of at most 255 printable bytes.
void expect_invariants(const emulator::CommandLine& line) {
    ASSERT_GE(line.length(), 0);
    ASSERT_LE(line.length(), 255);
    // A full line has its NUL at index 255, so the text needs room for 256 bytes.
    EXPECT_EQ(line.text()[line.length()], '\0');
    for (int i = 0; i < line.length(); ++i) {
        // Where char is signed, a byte such as 200 would read as -56; the cast makes the failure
        // message show the byte's real value.
        const unsigned char c = static_cast<unsigned char>(line.text()[i]);
        EXPECT_TRUE(c >= 32 && c <= 126) << "byte " << int(c) << " at " << i;
    }
}

// In a case, printed is everything the input makes the line print, and line is what is left
// unentered at the end.
struct EditingCase {
    const char* name;
    std::string input;
    std::string printed;
    std::string line;
};

std::vector<EditingCase> editing_cases() {
    // The last byte differs from the others so that a lost or replaced end shows. For full +
    // "c\bxy", the c finds no room, the backspace removes the b, x takes its place and y is
    // dropped, which leaves 254 a's and an x.
    const std::string full = repeated('a', 254) + "b";
    // The case with control bytes gives its length because a NUL inside would end a plain C
    // string; the 11 also takes in the literal's closing NUL, which is ignored like the rest. Some
    // literals are split before a letter because a hex escape takes in each hex digit that
    // follows, so "\xfeb" would be read as one number.
    return {
        {"printable bytes append", "ls -la ~/x", "", "ls -la ~/x"},
        {"enter prints and empties", "hello\n", "Command entered: hello\n", ""},
        {"carriage return also ends a line", "hi\r", "Command entered: hi\n", ""},
        {"enter on an empty line", "\n", "Command entered: \n", ""},
        {"CR LF ends two lines", "ab\r\n", "Command entered: ab\nCommand entered: \n", ""},
        {"text after a line end starts a new line", "one\ntwo", "Command entered: one\n", "two"},
        {"backspace deletes", "abc\bd", "", "abd"},
        {"delete deletes", "abc\x7f\x7f", "", "a"},
        {"backspace on an empty line does nothing", "\b\x7f\b", "", ""},
        {"more deletes than characters", "ab\b\b\b\bc", "", "c"},
        {"the line keeps 255 characters", full + "cd", "", full},
        {"a full line takes one more after a delete", full + "c\bxy", "", repeated('a', 254) + "x"},
        {"a full line prints whole", full + "z\n", "Command entered: " + full + "\n", ""},
        {"UTF-8 bytes add nothing", "caf\xc3\xa9 \xe2\x82\xac", "", "caf "},
        {"tab and control bytes are ignored", std::string("a\tb\x01\x07\x0b\x0c\x1f\0c", 11), "",
         "abc"},
        {"bytes 128 and up are ignored",
         "a\x80\xff\xfe"
         "b",
         "", "ab"},
    };
}

// The keys a terminal sends as escape sequences, typed between "ab" and "c".
std::vector<EditingCase> escape_cases() {
    const std::string full = repeated('a', 255);
    // A trailing c shows where a sequence ended: stopping too early would leave its last bytes in
    // the line, and stopping too late would swallow the c. Delete is recognised by a first
    // parameter of exactly 3 before the ~, so 3;2 deletes, while 33, an empty first parameter and
    // 3$ do not. A byte that cannot belong to a sequence drops it and then acts as usual: in "ab",
    // ESC, "[2", 0x7f, "c", the delete removes the b and the line becomes "ac".
    return {
        {"arrow keys", "ab\x1b[D\x1b[C\x1b[A\x1b[Bc", "", "abc"},
        {"left, right, up, F5 and Home", "ab\x1b[D\x1b[D\x1b[A\x1b[15~\x1b[1~c", "", "abc"},
        {"Home and End in their two forms", "ab\x1b[H\x1b[F\x1b[1~\x1b[4~c", "", "abc"},
        {"Page Up, Insert, F12", "ab\x1b[5~\x1b[2~\x1b[24~c", "", "abc"},
        {"a modified key with two parameters", "ab\x1b[1;5Cc", "", "abc"},
        {"many parameters", "ab\x1b[1;2;3;4;5;6;7;8;9;10mc", "", "abc"},
        {"a private parameter and an intermediate byte", "ab\x1b[?25 qc", "", "abc"},
        {"SS3: F1 and Home", "ab\x1bOP\x1bOHc", "", "abc"},
        {"the Linux console's F1", "ab\x1b[[Ac", "", "abc"},
        {"Delete removes the last character", "ab\x1b[3~c", "", "ac"},
        {"Shift+Delete and Ctrl+Delete too", "abcd\x1b[3;2~\x1b[3;5~", "", "ab"},
        {"Delete on an empty line", "\x1b[3~\x1b[3~ab", "", "ab"},
        {"Delete on a full line makes room for one", full + "\x1b[3~xy", "",
         repeated('a', 254) + "x"},
        {"other keys ending in ~ delete nothing", "ab\x1b[33~\x1b[13~\x1b[;3~\x1b[3$~c", "", "abc"},
        {"ESC then a letter drops the ESC only", "ab\x1bxc", "", "abxc"},
        {"ESC ESC starts the sequence at the second", "ab\x1b\x1b[Dc", "", "abc"},
        {"ESC then Enter ends the line", "ab\x1b\rc", "Command entered: ab\n", "c"},
        {"ESC then Backspace deletes",
         "ab\x1b\x7f"
         "c",
         "", "ac"},
        {"Enter inside a sequence ends the line", "ab\x1b[1\nc", "Command entered: ab\n", "c"},
        {"Enter after ESC O ends the line", "ab\x1bO\rc", "Command entered: ab\n", "c"},
        {"ESC inside a sequence starts a new one", "ab\x1b[1\x1b[Dc", "", "abc"},
        {"a control byte inside a sequence is ignored as usual", "ab\x1b[\tc", "", "abc"},
        {"UTF-8 inside a sequence is ignored as usual",
         "ab\x1b[\xc3\xa9"
         "c",
         "", "abc"},
        {"Backspace inside a sequence deletes",
         "ab\x1b[2\x7f"
         "c",
         "", "ac"},
    };
}

void expect_typed(const EditingCase& test) {
    PrintedLines printed;
    // One line object takes the whole input, since a half-read escape sequence has to be
    // remembered from one apply to the next.
    emulator::CommandLine line(printed.file());
    for (const char c : test.input) {
        // Plain char may be signed; the cast hands over bytes from 128 up as 128 to 255 instead of
        // as negative numbers.
        line.apply(static_cast<unsigned char>(c));
        expect_invariants(line);
    }
    EXPECT_EQ(printed.text(), test.printed);
    EXPECT_EQ(line.text(), test.line);
    // The length is compared on its own because comparing the text stops at the first NUL and
    // would miss a length that disagrees with it.
    EXPECT_EQ(line.length(), static_cast<int>(test.line.size()));
}

TEST(CommandLine, EditingRules) {
    for (const EditingCase& test : editing_cases()) {
        SCOPED_TRACE(test.name);
        expect_typed(test);
    }
}

TEST(CommandLine, TerminalEscapeSequences) {
    for (const EditingCase& test : escape_cases()) {
        SCOPED_TRACE(test.name);
        expect_typed(test);
    }
}

// Every byte value, alone on an empty line and appended to a full one: only 32 to 126 enter
// the line, only 10 and 13 print, and nothing else changes it.
TEST(CommandLine, EveryByteValue) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const unsigned char byte = static_cast<unsigned char>(value);
        const bool printable = value >= 32 && value <= 126;
        const bool line_end = value == 10 || value == 13;
        const bool deletes = value == 8 || value == 127;

        PrintedLines printed;
        emulator::CommandLine line(printed.file());
        // The x gives a delete something to remove; on an empty line a delete and an ignored byte
        // would look the same.
        line.apply('x');
        // The return value of apply is true for a byte that ends a line and false for the rest.
        EXPECT_EQ(line.apply(byte), line_end);
        expect_invariants(line);
        const std::string expected = line_end    ? ""
                                     : deletes   ? ""
                                     : printable ? std::string("x") + static_cast<char>(byte)
                                                 : "x";
        EXPECT_EQ(line.text(), expected);
        EXPECT_EQ(printed.text(), line_end ? "Command entered: x\n" : "");

        // This line has no file to print to, yet bytes 10 and 13 are applied to it as well, so
        // ending a line must work with a null file.
        emulator::CommandLine full(nullptr);
        for (int i = 0; i < 255; ++i) {
            full.apply('f');
        }
        full.apply(byte);
        expect_invariants(full);
        // A full line goes to 0 on a line end and to 254 on a delete. A printable byte finds no
        // room, so the length stays at 255 just as it does for an ignored byte.
        EXPECT_EQ(full.length(), line_end ? 0 : deletes ? 254 : 255);
    }
}

// A long burst of every byte value in turn, many times over, never breaks the invariants, and
// prints one line per line end with only printable bytes in it.
TEST(CommandLine, LongBurstOfEveryValue) {
    PrintedLines printed;
    emulator::CommandLine line(printed.file());
    int line_ends = 0;
    // Rounds 3, 7 and so on up to 39 keep their line ends: 10 rounds with two each give the 20
    // expected below. The three rounds between them bring 3 * 95 = 285 printable bytes against
    // only a few deletes, which is more than a line holds.
    for (int round = 0; round < 40; ++round) {
        for (int value = 0; value < 256; ++value) {
            // Skip the line ends in most rounds, so that the line also fills up.
            if ((value == 10 || value == 13) && round % 4 != 3) {
                continue;
            }
            line_ends += line.apply(static_cast<unsigned char>(value)) ? 1 : 0;
            expect_invariants(line);
        }
    }
    EXPECT_EQ(line_ends, 20);
    const std::string text = printed.text();
    std::size_t printed_lines = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // This has to stop the test: npos + 1 wraps to 0, so going on would start again at the
        // beginning of the text and never finish.
        ASSERT_NE(end, std::string::npos);
        const std::string one = text.substr(start, end - start);
        ASSERT_EQ(one.rfind("Command entered: ", 0), 0u) << one;
        // The prefix is 17 characters long. The check above has already proved it is there, so the
        // unsigned subtraction cannot wrap.
        EXPECT_LE(one.size() - 17, 255u);
        for (const char c : one) {
            EXPECT_TRUE(c >= 32 && c <= 126);
        }
        ++printed_lines;
        start = end + 1;
    }
    EXPECT_EQ(printed_lines, 20u);
}

// The console poll over a pipe: what is waiting, up to 4096 bytes a pass, and the end noticed.
class ConsolePoll : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
    void TearDown() override {
        // A test may have closed the writing end already; close_writer then does nothing, so the
        // descriptor is not closed twice.
        close_writer();
        close(ends_[0]);
    }
    void write_bytes(const std::string& bytes) {
        // Writing and reading happen in the same thread, so what is written at one time has to fit
        // in the pipe's buffer, or this call would block with nobody reading.
        ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void close_writer() {
        if (ends_[1] >= 0) {
            close(ends_[1]);
            // The -1 marks the end as closed. A reader sees end of input only when no writing end
            // is open, so tests of the end call this before they poll.
            ends_[1] = -1;
        }
    }
    int reader() const { return ends_[0]; }

    int ends_[2] = {-1, -1};
};

template <typename Action>
double elapsed_ms(Action action) {
    // The steady clock does not jump when the system time is set, so the difference is real
    // elapsed time.
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

TEST_F(ConsolePoll, HandlesEveryByteWaitingInOnePass) {
    PrintedLines printed;
    emulator::CommandLine line(printed.file());
    emulator::ConsoleInput console(reader());
    write_bytes("ab\x1b[A\ncd");
    // The count is of bytes read, not of characters kept: two letters, three bytes of the arrow
    // key, the newline and two more letters make 8.
    EXPECT_EQ(console.poll(line, 0), 8u);
    EXPECT_EQ(line.text(), std::string("cd"));
    // The entered text stays readable after the line itself has been emptied and has begun to fill
    // again.
    EXPECT_EQ(line.entered(), std::string("ab"));
    EXPECT_EQ(printed.text(), "Command entered: ab\n");
    // The writing end is still open, so an empty pipe means nothing yet, not the end.
    EXPECT_FALSE(console.ended());
}

// Whether a split after byte split cuts through an escape sequence (none of the cases has one
// longer than 16 bytes that another case does not cover).
bool cuts_a_sequence(const std::string& input, std::size_t split) {
    // Without the test, split - 16 would wrap to a huge number for a split below 16.
    const std::size_t from = split > 16 ? split - 16 : 0;
    // A search that finds nothing gives npos, the largest value, which is never below split. In
    // "ab", ESC, "[Dc" the ESC is at index 2, so a split at 2 is skipped and one at 3 is used.
    // Splits just after a sequence also pass, which only adds cases.
    return input.find('\x1b', from) < split;
}

// Every escape case split into two reads at every position inside a sequence, with a pass that
// finds nothing waiting in between: the sequence is still recognised whole.
TEST_F(ConsolePoll, EscapeSequencesSplitAcrossReads) {
    for (const EditingCase& test : escape_cases()) {
        // Running from 1 to one less than the size leaves at least one byte on each side of the
        // split.
        for (std::size_t split = 1; split < test.input.size(); ++split) {
            if (!cuts_a_sequence(test.input, split)) {
                continue;
            }
            SCOPED_TRACE(std::string(test.name) + ", split after byte " + std::to_string(split));
            PrintedLines printed;
            emulator::CommandLine line(printed.file());
            // The console and the line are new for each split but the pipe is shared, so each
            // round has to read all it wrote or the next one would start with leftovers.
            emulator::ConsoleInput console(reader());
            write_bytes(test.input.substr(0, split));
            // The first part is taken in full even when it ends inside a sequence: the unfinished
            // part is remembered, not left in the pipe.
            EXPECT_EQ(console.poll(line, 0), split);
            EXPECT_EQ(console.poll(line, 0), 0u);  // nothing waiting
            write_bytes(test.input.substr(split));
            EXPECT_EQ(console.poll(line, 0), test.input.size() - split);
            EXPECT_EQ(printed.text(), test.printed);
            EXPECT_EQ(line.text(), test.line);
        }
    }
}

// A burst larger than a pass is taken 4096 bytes at a time, in order.
TEST_F(ConsolePoll, ABigBurstTakesSeveralPassesOfAtMost4096Bytes) {
    PrintedLines printed;
    emulator::CommandLine line(printed.file());
    emulator::ConsoleInput console(reader());
    std::string burst;
    for (int i = 0; i < 1000; ++i) {
        burst += "line " + std::to_string(i) + "\n";
    }
    write_bytes(burst);
    // Bytes already in the pipe stay readable after the writer closes, so the end is seen only
    // once they are used up.
    close_writer();
    std::size_t total = 0;
    int passes = 0;
    // The limit on passes turns an end that is never noticed into a failed test instead of an
    // endless loop.
    while (!console.ended() && passes < 100) {
        const std::size_t count = console.poll(line, 0);
        EXPECT_LE(count, emulator::ConsoleInput::bytes_per_pass);
        total += count;
        ++passes;
    }
    EXPECT_EQ(total, burst.size());
    // The burst is 8890 bytes, so the division rounds up to 3 passes of 4096, 4096 and 698 bytes;
    // one more pass finds the end.
    EXPECT_EQ(passes, static_cast<int>((burst.size() + 4095) / 4096) + 1);
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        expected += "Command entered: line " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(printed.text(), expected);
}

TEST_F(ConsolePoll, WaitsTheTimeGivenWhenNothingComes) {
    emulator::CommandLine line(nullptr);
    emulator::ConsoleInput console(reader());
    const double waited = elapsed_ms([&] { console.poll(line, 10000); });
    // The bounds fit a wait given in microseconds: 10000 is 10 ms. The lower one leaves a little
    // for rounding, the upper one a lot for a busy machine.
    EXPECT_GE(waited, 9.0);
    EXPECT_LT(waited, 1000.0);
    EXPECT_FALSE(console.ended());
}

// End of input mid-line: the line keeps what came, nothing is printed for it, and later passes
// return at once without reading (the loop paces itself).
TEST_F(ConsolePoll, EndOfInputMidLineKeepsTheLine) {
    PrintedLines printed;
    emulator::CommandLine line(printed.file());
    emulator::ConsoleInput console(reader());
    write_bytes("one\ntw");
    close_writer();
    EXPECT_EQ(console.poll(line, 10000), 6u);
    // The pass that takes the last bytes does not yet know that they are the last; only the next
    // one, which reads nothing, reports the end.
    EXPECT_FALSE(console.ended());
    EXPECT_EQ(console.poll(line, 10000), 0u);
    EXPECT_TRUE(console.ended());
    EXPECT_EQ(printed.text(), "Command entered: one\n");
    EXPECT_EQ(line.text(), std::string("tw"));
    // The limit is below the 10 ms asked for, so a pass that still waited after the end would fail
    // here.
    EXPECT_LT(elapsed_ms([&] { console.poll(line, 10000); }), 5.0);
}

// A descriptor that fails (here: closed) is treated like ended input.
TEST_F(ConsolePoll, AFailingDescriptorCountsAsEndedInput) {
    emulator::CommandLine line(nullptr);
    // A duplicate is closed in place of the fixture's own descriptor, which TearDown still has to
    // close.
    const int lost = dup(reader());
    ASSERT_GE(lost, 0);
    close(lost);
    emulator::ConsoleInput console(lost);
    EXPECT_EQ(console.poll(line, 10000), 0u);
    EXPECT_TRUE(console.ended());
}

// A file of lines is handled like typed input.
TEST(ConsoleFile, ReadsAFileOfLines) {
    // The path is an array because mkstemp writes the name it chose over the X's.
    char path[] = "/tmp/console_test_XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    const std::string content = "first\r\nsecond\nno end";
    ASSERT_EQ(write(descriptor, content.data(), content.size()),
              static_cast<ssize_t>(content.size()));
    // Writing leaves the file position at the end; without going back, the first read would report
    // the end at once.
    ASSERT_EQ(lseek(descriptor, 0, SEEK_SET), 0);

    PrintedLines printed;
    emulator::CommandLine line(printed.file());
    emulator::ConsoleInput console(descriptor);
    int passes = 0;
    while (!console.ended() && passes < 100) {
        console.poll(line, 10000);
        ++passes;
    }
    // All 20 bytes fit in the first pass, and the second finds the end.
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(printed.text(),
              "Command entered: first\nCommand entered: \nCommand entered: second\n");
    EXPECT_EQ(line.text(), std::string("no end"));
    close(descriptor);
    unlink(path);
}

}  // namespace
