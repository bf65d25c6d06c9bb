// The desktop twin of firmware/qemu/semihosting_main.c: linked with -Wl,--wrap=main into a
// firmware program built for the desktop, it runs the program's main and then prints the bytes
// of the objects named on the command line, in the same hexadecimal lines as the device does.
//
// Options of its own, taken off the command line before main sees it:
//   --symbol=NAME:BYTES   print BYTES bytes of the object NAME (an exported symbol) after main
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int __real_main(int argc, char** argv);

extern "C" int __wrap_main(int argc, char** argv) {
    constexpr int largest_symbol_count = 4;
    const char* names[largest_symbol_count];
    unsigned long sizes[largest_symbol_count];
    char name_storage[largest_symbol_count][128];
    int symbol_count = 0;
    int kept = 1;
    const char prefix[] = "--symbol=";
    for (int i = 1; i < argc; ++i) {
        const char* colon = std::strchr(argv[i], ':');
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0 && colon != nullptr &&
            symbol_count < largest_symbol_count) {
            const char* name = argv[i] + sizeof prefix - 1;
            const std::size_t length = static_cast<std::size_t>(colon - name);
            if (length >= sizeof name_storage[0]) {
                std::fprintf(stderr, "print_memory_after_main: symbol name too long\n");
                return 2;
            }
            std::memcpy(name_storage[symbol_count], name, length);
            name_storage[symbol_count][length] = '\0';
            names[symbol_count] = name_storage[symbol_count];
            sizes[symbol_count] = std::strtoul(colon + 1, nullptr, 10);
            ++symbol_count;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argv[kept] = nullptr;
    const int status = __real_main(kept, argv);
    for (int i = 0; i < symbol_count; ++i) {
        const auto* bytes = static_cast<const unsigned char*>(dlsym(RTLD_DEFAULT, names[i]));
        if (bytes == nullptr) {
            std::fprintf(stderr, "print_memory_after_main: no exported symbol '%s'\n", names[i]);
            return 2;
        }
        std::printf("memory %s %lu\n", names[i], sizes[i]);
        for (unsigned long j = 0; j < sizes[i]; ++j) {
            std::printf("%02x%s", bytes[j], (j + 1) % 32 == 0 || j + 1 == sizes[i] ? "\n" : "");
        }
    }
    std::printf("exit %d\n", status);
    return status;
}
