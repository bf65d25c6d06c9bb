# Keeps a target's floating-point arithmetic exactly IEEE whatever flags the project around it
# sets, so that the renderer draws the same pixels in a program built with -ffast-math or for
# x87: its own options come after the global ones and win. renderer/detail/exact_arithmetic.h
# refuses the builds that bypass this (sources copied into a build with such flags).
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

function(keep_float_arithmetic_exact target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -fno-fast-math -ffp-contract=off)
    endif()
    # Clang warns that these override the global -ffast-math, which is their purpose; the
    # warning's name changed in Clang 16.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        check_cxx_compiler_flag(-Woverriding-option LOW_LEVEL_RENDERER_HAS_WOVERRIDING_OPTION)
        check_cxx_compiler_flag(-Woverriding-t-option LOW_LEVEL_RENDERER_HAS_WOVERRIDING_T_OPTION)
        if(LOW_LEVEL_RENDERER_HAS_WOVERRIDING_OPTION)
            target_compile_options(${target} PRIVATE -Wno-overriding-option)
        elseif(LOW_LEVEL_RENDERER_HAS_WOVERRIDING_T_OPTION)
            target_compile_options(${target} PRIVATE -Wno-overriding-t-option)
        endif()
    endif()
    # x87 evaluates float expressions in 80 bits; GCC rounds them at every store with
    # -ffloat-store, which exact_arithmetic.h is told of by the definition.
    check_cxx_source_compiles([=[
#include <cfloat>
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error evaluated wider than float
#endif
int main() { return 0; }
]=] LOW_LEVEL_RENDERER_FLOAT_EVALUATED_AS_FLOAT)
    if(NOT LOW_LEVEL_RENDERER_FLOAT_EVALUATED_AS_FLOAT AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -ffloat-store)
        target_compile_definitions(${target} PRIVATE LOW_LEVEL_RENDERER_ROUNDS_EVERY_STORE)
    endif()
endfunction()
