// Which slots of an ordered sequence still hold an entry, for sequences that leave a gap where an
// entry left instead of moving the entries after it (the link lists, the world's registries).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Room for one more element of a vector, growing it geometrically as push_back would, so that the
// push_back that follows allocates nothing.
template <class V> void ZEBTQReserveOneMore(V& vector) {
    if (vector.size() == vector.capacity())
        vector.reserve(std::max<std::size_t>(8, 2 * vector.capacity()));
}

// The owner keeps its slots and tells the rank how many there are; the rank knows which of them are
// gaps. While there are none it holds nothing, and the entry at index i is in slot i. From the first
// gap on, one bit per slot tells which slots hold an entry, and a Fenwick tree over blocks of 64
// slots counts the entries before each block: the i-th entry is found in logarithmic time, and a
// removal changes one word and a tree small enough to stay in the cache. A walk by index (i, i + 1,
// ...) goes on from the place it reached in constant time per step. The owner closes the gaps when
// it sees fit and then clears the rank.
class ZEBTQSlotRank {
public:
    std::size_t gaps() const { return m_gaps; }

    // Makes room for counting one more slot after `slots`, so that append allocates nothing.
    void reserveAppend(std::size_t slots) {
        if (m_gaps && slots / BlockSlots == m_occupied.size()) {
            ZEBTQReserveOneMore(m_occupied);
            ZEBTQReserveOneMore(m_rank);
        }
    }
    // Counts the last of `slots` slots as an entry; allocates nothing after reserveAppend.
    void append(std::size_t slots) {
        if (!m_gaps)
            return;
        const std::size_t slot = slots - 1;
        const std::size_t block = slot / BlockSlots;
        if (block == m_occupied.size()) {
            m_occupied.push_back(0);
            const std::size_t node = m_rank.size();
            const std::size_t low = node & (~node + 1);
            m_rank.push_back(prefix(node - 1) - prefix(node - low));
        }
        m_occupied[block] |= slotBit(slot);
        add(block, 1);
    }
    // Counts that slot, one of `slots`, as a gap. Only the first gap allocates (the bits and the
    // tree); when that fails, the rank is as it was.
    void remove(std::size_t slot, std::size_t slots) {
        if (!m_gaps)
            build(slots);
        m_occupied[slot / BlockSlots] &= ~slotBit(slot);
        add(slot / BlockSlots, -1);
        ++m_gaps;
        m_walkValid = false;
    }
    // No gap any more: the owner closed them, or emptied its slots.
    void clear() {
        m_occupied.clear();
        m_rank.clear();
        m_gaps = 0;
        m_walkValid = false;
    }
    void swap(ZEBTQSlotRank& other) noexcept {
        m_occupied.swap(other.m_occupied);
        m_rank.swap(other.m_rank);
        std::swap(m_gaps, other.m_gaps);
        m_walkValid = other.m_walkValid = false;
    }

    // The first slot from `slot` on that holds an entry, `slots` when none does.
    std::size_t next(std::size_t slot, std::size_t slots) const {
        if (!m_gaps)
            return std::min(slot, slots);
        const std::size_t found = nextWithin(slot, m_occupied.size());
        return found == None ? slots : found;
    }

    // The slot of the entry at that index (below the number of entries).
    std::size_t slotOf(std::size_t index) const {
        if (!m_gaps)
            return index;
        if (m_walkValid && index == m_walkIndex + 1) {
            const std::size_t found = nextWithin(m_walkSlot + 1, WalkWords);
            if (found != None) {
                m_walkIndex = index;
                m_walkSlot = found;
                return found;
            }
        }
        m_walkIndex = index;
        m_walkSlot = find(index);
        m_walkValid = true;
        return m_walkSlot;
    }

private:
    static constexpr std::size_t BlockSlots = 64;
    static constexpr std::size_t None = ~std::size_t(0);
    // How many words of bits a walk looks through for the next entry before asking the tree.
    static constexpr std::size_t WalkWords = 2;

    static std::uint64_t slotBit(std::size_t slot) { return std::uint64_t(1) << (slot % BlockSlots); }

    // Every one of `slots` slots holds an entry.
    void build(std::size_t slots) {
        const std::size_t blocks = (slots + BlockSlots - 1) / BlockSlots;
        std::vector<std::uint64_t> occupied(blocks, ~std::uint64_t(0));
        if (slots % BlockSlots)
            occupied.back() = slotBit(slots) - 1;
        std::vector<int> rank(blocks + 1, 0);
        for (std::size_t node = 1; node <= blocks; ++node) {
            rank[node] += std::popcount(occupied[node - 1]);
            const std::size_t parent = node + (node & (~node + 1));
            if (parent <= blocks)
                rank[parent] += rank[node];
        }
        m_occupied.swap(occupied);
        m_rank.swap(rank);
    }
    void add(std::size_t block, int delta) {
        for (std::size_t node = block + 1; node < m_rank.size(); node += node & (~node + 1))
            m_rank[node] += delta;
    }
    int prefix(std::size_t blocks) const {
        int sum = 0;
        for (std::size_t node = blocks; node > 0; node -= node & (~node + 1))
            sum += m_rank[node];
        return sum;
    }
    // The first slot from `slot` on that holds an entry, looking through at most `words` words of
    // bits; None when they hold none.
    std::size_t nextWithin(std::size_t slot, std::size_t words) const {
        std::size_t word = slot / BlockSlots;
        if (word >= m_occupied.size())
            return None;
        std::uint64_t bits = m_occupied[word] & (~std::uint64_t(0) << (slot % BlockSlots));
        for (std::size_t looked = 1; !bits; ++looked) {
            if (looked == words || ++word == m_occupied.size())
                return None;
            bits = m_occupied[word];
        }
        return word * BlockSlots + static_cast<std::size_t>(std::countr_zero(bits));
    }
    // The smallest slot with index + 1 entries up to it: the block from the tree, then the slot from
    // the block's bits.
    std::size_t find(std::size_t index) const {
        std::size_t block = 0;
        std::size_t remaining = index + 1;
        std::size_t step = 1;
        while (step * 2 < m_rank.size())
            step *= 2;
        for (; step; step /= 2) {
            if (block + step < m_rank.size() && static_cast<std::size_t>(m_rank[block + step]) < remaining) {
                block += step;
                remaining -= static_cast<std::size_t>(m_rank[block]);
            }
        }
        std::uint64_t bits = m_occupied[block];
        while (--remaining)
            bits &= bits - 1;
        return block * BlockSlots + static_cast<std::size_t>(std::countr_zero(bits));
    }

    std::vector<std::uint64_t> m_occupied; // a bit per slot that holds an entry, while there are gaps
    std::vector<int> m_rank;               // Fenwick tree over blocks of slots, while there are gaps
    std::size_t m_gaps = 0;
    mutable std::size_t m_walkIndex = 0;
    mutable std::size_t m_walkSlot = 0;
    mutable bool m_walkValid = false;
};
