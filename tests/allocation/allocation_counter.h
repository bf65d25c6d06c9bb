// Counts the heap allocations made through operator new while a CountedAllocations is alive.
// The replaced operators live in allocation_counter.cpp, in this executable alone, so no other
// test runs with them.
#ifndef TESTS_ALLOCATION_ALLOCATION_COUNTER_H
#define TESTS_ALLOCATION_ALLOCATION_COUNTER_H

#include <cstddef>
#include <vector>

class CountedAllocations {
  public:
    // Starts counting from zero. Scopes do not nest.
    CountedAllocations();
    ~CountedAllocations();
    CountedAllocations(const CountedAllocations&) = delete;
    CountedAllocations& operator=(const CountedAllocations&) = delete;

    // Stops counting; what was counted stays readable.
    void stop();

    std::size_t count() const;
    // The requested size of each allocation counted, in order (the first 64 of them). Call after
    // stop(): building the list allocates.
    std::vector<std::size_t> sizes() const;
};

#endif  // TESTS_ALLOCATION_ALLOCATION_COUNTER_H
