// Refuses builds whose floating-point settings would change the renderer's pixels. The triangle
// fills carry their span ends from row to row in float and the arcs compare angles in double, so
// the pixels are the same bytes on every target whose float and double are IEEE single and double
// precision, rounded to nearest, with every operation rounded to its type. Fast-math and float
// evaluation in a wider type break that silently; these checks make it a compile error instead.
// Every source of the renderer that computes in floating point includes this header.
#ifndef RENDERER_DETAIL_EXACT_ARITHMETIC_H
#define RENDERER_DETAIL_EXACT_ARITHMETIC_H

#include <cfloat>

#if defined(__FAST_MATH__)
#error \
    "LowLevelRenderer: compiled with -ffast-math (or -Ofast), which lets the compiler reorder and approximate floating-point arithmetic, and that changes which pixels triangles and arcs light. Compile the renderer's sources with -fno-fast-math -ffp-contract=off (its CMake target adds them by itself); the rest of the program may keep -ffast-math."
#endif

// Wider evaluation (x87: -m32 -mfpmath=387) is exact only when every value is rounded to float
// before it is used again, which no predefined macro tells, hence the definition that says so.
#if !defined(FLT_EVAL_METHOD) || \
    (FLT_EVAL_METHOD != 0 && !defined(LOW_LEVEL_RENDERER_ROUNDS_EVERY_STORE))
#error \
    "LowLevelRenderer: floating-point expressions are evaluated wider than their type here (FLT_EVAL_METHOD is not 0, as with x87 arithmetic, -m32 -mfpmath=387), so a span end can skip the rounding to float that the pixels depend on. Compile the renderer's sources with -msse2 -mfpmath=sse; or, with GCC, add -ffloat-store (or -fexcess-precision=standard, GCC 13 and later) and define LOW_LEVEL_RENDERER_ROUNDS_EVERY_STORE to say so. The renderer's CMake target does the latter by itself."
#endif

#endif  // RENDERER_DETAIL_EXACT_ARITHMETIC_H
