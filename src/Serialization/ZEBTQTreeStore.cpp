/*
 * Keeps a serialization tree's data in the chunks of an arena, addressed by 32-bit references that
 * hold a chunk index above an offset in units of 8 bytes. Names and version tags are interned into
 * small ids, with 0 for the empty name and the newest version; texts are copied in without a
 * search for duplicates. Arrays sit in blocks of graded sizes, and an outgrown block goes to a
 * free list for reuse. Chunks do not move, so views into them hold until the arena is reset or
 * destroyed. A store reset therefore drops names and arena together.
 */
#include "Serialization/ZEBTQTreeStore.h"

#include "ZEBTQEntities/ZEBTQExport.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <new>
#include <stdexcept>

namespace {

// The offset part of a reference tells this many units apart. A larger chunk can serve only a
// single request, which starts at offset 0.
constexpr std::size_t LargestChunkUnits = std::size_t{1} << ZEBTQTreeArena::OffsetBits;
constexpr std::size_t MostChunks = std::size_t{1} << (32 - ZEBTQTreeArena::OffsetBits);

} // namespace

ZEBTQTreeArena::~ZEBTQTreeArena() {
    for (char* chunk : m_chunks)
        ::operator delete(chunk);
}

ZEBTQTreeRef ZEBTQTreeArena::newChunk(std::size_t units, bool current) {
    if (m_chunks.empty())
        m_chunks.push_back(nullptr); // chunk 0 is never used, so that no reference is 0
    // The index has to fit in the bits above the offset, or the shift at the end would lose its
    // top bits.
    if (m_chunks.size() >= MostChunks)
        throw std::length_error("serialization tree arena full");
    m_chunks.push_back(nullptr); // the table grows before the chunk is made, so no chunk is lost
    m_chunks.back() = static_cast<char*>(::operator new(units * 8));
#ifdef MADV_HUGEPAGE
    // The chunks of a large tree are filled in large pages of the system, a page fault for each
    // rather than for each small page.
    if (units >= LargestChunkUnits) {
        // Only whole 2 MiB pages inside the chunk are advised: the start is rounded up and the end
        // down. A chunk of 8 MiB that starts at 3 MiB gives the range from 4 to 10 MiB.
        constexpr std::uintptr_t Large = std::uintptr_t{1} << 21;
        const auto start = reinterpret_cast<std::uintptr_t>(m_chunks.back());
        const std::uintptr_t first = (start + Large - 1) & ~(Large - 1);
        const std::uintptr_t last = (start + units * 8) & ~(Large - 1);
        if (last > first)
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    const std::size_t index = m_chunks.size() - 1;
    // The current chunk is switched only once the new memory exists, so a failed allocation leaves
    // the old one usable.
    if (current) {
        m_current = index;
        m_used = 0;
        m_capacity = units;
    }
    return static_cast<ZEBTQTreeRef>(index << OffsetBits);
}

ZEBTQTreeRef ZEBTQTreeArena::allocate(std::size_t bytes) {
    // Rounded up to whole units, so 9 bytes take 2. An empty request still takes one, which keeps
    // its reference distinct from the next.
    const std::size_t units = bytes == 0 ? 1 : (bytes + 7) / 8;
    if (m_current != 0 && m_used + units <= m_capacity) {
        const auto ref = static_cast<ZEBTQTreeRef>((m_current << OffsetBits) | m_used);
        m_used += units;
        return ref;
    }
    // A request that is large against the chunks to come gets a chunk of its own, so that the rest
    // of the current chunk stays in use.
    if (units > LargestChunkUnits || (m_current != 0 && units * 4 > m_nextSize))
        return newChunk(units, false);
    // The doubling loop matters only for the first chunk, since later requests of that size have
    // left above. With m_nextSize at 32, a first request of 40 units makes a chunk of 64 and
    // leaves m_nextSize at 128.
    std::size_t size = m_nextSize;
    while (size < units)
        size *= 2;
    if (m_nextSize < LargestChunkUnits)
        m_nextSize = std::min(size * 2, LargestChunkUnits);
    const ZEBTQTreeRef ref = newChunk(size, true);
    m_used = units;
    return ref;
}

void ZEBTQTreeArena::reset() {
    // Only the first chunk is kept: the sizes start again from the one after it.
    while (m_chunks.size() > 2) {
        ::operator delete(m_chunks.back());
        m_chunks.pop_back();
    }
    m_free.clear();
    m_used = 0;
    // m_capacity describes the current chunk, so chunk 1 can be reused only if it is still that
    // one. Otherwise everything is freed and the arena starts again from nothing.
    if (m_chunks.size() == 2 && m_chunks[1] != nullptr && m_current == 1) {
        m_nextSize = 2 * m_capacity;
    } else {
        for (char* chunk : m_chunks)
            ::operator delete(chunk);
        m_chunks.clear();
        m_current = 0;
        m_capacity = 0;
        m_nextSize = 32;
    }
}

// Classes alternate between powers of two and the sizes halfway between them: 4, 6, 8, 12, 16
// units and so on, which wastes less than doubling alone.
unsigned ZEBTQTreeArena::sizeClassFor(std::size_t bytes) {
    const std::size_t units = (bytes + 7) / 8;
    if (units <= 4)
        return 0;
    // 2^(k-1) < units <= 2^k: the block of 3 * 2^(k-2) units when it is enough, else 2^k.
    const auto k = static_cast<unsigned>(std::bit_width(units - 1));
    // For 5 units k is 3 and 6 units are enough, giving class 1; 7 units need the full 8, class 2;
    // 9 units fit in 12, class 3.
    return units <= (std::size_t{3} << (k - 2)) ? 2 * (k - 3) + 1 : 2 * (k - 2);
}

ZEBTQTreeRef ZEBTQTreeArena::allocateBlock(unsigned sizeClass) {
    if (sizeClass < m_free.size() && m_free[sizeClass] != 0) {
        const ZEBTQTreeRef ref = m_free[sizeClass];
        // A free block holds the reference of the next free one in its own first bytes, and 0 ends
        // the list.
        m_free[sizeClass] = *as<ZEBTQTreeRef>(ref);
        return ref;
    }
    return allocate(blockBytes(sizeClass));
}

// The class must be the one the block was allocated with, as allocateBlock hands it out again
// unchecked. The block's first bytes are overwritten here, so its contents must have been copied
// out before.
void ZEBTQTreeArena::releaseBlock(ZEBTQTreeRef ref, unsigned sizeClass) {
    if (sizeClass >= m_free.size())
        m_free.resize(sizeClass + 1, 0);
    *as<ZEBTQTreeRef>(ref) = m_free[sizeClass];
    m_free[sizeClass] = ref;
}

ZEBTQTreeStore::ZEBTQTreeStore(const void* rootNode) : root(rootNode) {}

void ZEBTQTreeStore::reset(const void* newRoot) {
    arena.reset();
    root = newRoot;
    nodeCount = 1;
    nameOverflow.clear();
    versionOverflow.clear();
    m_names.clear();
    m_nameIndex.clear();
    m_versions.clear();
    m_versionOfName.clear();
    // These two are used as indexes without a bounds check, so they must be cleared with the
    // vectors. m_recent may keep old ids, because its readers check the range and compare the
    // name.
    m_lastVersion = 0;
    m_lastName = 0;
}

std::uint32_t ZEBTQTreeStore::hashName(std::u16string_view name) noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    std::size_t size = name.size() * sizeof(char16_t);
    // The size goes into the seed because the last partial word is padded with zeros, which alone
    // would not tell a short name from one with trailing null units.
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ size;
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 32;
    };
    for (; size >= 8; bytes += 8, size -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        mix(word);
    }
    if (size > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, size);
        mix(word);
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 29));
}

void ZEBTQTreeStore::indexName(std::uint32_t id, std::uint32_t hash) {
    // The table stays at most half full and its size a power of two, as the mask requires. With 32
    // slots, the 16th name makes it 64. Slots carry their hash in the upper half, so moving them
    // needs no names.
    if (2 * (m_names.size() + 1) > m_nameIndex.size()) {
        std::vector<std::uint64_t> larger(std::max<std::size_t>(32, 2 * m_nameIndex.size()), 0);
        const std::size_t mask = larger.size() - 1;
        for (const std::uint64_t slot : m_nameIndex) {
            if (slot == 0)
                continue;
            std::size_t k = static_cast<std::size_t>(slot >> 32) & mask;
            while (larger[k] != 0)
                k = (k + 1) & mask;
            larger[k] = slot;
        }
        m_nameIndex.swap(larger);
    }
    const std::size_t mask = m_nameIndex.size() - 1;
    std::size_t k = hash & mask;
    while (m_nameIndex[k] != 0)
        k = (k + 1) & mask;
    // Ids start at 1, so a used slot is never 0, the mark of an empty one.
    m_nameIndex[k] = (std::uint64_t{hash} << 32) | id;
}

std::uint32_t ZEBTQTreeStore::recent(std::u16string_view name) const noexcept {
    const std::uint32_t id = m_recent[recentSlot(name)];
    return id != 0 && id <= m_names.size() && ZEBTQSameName(m_names[id - 1], name) ? id : NoName;
}

std::uint32_t ZEBTQTreeStore::intern(std::u16string_view name) {
    // A host often gives the same name twice in a row (a node's name, then the name it is added
    // under), so the last one is compared first, then the recent ones.
    if (m_lastName != 0 && ZEBTQSameName(m_names[m_lastName - 1], name))
        return m_lastName;
    if (name.empty())
        return 0;
    const std::size_t slot = recentSlot(name);
    {
        const std::uint32_t id = m_recent[slot];
        if (id != 0 && id <= m_names.size() && ZEBTQSameName(m_names[id - 1], name)) {
            m_lastName = id;
            return id;
        }
    }
    const std::uint32_t known = lookUp(name);
    if (known != NoName) {
        m_lastName = known;
        m_recent[slot] = known;
        return known;
    }
    const ZEBTQTreeRef ref = arena.allocate(name.size() * sizeof(char16_t));
    auto* units = arena.as<char16_t>(ref);
    if (!name.empty())
        std::memcpy(units, name.data(), name.size() * sizeof(char16_t));
    // The view kept in m_names points at the arena's copy, not at the caller's text, which may go
    // away.
    const std::u16string_view kept(units, name.size());
    m_names.push_back(kept);
    const auto id = static_cast<std::uint32_t>(m_names.size());
    try {
        // Up to ScannedNames names there is no index. The first name beyond that indexes all of
        // them at once.
        if (!m_nameIndex.empty()) {
            indexName(id, hashName(kept));
        } else if (m_names.size() > ScannedNames) {
            for (std::size_t i = 0; i < m_names.size(); ++i)
                indexName(static_cast<std::uint32_t>(i + 1), hashName(m_names[i]));
        }
    } catch (...) {
        // lookUp takes an index that is not empty as complete, so a half-built one must go. Names
        // are then scanned until the next new name rebuilds it.
        m_nameIndex.clear();
        m_names.pop_back();
        throw;
    }
    m_lastName = id;
    m_recent[slot] = id;
    return id;
}

std::uint32_t ZEBTQTreeStore::find(std::u16string_view name) const {
    if (name.empty())
        return 0;
    if (const std::uint32_t id = recent(name); id != NoName)
        return id;
    return lookUp(name);
}

std::uint32_t ZEBTQTreeStore::lookUp(std::u16string_view name) const {
    if (m_nameIndex.empty()) {
        // A store with few names (a node built on its own) looks through them.
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (ZEBTQSameName(m_names[i], name))
                return static_cast<std::uint32_t>(i + 1);
        return NoName;
    }
    const std::uint32_t hash = hashName(name);
    const std::size_t mask = m_nameIndex.size() - 1;
    // The probe ends because at least half of the slots are empty. The stored hash is compared
    // first, so few names need to be read.
    for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
        const std::uint64_t slot = m_nameIndex[k];
        if (slot == 0)
            return NoName;
        const auto id = static_cast<std::uint32_t>(slot);
        if (static_cast<std::uint32_t>(slot >> 32) == hash && ZEBTQSameName(m_names[id - 1], name))
            return id;
    }
}

std::uint32_t ZEBTQTreeStore::internVersion(std::u16string_view tag) {
    if (tag == std::u16string_view(ZEBTQNewestVersion))
        return 0;
    if (m_lastVersion != 0 && ZEBTQSameName(name(m_versions[m_lastVersion - 1]), tag))
        return m_lastVersion;
    const std::uint32_t nameId = intern(tag);
    if (m_versionOfName.size() <= nameId)
        m_versionOfName.resize(nameCount(), 0);
    // A tag has a name id and a version id. If the first tag is name 7, m_versions holds 7,
    // m_versionOfName[7] becomes 1, and version (1) leads back to name 7.
    std::uint32_t& id = m_versionOfName[nameId];
    if (id == 0) {
        m_versions.push_back(nameId);
        id = static_cast<std::uint32_t>(m_versions.size());
    }
    m_lastVersion = id;
    return id;
}

std::u16string_view ZEBTQTreeStore::version(std::uint32_t id) const {
    if (id == 0)
        return ZEBTQNewestVersion;
    return name(m_versions[id - 1]);
}

ZEBTQTreeRef ZEBTQTreeStore::storeText(std::u16string_view text) {
    if (text.size() > 0xFFFFFFFFu)
        throw std::length_error("text too long for a serialization tree");
    // The length is stored in front of the units, so the reference alone is enough to read the
    // text. Five units take 4 + 10 bytes, which is 2 arena units.
    const ZEBTQTreeRef ref = arena.allocate(sizeof(std::uint32_t) + text.size() * sizeof(char16_t));
    auto* length = arena.as<std::uint32_t>(ref);
    *length = static_cast<std::uint32_t>(text.size());
    if (!text.empty())
        std::memcpy(length + 1, text.data(), text.size() * sizeof(char16_t));
    return ref;
}

ZEBTQTreeRef ZEBTQTreeNewArray(ZEBTQTreeArena& arena, std::size_t capacity, std::size_t recordBytes) {
    // The block is rounded up to its class, so the array may hold more records than were asked
    // for.
    const unsigned sizeClass =
        ZEBTQTreeArena::sizeClassFor(sizeof(ZEBTQTreeArrayHeader) + capacity * recordBytes);
    const ZEBTQTreeRef ref = arena.allocateBlock(sizeClass);
    auto* header = ZEBTQTreeArray(arena, ref);
    header->count = 0;
    header->sizeClass = static_cast<std::uint8_t>(sizeClass);
    header->flags = 0;
    header->unused = 0;
    return ref;
}

// Returns room for one record, already counted but not filled in. Growth moves the array and
// updates only the caller's ref, so other copies of the reference and pointers to records no
// longer hold after it.
void* ZEBTQTreeAppend(ZEBTQTreeArena& arena, ZEBTQTreeRef& ref, std::size_t recordBytes) {
    if (ref == 0)
        ref = ZEBTQTreeNewArray(arena, 1, recordBytes);
    auto* header = ZEBTQTreeArray(arena, ref);
    if (header->count == header->capacity(recordBytes)) {
        if (header->count >= 0x7FFFFFFFu)
            throw std::length_error("serialization tree array full");
        // One record more than the full block holds is enough to ask for, as the size classes
        // provide the spare room. The old header stays readable, since allocating does not move
        // chunks.
        const ZEBTQTreeRef larger = ZEBTQTreeNewArray(arena, std::size_t{header->count} + 1, recordBytes);
        auto* moved = ZEBTQTreeArray(arena, larger);
        std::memcpy(moved + 1, header + 1, std::size_t{header->count} * recordBytes);
        moved->count = header->count;
        moved->flags = header->flags;
        // Released only after the copy, because the free list writes over the start of the old
        // block.
        arena.releaseBlock(ref, header->sizeClass);
        ref = larger;
        header = moved;
    }
    return reinterpret_cast<char*>(header + 1) + std::size_t{header->count++} * recordBytes;
}
