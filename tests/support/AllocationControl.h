// Control over the global allocation functions, for tests of what code does when memory runs out
// and of how much it allocates. A program that links zebtq_allocation_control has the global
// operator new and delete replaced: every allocation goes through malloc (so the sanitizers still
// see every block), is counted, and can be made to fail once.
#pragma once

#include <cstddef>

namespace zebtq_test {

// Makes the allocation that comes after `allocations` others throw std::bad_alloc, once, for as
// long as it lives.
class FailingAllocation {
public:
    explicit FailingAllocation(long allocations);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
};

// The number of allocations and the bytes they asked for since the program started.
struct AllocationTotals {
    std::size_t count = 0;
    std::size_t bytes = 0;
};
AllocationTotals allocationTotals();

} // namespace zebtq_test
