/* The vector table and the reset handler: everything that runs before main on a bare
 * Cortex-M4. In C, because C++ may not call main. */
#include <stdint.h>

/* From the linker script. */
extern uint32_t _estack[];
extern uint32_t _sidata[];
extern uint32_t _sdata[];
extern uint32_t _edata[];
extern uint32_t _sbss[];
extern uint32_t _ebss[];
extern void (*__init_array_start[])(void);
extern void (*__init_array_end[])(void);

int main(void);
void Reset_Handler(void) __attribute__((noreturn));
void Default_Handler(void) __attribute__((noreturn));

typedef void (*Handler)(void);

/* The hardware reads the initial stack pointer from word 0 and the reset vector from word 1;
 * the other fourteen system exceptions follow. No device interrupts are used. */
struct VectorTable {
    uint32_t* initial_stack_pointer;
    Handler handlers[15];
};

__attribute__((section(".isr_vector"), used)) const struct VectorTable vector_table = {
    _estack,
    {
        Reset_Handler,   /* reset */
        Default_Handler, /* NMI */
        Default_Handler, /* hard fault */
        Default_Handler, /* memory management fault */
        Default_Handler, /* bus fault */
        Default_Handler, /* usage fault */
        0,               /* reserved */
        0,               /* reserved */
        0,               /* reserved */
        0,               /* reserved */
        Default_Handler, /* SVCall */
        Default_Handler, /* debug monitor */
        0,               /* reserved */
        Default_Handler, /* PendSV */
        Default_Handler, /* SysTick */
    },
};

void Reset_Handler(void) {
#if defined(__ARM_FP)
    /* Built for the FPU: it is off after reset, and the first floating-point instruction would
     * fault. Full access to coprocessors 10 and 11 (CPACR bits 20 to 23), then a barrier so that
     * no instruction after it runs with the old setting. */
    *(volatile uint32_t*)0xE000ED88u |= 0xFu << 20;
    __asm__ volatile("dsb\n\tisb" ::: "memory");
#endif
    const uint32_t* source = _sidata;
    for (uint32_t* target = _sdata; target < _edata;) {
        *target++ = *source++;
    }
    for (uint32_t* target = _sbss; target < _ebss;) {
        *target++ = 0;
    }
    for (void (**constructor)(void) = __init_array_start; constructor < __init_array_end;
         ++constructor) {
        (*constructor)();
    }
    main();
    for (;;) {
    }
}

void Default_Handler(void) {
    for (;;) {
    }
}
