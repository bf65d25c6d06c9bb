# Cross-compiling for a Cortex-M4 with Debian's bare-metal GNU toolchain (gcc-arm-none-eabi):
#   cmake -S firmware -B build/firmware -DCMAKE_TOOLCHAIN_FILE=$PWD/firmware/arm-none-eabi.cmake
# (firmware/CMakeLists.txt picks this file by itself when none is given).
# Soft-float ABI, so the image also runs on an M4 without an FPU.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
find_program(CMAKE_SIZE arm-none-eabi-size)
find_program(CMAKE_NM arm-none-eabi-nm)
find_program(CMAKE_OBJCOPY arm-none-eabi-objcopy)

# There is no operating system to run a test program on: the compiler checks only build
# a static library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(cpu_flags "-mcpu=cortex-m4 -mthumb")
# -DFIRMWARE_FLOAT_ABI=hard builds for the M4's single-precision FPU instead.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FIRMWARE_FLOAT_ABI)
if(FIRMWARE_FLOAT_ABI STREQUAL "hard")
    string(APPEND cpu_flags " -mfloat-abi=hard -mfpu=fpv4-sp-d16")
elseif(FIRMWARE_FLOAT_ABI AND NOT FIRMWARE_FLOAT_ABI STREQUAL "soft")
    message(FATAL_ERROR "FIRMWARE_FLOAT_ABI is '${FIRMWARE_FLOAT_ABI}'; use soft or hard")
endif()
set(CMAKE_C_FLAGS_INIT "${cpu_flags} -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT
    "${cpu_flags} -fno-exceptions -fno-rtti -ffunction-sections -fdata-sections")
set(CMAKE_ASM_FLAGS_INIT "${cpu_flags}")
# newlib-nano's C and maths libraries; no C runtime start files: the image brings its own reset
# handler. No syscall stubs either, so anything that wants an operating system fails to link.
set(CMAKE_EXE_LINKER_FLAGS_INIT "${cpu_flags} -specs=nano.specs -nostartfiles -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
