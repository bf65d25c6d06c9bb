// The replaced global allocation operators: every form of operator new notes its request while
// counting is on and then takes the memory from malloc; every operator delete gives it back.
#include "tests/allocation/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// The sizes go into a fixed array because note() runs inside operator new: a container that grew
// would call back into the operator it is recording.
constexpr std::size_t recorded_limit = 64;

bool counting = false;
std::size_t counted = 0;
std::size_t recorded_sizes[recorded_limit];

void note(std::size_t size) {
    if (!counting) {
        return;
    }
    // Past the limit the size is dropped but the count still rises, so after 70 requests count()
    // gives 70 and sizes() gives the first 64.
    if (counted < recorded_limit) {
        recorded_sizes[counted] = size;
    }
    ++counted;
}

void* allocate(std::size_t size) {
    note(size);
    // malloc(0) may return null, which the next test would take for a failure, so an empty request
    // takes one byte.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

// The size noted is the one asked for, before rounding: 20 bytes at alignment 32 are recorded as
// 20 and taken as 51 / 32 * 32 = 32.
void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    note(size);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    void* memory = std::aligned_alloc(align, rounded);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

CountedAllocations::CountedAllocations() {
    // The tally is global, so a second scope opened inside a first would wipe the first one's
    // count here and switch its counting off when it ends.
    counted = 0;
    counting = true;
}

CountedAllocations::~CountedAllocations() {
    stop();
}

// Only the flag changes, so the destructor can call this again after an explicit stop().
void CountedAllocations::stop() {
    counting = false;
}

std::size_t CountedAllocations::count() const {
    return counted;
}

std::vector<std::size_t> CountedAllocations::sizes() const {
    const std::size_t known = counted < recorded_limit ? counted : recorded_limit;
    return std::vector<std::size_t>(recorded_sizes, recorded_sizes + known);
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// This does not go through allocate(), whose bad_alloc would end the program on leaving a noexcept
// function; a failed request is noted and returns null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    note(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}

// free() takes back memory from both malloc and aligned_alloc, so the sized, aligned and nothrow
// forms below can ignore their extra arguments.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
