// A flat hash index of small records, kept beside the library's ordered containers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Open addressing with linear probing in one array whose size is a power of two, at most half
// full; a removal shifts the records that follow back into place, so the index never fills up with
// tombstones and a lookup stays short after any number of removals. Each record is found with one
// probe into one array in the common case, with no node to allocate or free.
//
// Key is a small, trivially copyable value whose default value (Key{}) marks a free place and is
// never stored; Hash gives 64 bits that are mixed again here, so a plain address will do. Record
// pointers stay valid until the next insert or erase. A failed allocation (in reserve or insert)
// leaves the index as it was; an insert after reserve(size() + 1) allocates nothing.
template <class Key, class Value, class Hash> class ZEBTQHashIndex {
public:
    struct Record {
        Key key{};
        Value value{};
    };

    Record* find(const Key& key) {
        if (m_size == 0)
            return nullptr;
        for (std::size_t place = home(key);; place = next(place)) {
            Record& record = m_records[place];
            if (record.key == key)
                return &record;
            if (record.key == Key{})
                return nullptr;
        }
    }
    const Record* find(const Key& key) const { return const_cast<ZEBTQHashIndex*>(this)->find(key); }

    // Makes room for `count` records in all.
    void reserve(std::size_t count) {
        if (count * 2 <= m_records.size())
            return;
        std::size_t capacity = m_records.empty() ? 16 : m_records.size();
        while (count * 2 > capacity)
            capacity *= 2;
        rebuild(capacity);
    }

    // The record of the key, and true when it was added with a default value.
    std::pair<Record*, bool> insert(const Key& key) {
        reserve(m_size + 1);
        for (std::size_t place = home(key);; place = next(place)) {
            Record& record = m_records[place];
            if (record.key == key)
                return {&record, false};
            if (record.key == Key{}) {
                record.key = key;
                ++m_size;
                return {&record, true};
            }
        }
    }

    // Removes the record (one that find or insert gave).
    void erase(Record* record) {
        std::size_t hole = static_cast<std::size_t>(record - m_records.data());
        for (std::size_t place = next(hole); !(m_records[place].key == Key{}); place = next(place)) {
            // A record may fill the hole unless its home lies cyclically after the hole, up to
            // where it stands.
            const std::size_t wanted = home(m_records[place].key);
            const bool staysPut =
                hole <= place ? (hole < wanted && wanted <= place) : (hole < wanted || wanted <= place);
            if (!staysPut) {
                m_records[hole] = std::move(m_records[place]);
                hole = place;
            }
        }
        m_records[hole] = Record{};
        --m_size;
    }

    std::size_t size() const { return m_size; }

    // Visits every record, in the order of the table (no order of the keys).
    template <class Visit> void forEach(Visit&& visit) const {
        for (const Record& record : m_records)
            if (!(record.key == Key{}))
                visit(record);
    }

    // Empties the index. The table stays for what comes next unless it is much larger than what it
    // held, so that clearing costs about what the index held.
    void clear() noexcept {
        if (m_records.size() <= 16 * m_size + 64) {
            for (Record& record : m_records)
                record = Record{};
        } else {
            std::vector<Record>().swap(m_records);
            m_shift = 64;
        }
        m_size = 0;
    }

    void swap(ZEBTQHashIndex& other) noexcept {
        m_records.swap(other.m_records);
        std::swap(m_size, other.m_size);
        std::swap(m_shift, other.m_shift);
    }

private:
    // Fibonacci hashing: the high bits of the product spread keys that differ in any bit.
    std::size_t home(const Key& key) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(Hash()(key)) * 0x9E3779B97F4A7C15ULL) >>
                                        m_shift);
    }
    std::size_t next(std::size_t place) const { return (place + 1) & (m_records.size() - 1); }

    // Moves the records into a table of `capacity` places (a power of two), built aside so that a
    // failed allocation changes nothing.
    void rebuild(std::size_t capacity) {
        std::vector<Record> larger(capacity);
        unsigned shift = 64;
        for (std::size_t size = capacity; size > 1; size /= 2)
            --shift;
        larger.swap(m_records);
        m_shift = shift;
        for (Record& record : larger) {
            if (record.key == Key{})
                continue;
            std::size_t place = home(record.key);
            while (!(m_records[place].key == Key{}))
                place = next(place);
            m_records[place] = std::move(record);
        }
    }

    std::vector<Record> m_records;
    std::size_t m_size = 0;
    unsigned m_shift = 64; // 64 - log2(capacity)
};

// The hash of an object's address, for indexes keyed by the objects they hold.
struct ZEBTQAddressHash {
    std::uint64_t operator()(const void* address) const {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    }
};
