// Descriptors 0 to 2 open before anything else opens one.
#ifndef EMULATOR_STANDARD_DESCRIPTORS_H
#define EMULATOR_STANDARD_DESCRIPTORS_H

namespace emulator {

// Opens each of standard input, output and error that is closed on /dev/null. A program started
// with one of them closed (`display-emulator <&-`) would otherwise hand that number to the
// next descriptor it opens, the X connection say, and then read or print into it.
void open_closed_standard_descriptors();

}  // namespace emulator

#endif  // EMULATOR_STANDARD_DESCRIPTORS_H
