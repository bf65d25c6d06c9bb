/* Runs a firmware image's main under QEMU with semihosting (linked with -Wl,--wrap=main, so
 * that the image's own reset handler calls this first): stdio reaches the host's standard
 * output, main gets the semihosting command line as argc and argv, and once main returns, the
 * memory ranges asked for on that command line are printed in hexadecimal and QEMU exits.
 *
 * Options of its own, taken off the command line before main sees it:
 *   --memory=ADDRESS:BYTES   print BYTES bytes from ADDRESS (hexadecimal) after main returns
 * Output after main: "memory ADDRESS BYTES", the bytes as hexadecimal lines of 32, then
 * "exit STATUS". */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void initialise_monitor_handles(void);
int __real_main(int argc, char** argv);
int __wrap_main(void);

enum { semihosting_get_command_line = 0x15, largest_argument_count = 32, largest_range_count = 4 };

static int semihosting_call(int operation, void* argument) {
    register int r0 __asm__("r0") = operation;
    register void* r1 __asm__("r1") = argument;
    __asm__ volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
    return r0;
}

static char command_line[1024];
static char* arguments[largest_argument_count + 1];

struct MemoryRange {
    uintptr_t address;
    unsigned long bytes;
};

static int split_command_line(void) {
    struct {
        char* buffer;
        int length;
    } block = {command_line, (int)sizeof command_line - 1};
    if (semihosting_call(semihosting_get_command_line, &block) != 0) {
        return 0;
    }
    int count = 0;
    char* cursor = command_line;
    while (*cursor != '\0' && count < largest_argument_count) {
        while (*cursor == ' ') {
            *cursor++ = '\0';
        }
        if (*cursor == '\0') {
            break;
        }
        arguments[count++] = cursor;
        while (*cursor != '\0' && *cursor != ' ') {
            ++cursor;
        }
    }
    arguments[count] = 0;
    return count;
}

static void print_range(const struct MemoryRange* range) {
    const volatile uint8_t* bytes = (const volatile uint8_t*)range->address;
    printf("memory %08lx %lu\n", (unsigned long)range->address, range->bytes);
    for (unsigned long i = 0; i < range->bytes; ++i) {
        printf("%02x%s", bytes[i], (i + 1) % 32 == 0 || i + 1 == range->bytes ? "\n" : "");
    }
}

int __wrap_main(void) {
    initialise_monitor_handles();
    int count = split_command_line();
    struct MemoryRange ranges[largest_range_count];
    int range_count = 0;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const char* prefix = "--memory=";
        if (strncmp(arguments[i], prefix, strlen(prefix)) == 0 &&
            range_count < largest_range_count) {
            char* end = 0;
            ranges[range_count].address =
                (uintptr_t)strtoul(arguments[i] + strlen(prefix), &end, 16);
            ranges[range_count].bytes = end != 0 && *end == ':' ? strtoul(end + 1, 0, 10) : 0;
            ++range_count;
        } else {
            arguments[kept++] = arguments[i];
        }
    }
    arguments[kept] = 0;
    const int status = __real_main(kept, arguments);
    for (int i = 0; i < range_count; ++i) {
        print_range(&ranges[i]);
    }
    printf("exit %d\n", status);
    fflush(stdout);
    exit(status);
}
