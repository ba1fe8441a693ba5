/*
 * Replaces the global operator new and delete so that tests can count allocations and make one
 * fail. The new forms end in allocate(), which checks the countdown, updates the totals and calls
 * malloc; the delete forms pair with it through free. FailingAllocation sets the countdown, which
 * the whole program shares, and clears it on destruction.
 */
#include "support/AllocationControl.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the one that fails; -1 when none is to fail.
long allocationsBeforeFailure = -1;
zebtq_test::AllocationTotals totals;

void* allocate(std::size_t size) {
    // Starting from 2, two calls pass and the third throws, leaving -1, so later calls work again.
    // The failed call is not counted in the totals.
    if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0)
        throw std::bad_alloc();
    ++totals.count;
    totals.bytes += size;
    // malloc(0) may return null, which would pass for exhausted memory, so an empty request asks
    // for one byte.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

namespace zebtq_test {

FailingAllocation::FailingAllocation(long allocations) {
    allocationsBeforeFailure = allocations;
}
FailingAllocation::~FailingAllocation() {
    allocationsBeforeFailure = -1;
}

AllocationTotals allocationTotals() {
    return totals;
}

} // namespace zebtq_test

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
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
