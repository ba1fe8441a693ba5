// The storage that the nodes of one serialization tree share: an arena for texts and per-node
// arrays, and the tree's table of names and version tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A reference into a tree's arena: a chunk number and an offset in 8-byte units. 0 is no reference.
using ZEBTQTreeRef = std::uint32_t;

// Memory of one tree, handed out in 8-byte units and freed all at once with the tree. Chunks grow
// from 256 bytes to 4 MiB, so a tree of one node costs little and a large one a chunk per 4 MiB; a
// request that does not fit the chunk sizes gets a chunk of its own. Arrays that grow (a node's
// children, its attributes) take blocks of 4, 6, 8, 12, 16, 24, ... units (steps of 1.5 and 4/3),
// and a block given back is kept for the next array of its size.
class ZEBTQTreeArena {
public:
    static constexpr unsigned OffsetBits = 19; // 2^19 units of 8 bytes: 4 MiB
    static constexpr std::uint32_t OffsetMask = (1u << OffsetBits) - 1;

    ZEBTQTreeArena() = default;
    ZEBTQTreeArena(const ZEBTQTreeArena&) = delete;
    ZEBTQTreeArena& operator=(const ZEBTQTreeArena&) = delete;
    ~ZEBTQTreeArena();

    // Room for `bytes`, aligned to 8 and uninitialised.
    ZEBTQTreeRef allocate(std::size_t bytes);

    void* at(ZEBTQTreeRef ref) const {
        return m_chunks[ref >> OffsetBits] + (static_cast<std::size_t>(ref & OffsetMask) << 3);
    }
    template <class T> T* as(ZEBTQTreeRef ref) const { return static_cast<T*>(at(ref)); }

    // A block of blockBytes(sizeClass), recycled through a free list per size.
    ZEBTQTreeRef allocateBlock(unsigned sizeClass);
    void releaseBlock(ZEBTQTreeRef ref, unsigned sizeClass);
    // Whether the arena holds no more than its first chunk.
    bool small() const { return m_chunks.size() <= 2; }
    // Forgets everything handed out; the first chunk stays for what comes next.
    void reset();

    // The smallest size class whose block holds `bytes`, and the bytes of a class's block.
    static unsigned sizeClassFor(std::size_t bytes);
    static std::size_t blockBytes(unsigned sizeClass) {
        const std::size_t units = std::size_t{4} << (sizeClass / 2);
        return 8 * (sizeClass % 2 == 0 ? units : units + units / 2);
    }

private:
    ZEBTQTreeRef newChunk(std::size_t bytes, bool current);

    std::vector<char*> m_chunks;
    std::size_t m_current = 0;  // the chunk that small requests are cut from (0: none)
    std::size_t m_used = 0;     // units used in it
    std::size_t m_capacity = 0; // its size in units
    std::size_t m_nextSize = 32;
    std::vector<ZEBTQTreeRef> m_free; // per size class, the first free block (linked through it)
};

// Whether two names are the same: lengths first, then the code units eight bytes at a time, in
// line (names are short, and a call to compare them costs more than comparing them).
inline bool ZEBTQSameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    const char16_t* p = a.data();
    const char16_t* q = b.data();
    std::size_t n = a.size();
    for (; n >= 4; n -= 4, p += 4, q += 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, p, sizeof(x));
        std::memcpy(&y, q, sizeof(y));
        if (x != y)
            return false;
    }
    for (; n > 0; --n, ++p, ++q)
        if (*p != *q)
            return false;
    return true;
}

// The names and version tags of one tree, each kept once, and the texts of its values.
class ZEBTQTreeStore {
public:
    explicit ZEBTQTreeStore(const void* root);
    ZEBTQTreeStore(const ZEBTQTreeStore&) = delete;
    // Empties the store for a tree of one node, `root`, keeping the memory of a small store.
    void reset(const void* newRoot);
    // Whether the store holds little, so that keeping it for the next tree costs little.
    bool small() const { return nodeCount <= 1 && arena.small() && m_names.size() <= ScannedNames; }
    ZEBTQTreeStore& operator=(const ZEBTQTreeStore&) = delete;

    // The number of a name, adding it when it is new; name 0 is the empty name.
    std::uint32_t intern(std::u16string_view name);
    // The number of a name already known, or NoName.
    std::uint32_t find(std::u16string_view name) const;
    static constexpr std::uint32_t NoName = 0xFFFFFFFFu;
    std::u16string_view name(std::uint32_t id) const {
        return id == 0 ? std::u16string_view() : m_names[id - 1];
    }
    std::size_t nameCount() const { return m_names.size() + 1; }

    // Version tags are numbered apart from names, from 1; 0 is the newest tag, which every node
    // starts with.
    std::uint32_t internVersion(std::u16string_view tag);
    std::u16string_view version(std::uint32_t id) const;
    std::size_t versionCount() const { return m_versions.size() + 1; }

    // A text kept in the arena: its length, then its code units.
    ZEBTQTreeRef storeText(std::u16string_view text);
    std::u16string_view text(ZEBTQTreeRef ref) const {
        const auto* length = arena.as<std::uint32_t>(ref);
        return {reinterpret_cast<const char16_t*>(length + 1), *length};
    }

    ZEBTQTreeArena arena;
    const void* root;          // the node whose destruction frees the tree
    std::size_t nodeCount = 1; // nodes that use this store
    // The real numbers of a node's name or version where they do not fit in the node.
    std::unordered_map<const void*, std::uint32_t> nameOverflow;
    std::unordered_map<const void*, std::uint32_t> versionOverflow;

private:
    // Up to this many names are looked through; past it they are indexed.
    static constexpr std::size_t ScannedNames = 8;
    std::vector<std::u16string_view> m_names; // texts in the arena, of the names from 1 on
    // Names are short: a word-at-a-time hash is much cheaper than the library's byte hash.
    static std::uint32_t hashName(std::u16string_view name) noexcept;
    // The names interned last, by a hash of their length and first code units that is cheaper
    // still: a tree takes the same few names over and over. A slot holds a name's number, or 0;
    // a number is only taken once its text is compared, so a reset store may keep stale ones.
    static constexpr unsigned RecentBits = 6;
    static std::size_t recentSlot(std::u16string_view name) noexcept {
        std::uint64_t word = 0;
        if (name.size() >= 4)
            std::memcpy(&word, name.data(), sizeof(word));
        else
            for (std::size_t i = 0; i < name.size(); ++i)
                word |= std::uint64_t{name[i]} << (16 * i);
        const std::uint64_t tail = (std::uint64_t{name.size()} << 16) | name.back();
        return static_cast<std::size_t>(((word ^ (tail * 0x9E3779B97F4A7C15ULL)) * 0xFF51AFD7ED558CCDULL) >>
                                        (64 - RecentBits));
    }
    std::uint32_t recent(std::u16string_view name) const noexcept;
    // The number of a name that is not empty, through the names or their index (NoName: unknown).
    std::uint32_t lookUp(std::u16string_view name) const;
    std::uint32_t m_recent[std::size_t{1} << RecentBits] = {};
    // Adds name `id` to the index, which grows to stay at most half full.
    void indexName(std::uint32_t id, std::uint32_t hash);
    // The index of names past ScannedNames: open addressing, each slot the name's hash in its high
    // half and its number in the low half (0: an empty slot); a power of two slots.
    std::vector<std::uint64_t> m_nameIndex;
    std::uint32_t m_lastName = 0;               // the name most recently interned (0: none)
    std::vector<std::uint32_t> m_versions;      // name numbers of the tags 1, 2, ...
    std::vector<std::uint32_t> m_versionOfName; // tag number by name number (0: not a tag)
    std::uint32_t m_lastVersion = 0;            // the tag most recently looked up
};

// A growing array of fixed-size records in the arena: this header, then the records, as many as
// the block holds. `flags` belong to the array's owner.
struct ZEBTQTreeArrayHeader {
    std::uint32_t count;
    std::uint8_t sizeClass;
    std::uint8_t flags;
    std::uint16_t unused;

    std::uint32_t capacity(std::size_t recordBytes) const {
        return static_cast<std::uint32_t>((ZEBTQTreeArena::blockBytes(sizeClass) - sizeof(*this)) /
                                          recordBytes);
    }
};

inline ZEBTQTreeArrayHeader* ZEBTQTreeArray(const ZEBTQTreeArena& arena, ZEBTQTreeRef ref) {
    return arena.as<ZEBTQTreeArrayHeader>(ref);
}

template <class Record> Record* ZEBTQTreeRecords(ZEBTQTreeArrayHeader* header) {
    return reinterpret_cast<Record*>(header + 1);
}

// A new array of at least `capacity` records of `recordBytes` each.
ZEBTQTreeRef ZEBTQTreeNewArray(ZEBTQTreeArena& arena, std::size_t capacity, std::size_t recordBytes);

// Room for one more record at the end of the array at `ref` (made when `ref` is 0, moved to a
// block twice as large when full); the count already includes the new record.
void* ZEBTQTreeAppend(ZEBTQTreeArena& arena, ZEBTQTreeRef& ref, std::size_t recordBytes);
