// The entities of one kind that belong to a world.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBBaseUnknown.h"
#include "System/ZEBStatus.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// A registry keeps the entities of one kind in registration order, plainly or filed under a pair
// of host keys (either may be null; two null keys mean no keys). It only holds references: it never
// creates, orphans or links entities, and reports nothing. Most refusals answer S_FALSE.
//
// Keys are normalised to the identity object that each key object answers (GetIdentityObject(0))
// and compared by that object's address; a key object that answers no identity stands for itself.
//
// Order and statuses are those of a plain ordered list, but nothing scans: each entity's places in
// the registration order are indexed, removal leaves a gap that a rank tree skips (compacted once
// gaps outnumber entities), and each key pair keeps its entities in an indexed list. Registration,
// removal and lookups by key or entity take constant or logarithmic time; Get by index takes
// constant time while the registry has no gap and logarithmic time otherwise. (The registration
// list grows geometrically, not by steps of 32, so that registering n entities costs O(n).)
template <class T> class ZEBTQRegistry {
public:
    struct KeyPair {
        ZEBBaseUnknown_var first;
        ZEBBaseUnknown_var second;
    };

    // Null keys first; other keys by the address of their identity object (their own address when
    // they answer none). Two pairs are the same pair when neither is less than the other.
    struct KeyLess {
        static std::uintptr_t identity(const ZEBBaseUnknown_var& key) {
            ZEBBaseUnknown* object = key.get();
            ZEBBaseUnknown* id = object->GetIdentityObject(0);
            return reinterpret_cast<std::uintptr_t>(id ? id : object);
        }
        static int compare(const ZEBBaseUnknown_var& a, const ZEBBaseUnknown_var& b) {
            if (!a || !b)
                return (a ? 1 : 0) - (b ? 1 : 0);
            const std::uintptr_t x = identity(a), y = identity(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        bool operator()(const KeyPair& a, const KeyPair& b) const {
            const int first = compare(a.first, b.first);
            return first != 0 ? first < 0 : compare(a.second, b.second) < 0;
        }
    };
    // The key index is hashed. Its pairs are normalised, so each key of a pair is its identity
    // object (or the key itself when it answers none), and a pair is found by the addresses of its
    // keys without asking the key objects again.
    struct KeyHash {
        std::size_t operator()(const KeyPair& pair) const {
            const std::size_t h = std::hash<const void*>()(pair.first.get());
            return h ^ (std::hash<const void*>()(pair.second.get()) + 0x9e3779b97f4a7c15ULL + (h << 6) +
                        (h >> 2));
        }
    };
    struct KeyEqual {
        bool operator()(const KeyPair& a, const KeyPair& b) const {
            return a.first.get() == b.first.get() && a.second.get() == b.second.get();
        }
    };

    ZEBTQRegistry() = default;
    ZEBTQRegistry(const ZEBTQRegistry& other) { copyFrom(other); }
    ZEBTQRegistry& operator=(const ZEBTQRegistry& other) {
        if (this != &other) {
            ZEBTQRegistry copy(other);
            swap(copy);
        }
        return *this;
    }
    virtual ~ZEBTQRegistry() {
        // The entity index, then the key index, then the registration list, first handle to last.
        m_entities.clear();
        m_keys.clear();
        for (auto& slot : m_slots)
            slot.detach();
    }

    // S_OK added; S_FALSE for a null handle or an entity already registered.
    HRESULT Add(QELSharedHandle<T> entity) {
        if (!entity || m_places.count(entity.counted()))
            return S_FALSE;
        append(entity);
        return S_OK;
    }

    // S_OK added and filed; S_FALSE for a null handle or an entity already filed under keys. With two
    // null keys, the plain Add. An entity registered plainly before takes a second place.
    HRESULT Add(ZEBBaseUnknown_var& key1, ZEBBaseUnknown_var& key2, QELSharedHandle<T> entity) {
        if (!key1 && !key2)
            return Add(std::move(entity));
        if (!entity || m_entities.count(entity.counted()))
            return S_FALSE;
        append(entity);
        const KeyPair pair = normalise(key1, key2);
        PairList& list = m_keys[pair];
        list.push_back(entity);
        m_entities.emplace(entity.counted(), Filing{pair, entity});
        return S_OK;
    }

    int Count() const { return static_cast<int>(m_live); }

    // S_OK and the entity at that place; S_FALSE and null out of range.
    HRESULT Get(int index, QELSharedHandle<T>& entity) const {
        if (index < 0 || index >= Count()) {
            entity = nullptr;
            return S_FALSE;
        }
        entity = m_slots[slotOf(static_cast<std::size_t>(index))];
        return S_OK;
    }

    // S_OK and the entities filed under the pair (possibly none) when the pair was ever used;
    // S_FALSE and an empty vector otherwise.
    HRESULT Get(ZEBBaseUnknown_var& key1, ZEBBaseUnknown_var& key2, QELSharedVector<T>& entities) const {
        const auto found = m_keys.find(normalise(key1, key2));
        entities.clear();
        if (found == m_keys.end())
            return S_FALSE;
        for (const auto& entity : found->second.items)
            entities.push_back(entity);
        return S_OK;
    }

    // S_OK and the first entity filed under the pair; S_FALSE and null when there is none.
    HRESULT Get(ZEBBaseUnknown_var& key1, ZEBBaseUnknown_var& key2, QELSharedHandle<T>& entity) const {
        const auto found = m_keys.find(normalise(key1, key2));
        if (found == m_keys.end() || found->second.items.empty()) {
            entity = nullptr;
            return S_FALSE;
        }
        entity = found->second.items.front();
        return S_OK;
    }

    // S_OK and the (normalised) keys; S_FALSE and two null keys when the entity is not filed.
    HRESULT GetKeys(QELSharedHandle<T> entity, ZEBBaseUnknown_var& key1, ZEBBaseUnknown_var& key2) const {
        const auto found = entity ? m_entities.find(entity.counted()) : m_entities.end();
        if (found == m_entities.end()) {
            key1.reset();
            key2.reset();
            return S_FALSE;
        }
        key1 = found->second.pair.first;
        key2 = found->second.pair.second;
        return S_OK;
    }

    // S_OK removed (its first place, and its keys); S_FALSE when not registered; E_FAIL when its key
    // pair no longer holds it (a key object whose identity changed while in use).
    HRESULT Remove(QELSharedHandle<T> entity) {
        if (!entity)
            return S_FALSE;
        const auto places = m_places.find(entity.counted());
        if (places == m_places.end())
            return S_FALSE;
        removeFirstPlace(places);
        return unfile(entity.counted()) ? S_OK : E_FAIL;
    }

    // Removes every entity, in registration order. Every key pair ever used stays known, empty.
    HRESULT EmptyRegistry() {
        for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
            if (!m_slots[slot])
                continue;
            const QELCountedObject* referent = m_slots[slot].counted();
            m_slots[slot].detach();
            unfile(referent);
        }
        m_slots.clear();
        m_rank.clear();
        m_places.clear();
        m_live = 0;
        m_gaps = 0;
        return S_OK;
    }

private:
    // The entities filed under one pair, in filing order. Most pairs file one or a few entities; a
    // pair that files many gets an index by referent, so that removal never scans.
    struct PairList {
        using List = std::list<QELSharedHandle<T>>;
        List items;
        std::unique_ptr<std::unordered_map<const QELCountedObject*, typename List::iterator>> index;
        static constexpr std::size_t IndexedFrom = 8;

        PairList() = default;
        PairList(const PairList& other) : items(other.items) { reindex(); }
        PairList& operator=(const PairList& other) {
            items = other.items;
            reindex();
            return *this;
        }
        void push_back(const QELSharedHandle<T>& entity) {
            items.push_back(entity);
            if (index)
                index->emplace(entity.counted(), std::prev(items.end()));
            else if (items.size() > IndexedFrom)
                reindex();
        }
        bool erase(const QELCountedObject* referent) {
            if (index) {
                const auto found = index->find(referent);
                if (found == index->end())
                    return false;
                items.erase(found->second);
                index->erase(found);
                return true;
            }
            for (auto it = items.begin(); it != items.end(); ++it) {
                if (it->counted() == referent) {
                    items.erase(it);
                    return true;
                }
            }
            return false;
        }
        void reindex() {
            index.reset();
            if (items.size() <= IndexedFrom)
                return;
            index = std::make_unique<std::unordered_map<const QELCountedObject*, typename List::iterator>>();
            for (auto it = items.begin(); it != items.end(); ++it)
                index->emplace(it->counted(), it);
        }
    };
    // The slots of each entity, in order; an entity rarely holds more than one.
    struct Places {
        std::size_t first;
        std::vector<std::size_t> more;
    };
    struct Filing {
        KeyPair pair;
        QELSharedHandle<T> entity;
    };

    static KeyPair normalise(const ZEBBaseUnknown_var& key1, const ZEBBaseUnknown_var& key2) {
        return KeyPair{normaliseKey(key1), normaliseKey(key2)};
    }
    static ZEBBaseUnknown_var normaliseKey(const ZEBBaseUnknown_var& key) {
        if (!key)
            return key;
        ZEBBaseUnknown* id = key->GetIdentityObject(0);
        return id ? ZEBBaseUnknown_var(id) : key;
    }

    void append(const QELSharedHandle<T>& entity) {
        addPlace(entity.counted(), m_slots.size());
        m_slots.push_back(entity);
        if (m_gaps)
            rankAppend();
        ++m_live;
    }

    // Drops the entity from its key pair and the entity index; false when the pair does not hold it
    // (then the entity index keeps it).
    bool unfile(const QELCountedObject* referent) {
        const auto filing = m_entities.find(referent);
        if (filing == m_entities.end())
            return true;
        const auto pair = m_keys.find(filing->second.pair);
        if (pair == m_keys.end() || !pair->second.erase(referent))
            return false;
        m_entities.erase(filing);
        return true;
    }

    void addPlace(const QELCountedObject* referent, std::size_t slot) {
        const auto [places, inserted] = m_places.try_emplace(referent, Places{slot, {}});
        if (!inserted)
            places->second.more.push_back(slot);
    }

    void removeFirstPlace(typename std::unordered_map<const QELCountedObject*, Places>::iterator places) {
        const std::size_t slot = places->second.first;
        if (places->second.more.empty()) {
            m_places.erase(places);
        } else {
            places->second.first = places->second.more.front();
            places->second.more.erase(places->second.more.begin());
        }
        // Keep the handle alive until the indexes no longer point at it.
        const QELSharedHandle<T> removed = std::move(m_slots[slot]);
        m_slots[slot] = nullptr;
        if (!m_gaps)
            buildRank(); // counts the slot just emptied as empty already
        else
            rankAdd(slot, -1);
        ++m_gaps;
        --m_live;
        if (m_gaps > 32 && m_gaps > m_live)
            compact();
    }

    // A Fenwick tree over the slots counts the entities before a place, so that the n-th entity is
    // found in logarithmic time while there are gaps.
    void buildRank() {
        m_rank.assign(m_slots.size() + 1, 0);
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            m_rank[i + 1] += m_slots[i] ? 1 : 0;
            const std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
            if (parent <= m_slots.size())
                m_rank[parent] += m_rank[i + 1];
        }
    }
    void rankAdd(std::size_t slot, int delta) {
        for (std::size_t i = slot + 1; i < m_rank.size(); i += i & (~i + 1))
            m_rank[i] += delta;
    }
    int rankPrefix(std::size_t count) const {
        int sum = 0;
        for (std::size_t i = count; i > 0; i -= i & (~i + 1))
            sum += m_rank[i];
        return sum;
    }
    // Extends the tree by the last slot (an entity) in logarithmic time.
    void rankAppend() {
        const std::size_t node = m_rank.size();
        const std::size_t low = node & (~node + 1);
        m_rank.push_back(1 + rankPrefix(node - 1) - rankPrefix(node - low));
    }
    std::size_t slotOf(std::size_t index) const {
        if (!m_gaps)
            return index;
        // The smallest slot with index + 1 entities up to it.
        std::size_t position = 0;
        std::size_t remaining = index + 1;
        std::size_t step = 1;
        while (step * 2 < m_rank.size())
            step *= 2;
        for (; step; step /= 2) {
            if (position + step < m_rank.size() &&
                static_cast<std::size_t>(m_rank[position + step]) < remaining) {
                position += step;
                remaining -= static_cast<std::size_t>(m_rank[position]);
            }
        }
        return position;
    }

    void compact() {
        std::vector<QELSharedHandle<T>> slots;
        slots.reserve(m_live);
        m_places.clear();
        for (auto& slot : m_slots) {
            if (!slot)
                continue;
            addPlace(slot.counted(), slots.size());
            slots.push_back(std::move(slot));
        }
        m_slots.swap(slots);
        m_rank.clear();
        m_gaps = 0;
    }

    void copyFrom(const ZEBTQRegistry& other) {
        m_slots.reserve(other.m_live);
        for (const auto& slot : other.m_slots) {
            if (!slot)
                continue;
            addPlace(slot.counted(), m_slots.size());
            m_slots.push_back(QELSharedHandle<T>(slot, 0));
        }
        m_live = m_slots.size();
        // The pair lists rebuild their indexes over their own copies.
        m_keys = other.m_keys;
        m_entities = other.m_entities;
    }

    void swap(ZEBTQRegistry& other) noexcept {
        m_slots.swap(other.m_slots);
        m_rank.swap(other.m_rank);
        m_places.swap(other.m_places);
        m_keys.swap(other.m_keys);
        m_entities.swap(other.m_entities);
        std::swap(m_live, other.m_live);
        std::swap(m_gaps, other.m_gaps);
    }

    std::vector<QELSharedHandle<T>> m_slots; // registration order; null where an entity left
    std::vector<int> m_rank;                 // Fenwick tree over the slots, while there are gaps
    std::unordered_map<const QELCountedObject*, Places> m_places;
    std::unordered_map<KeyPair, PairList, KeyHash, KeyEqual> m_keys;
    std::unordered_map<const QELCountedObject*, Filing> m_entities;
    std::size_t m_live = 0;
    std::size_t m_gaps = 0;
};
