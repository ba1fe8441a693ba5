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
// pointers stay valid until the next insert or erase.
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

    // The record of the key, and true when it was added with a default value.
    std::pair<Record*, bool> insert(const Key& key) {
        if ((m_size + 1) * 2 > m_records.size())
            grow();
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

    bool erase(const Key& key) {
        Record* record = find(key);
        if (record)
            erase(record);
        return record != nullptr;
    }

    std::size_t size() const { return m_size; }

    // Visits every record, in the order of the table (no order of the keys).
    template <class Visit> void forEach(Visit&& visit) const {
        for (const Record& record : m_records)
            if (!(record.key == Key{}))
                visit(record);
    }

    void clear() {
        m_records.clear();
        m_records.shrink_to_fit();
        m_size = 0;
        m_shift = 64;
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

    void grow() {
        std::vector<Record> old;
        old.swap(m_records);
        const std::size_t capacity = old.empty() ? 16 : old.size() * 2;
        m_records.resize(capacity);
        m_shift = 64;
        for (std::size_t size = capacity; size > 1; size /= 2)
            --m_shift;
        for (Record& record : old) {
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
