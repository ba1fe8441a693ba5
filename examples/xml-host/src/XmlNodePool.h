// Memory for the nodes of the host's trees: a tree holds one node per element and attribute group
// of its document, hundreds of thousands in a large model, each a small record that the heap would
// hand out one block at a time (with a header, rounded up, scattered among everything else).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZEBTQ_XML_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEBTQ_XML_POOL_POISONS 1
#endif
#endif
#ifdef ZEBTQ_XML_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace zebtq_xml::detail {

// Asks for large pages of the system for a large buffer that is about to be filled, so that filling
// it takes a page fault per large page rather than per small one. Small buffers are left alone.
inline void adviseLargePages(void* memory, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t Large = std::size_t{1} << 21;
    if (bytes < Large)
        return;
    // The whole large pages within the buffer.
    const auto first = (reinterpret_cast<std::uintptr_t>(memory) + Large - 1) & ~(Large - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(Large - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    static_cast<void>(memory);
    static_cast<void>(bytes);
#endif
}

// Slots of SlotBytes cut one after another from slabs of SlabBytes, a slab per thread at a time. A
// slot given back is not handed out again: its slab counts the slots still in use and goes back to
// the heap once the last one is given back, from whatever thread. Nodes of one tree are made one
// after another and freed together, so their slabs come and go whole; a node that outlives the rest
// of its slab keeps the slab alive.
//
// A slab is aligned to its size, so that the slab of a slot is its address with the low bits cleared.
// Under AddressSanitizer the slots not in use are poisoned, so a node used after its deletion is
// still caught.
template <std::size_t SlotBytes> class NodePool {
public:
    static void* allocate() {
        Current& current = s_current;
        if (current.slab == nullptr || current.handed == SlotsPerSlab)
            current.renew();
        char* slot = reinterpret_cast<char*>(current.slab) + HeaderBytes + current.handed * SlotBytes;
        ++current.handed;
#ifdef ZEBTQ_XML_POOL_POISONS
        ASAN_UNPOISON_MEMORY_REGION(slot, SlotBytes);
#endif
        return slot;
    }

    static void release(void* slot) noexcept {
        auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(slot) & ~(SlabBytes - 1));
#ifdef ZEBTQ_XML_POOL_POISONS
        ASAN_POISON_MEMORY_REGION(slot, SlotBytes);
#endif
        if (slab->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
            dispose(slab);
    }

private:
    // A slab is one large page of the system, asked for as such once the thread has filled a slab:
    // a large tree then takes one page fault per slab rather than one per small page.
    static constexpr std::size_t SlabBytes = std::size_t{1} << 21;
    static constexpr std::size_t HeaderBytes = 64;
    static constexpr std::size_t SlotsPerSlab = (SlabBytes - HeaderBytes) / SlotBytes;
    // Added to a slab's count while its thread still cuts slots from it, so that the count cannot
    // reach zero before then.
    static constexpr std::uint64_t Cutting = std::uint64_t{1} << 62;

    struct Slab {
        std::atomic<std::uint64_t> live; // Cutting while cut from, plus the slots in use
    };

    // The slab that this thread cuts slots from.
    struct Current {
        Slab* slab = nullptr;
        std::size_t handed = 0;
        bool large = false; // a slab was filled: the next ones are large pages
        Current() = default;
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;
        ~Current() { retire(); }

        // The slab keeps only the count of the slots handed out and not yet given back.
        void retire() noexcept {
            if (slab == nullptr)
                return;
            const std::uint64_t drop = Cutting - handed;
            if (slab->live.fetch_sub(drop, std::memory_order_acq_rel) == drop)
                dispose(slab);
            slab = nullptr;
        }

        void renew() {
            large = large || slab != nullptr;
            retire();
            void* memory = std::aligned_alloc(SlabBytes, SlabBytes);
            if (memory == nullptr)
                throw std::bad_alloc();
            if (large)
                adviseLargePages(memory, SlabBytes);
#ifdef ZEBTQ_XML_POOL_POISONS
            ASAN_POISON_MEMORY_REGION(static_cast<char*>(memory) + HeaderBytes, SlabBytes - HeaderBytes);
#endif
            slab = new (memory) Slab{{Cutting}};
            handed = 0;
        }
    };

    static void dispose(Slab* slab) noexcept {
#ifdef ZEBTQ_XML_POOL_POISONS
        ASAN_UNPOISON_MEMORY_REGION(slab, SlabBytes);
#endif
        slab->~Slab();
        std::free(slab);
    }

    static thread_local Current s_current;
};

template <std::size_t SlotBytes>
thread_local typename NodePool<SlotBytes>::Current NodePool<SlotBytes>::s_current;

// A node type's operator new and delete through the pool of its size; a type derived from it with
// another size goes to the heap.
template <class Node> void* allocateNode(std::size_t bytes) {
    constexpr std::size_t Slot = (sizeof(Node) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
    if (bytes != sizeof(Node))
        return ::operator new(bytes);
    return NodePool<Slot>::allocate();
}

template <class Node> void releaseNode(void* node, std::size_t bytes) noexcept {
    constexpr std::size_t Slot = (sizeof(Node) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
    if (bytes != sizeof(Node)) {
        ::operator delete(node);
        return;
    }
    NodePool<Slot>::release(node);
}

} // namespace zebtq_xml::detail
