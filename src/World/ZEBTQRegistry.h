// The entities of one kind that belong to a world.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBBaseUnknown.h"
#include "System/ZEBStatus.h"
#include "World/ZEBTQHashIndex.h"
#include "ZEBTQEntities/ZEBTQSlotRank.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// A registry keeps the entities of one kind in registration order, plainly or filed under a pair
// of host keys (either may be null; two null keys mean no keys). It only holds references: it never
// creates, orphans or links entities, and reports nothing. Most refusals answer S_FALSE.
//
// Keys are normalised to the identity object that each key object answers (GetIdentityObject(0))
// and compared by that object's address; a key object that answers no identity stands for itself.
//
// Order and statuses are those of a plain ordered list, but nothing scans: one flat hash index gives
// each entity's place in the registration order and its key pair, another finds a pair by the
// addresses of its keys, removal leaves a gap that a rank tree skips (compacted once gaps outnumber
// entities), and each pair keeps its entities in filing order, the first in place. Registration,
// removal and lookups by key or entity take constant or logarithmic time and allocate nothing per
// entity beyond amortised growth; Get by index takes constant time while the registry has no gap
// and logarithmic time otherwise. (The registration list grows geometrically, not by steps of 32,
// so that registering n entities costs O(n).)
template <class T> class ZEBTQRegistry {
public:
    struct KeyPair {
        ZEBBaseUnknown_var first;
        ZEBBaseUnknown_var second;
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
        // The entity index, then the key pairs with their lists, then the registration list, first
        // handle to last.
        m_entities.clear();
        m_pairIndex.clear();
        m_pairs.clear();
        for (auto& slot : m_slots)
            slot.detach();
    }

    // S_OK added; S_FALSE for a null handle or an entity already registered. Both forms of Add make
    // room for everything first and change the registry last: when an allocation fails, the error
    // passes out and the registry is as it was.
    HRESULT Add(QELSharedHandle<T> entity) {
        if (!entity || m_entities.find(entity.counted()))
            return S_FALSE;
        reserveAppend(entity.counted(), false);
        append(entity);
        return S_OK;
    }

    // S_OK added and filed; S_FALSE for a null handle or an entity already filed under keys. With two
    // null keys, the plain Add. An entity registered plainly before takes a second place.
    HRESULT Add(ZEBBaseUnknown_var& key1, ZEBBaseUnknown_var& key2, QELSharedHandle<T> entity) {
        if (!key1 && !key2)
            return Add(std::move(entity));
        if (!entity)
            return S_FALSE;
        const auto* known = m_entities.find(entity.counted());
        if (known && known->value.pair != NoPair)
            return S_FALSE;
        KeyPair keys = normalise(key1, key2);
        m_pairIndex.reserve(m_pairIndex.size() + 1);
        const auto* used = m_pairIndex.find(PairAddress{keys.first.get(), keys.second.get()});
        if (!used)
            ZEBTQReserveOneMore(m_pairs);
        std::optional<typename PairList::Room> room;
        if (used)
            room = m_pairs[used->value].list.makeRoom(entity);
        reserveAppend(entity.counted(), known != nullptr);
        // Nothing below allocates.
        const std::uint32_t pair = pairOf(std::move(keys));
        m_pairs[pair].list.file(entity, room);
        append(entity)->value.pair = pair;
        return S_OK;
    }

    int Count() const { return static_cast<int>(m_live); }

    // Makes room for `count` registrations in all, so that adding up to that many entities plainly
    // grows nothing (a failed allocation passes out and changes nothing that is held).
    void Reserve(std::size_t count) {
        m_entities.reserve(count);
        m_slots.reserve(count);
    }

    // S_OK and the entity at that place; S_FALSE and null out of range.
    HRESULT Get(int index, QELSharedHandle<T>& entity) const {
        if (index < 0 || index >= Count()) {
            entity = nullptr;
            return S_FALSE;
        }
        entity = m_slots[m_rank.slotOf(static_cast<std::size_t>(index))];
        return S_OK;
    }

    // S_OK and the entities filed under the pair (possibly none) when the pair was ever used;
    // S_FALSE and an empty vector otherwise.
    HRESULT Get(ZEBBaseUnknown_var& key1, ZEBBaseUnknown_var& key2, QELSharedVector<T>& entities) const {
        const PairList* list = findList(key1, key2);
        entities.clear();
        if (!list)
            return S_FALSE;
        entities.reserve(list->size());
        list->forEach([&](const QELSharedHandle<T>& entity) { entities.push_back(entity); });
        return S_OK;
    }

    // S_OK and the first entity filed under the pair; S_FALSE and null when there is none.
    HRESULT Get(ZEBBaseUnknown_var& key1, ZEBBaseUnknown_var& key2, QELSharedHandle<T>& entity) const {
        const PairList* list = findList(key1, key2);
        if (!list || !list->head) {
            entity = nullptr;
            return S_FALSE;
        }
        entity = list->head;
        return S_OK;
    }

    // S_OK and the (normalised) keys; S_FALSE and two null keys when the entity is not filed.
    HRESULT GetKeys(QELSharedHandle<T> entity, ZEBBaseUnknown_var& key1, ZEBBaseUnknown_var& key2) const {
        // No pair was ever used: nothing is filed under keys, and the entity index is not read.
        const auto* known = entity && !m_pairs.empty() ? m_entities.find(entity.counted()) : nullptr;
        if (!known || known->value.pair == NoPair) {
            key1.reset();
            key2.reset();
            return S_FALSE;
        }
        const KeyPair& keys = m_pairs[known->value.pair].keys;
        key1 = keys.first;
        key2 = keys.second;
        return S_OK;
    }

    // S_OK removed (its first place, and its keys); S_FALSE when not registered; E_FAIL when its key
    // pair no longer holds it (then it keeps its keys).
    HRESULT Remove(QELSharedHandle<T> entity) {
        if (!entity)
            return S_FALSE;
        auto* known = m_entities.find(entity.counted());
        if (!known)
            return S_FALSE;
        const bool unfiled = unfile(known);
        removeFirstPlace(known);
        return unfiled ? S_OK : E_FAIL;
    }

    // Removes every entity, in registration order. Every key pair ever used stays known, empty.
    HRESULT EmptyRegistry() {
        // Which slot unfiles which pair, read from the entity index in one pass over its table, so
        // that the walk in registration order asks no index.
        std::vector<std::uint32_t> pairAt;
        if (!m_pairs.empty()) {
            pairAt.assign(m_slots.size(), NoPair);
            m_entities.forEach([&](const typename EntityIndex::Record& known) {
                if (known.value.pair != NoPair)
                    pairAt[known.value.slot] = known.value.pair;
            });
        }
        for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
            if (!m_slots[slot])
                continue;
            const QELSharedHandle<T> removed = std::move(m_slots[slot]);
            if (!pairAt.empty() && pairAt[slot] != NoPair)
                m_pairs[pairAt[slot]].list.erase(removed.counted());
        }
        m_slots.clear();
        m_rank.clear();
        m_entities.clear();
        m_morePlaces.clear();
        m_live = 0;
        return S_OK;
    }

private:
    static constexpr std::uint32_t NoPair = ~std::uint32_t(0);

    // Where an entity stands: its first slot, the pair it is filed under, and whether it holds
    // more slots (kept aside, in order: an entity rarely holds two).
    struct Standing {
        std::size_t slot = 0;
        std::uint32_t pair = NoPair;
        bool more = false;
    };
    using EntityIndex = ZEBTQHashIndex<const QELCountedObject*, Standing, ZEBTQAddressHash>;

    // A normalised pair is found by the addresses of its keys, without asking the key objects again.
    struct PairAddress {
        const void* first = nullptr;
        const void* second = nullptr;
        bool operator==(const PairAddress& other) const {
            return first == other.first && second == other.second;
        }
    };
    struct PairHash {
        std::uint64_t operator()(const PairAddress& pair) const {
            const auto first = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pair.first));
            const auto second = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pair.second));
            return first ^ (second * 0xC2B2AE3D27D4EB4FULL + (first >> 29));
        }
    };
    using PairIndex = ZEBTQHashIndex<PairAddress, std::uint32_t, PairHash>;

    // The entities filed under one pair, in filing order. Most pairs file one entity, which the list
    // holds in place; the others follow in a list indexed by referent, so that removal never scans.
    struct PairList {
        using List = std::list<QELSharedHandle<T>>;
        struct Rest {
            List items;
            ZEBTQHashIndex<const QELCountedObject*, typename List::iterator, ZEBTQAddressHash> index;
        };
        // What filing one more entity needs, made before anything changes: the entity's node (in
        // a list of its own until it is filed), the rest when there is none yet, and a place in the
        // index. An empty list needs nothing.
        struct Room {
            List node;
            std::unique_ptr<Rest> rest;
        };
        QELSharedHandle<T> head; // the earliest filed; null only when the list is empty
        std::unique_ptr<Rest> rest;

        PairList() = default;
        PairList(PairList&&) noexcept = default;
        PairList& operator=(PairList&&) noexcept = default;
        PairList(const PairList& other) : head(other.head) {
            if (other.rest)
                for (const auto& entity : other.rest->items)
                    push_back(entity);
        }

        std::size_t size() const { return (head ? 1 : 0) + (rest ? rest->items.size() : 0); }
        template <class F> void forEach(F&& visit) const {
            if (head)
                visit(head);
            if (rest)
                for (const auto& entity : rest->items)
                    visit(entity);
        }
        void push_back(const QELSharedHandle<T>& entity) {
            std::optional<Room> room = makeRoom(entity);
            file(entity, room);
        }
        Room makeRoom(const QELSharedHandle<T>& entity) const {
            Room room;
            if (!head)
                return room;
            room.node.push_back(entity);
            if (!rest)
                room.rest = std::make_unique<Rest>();
            Rest& into = rest ? *rest : *room.rest;
            into.index.reserve(into.index.size() + 1);
            return room;
        }
        // Files the entity in the room made for it (none for an empty list); allocates nothing.
        void file(const QELSharedHandle<T>& entity, std::optional<Room>& room) noexcept {
            if (!head) {
                head = entity;
                return;
            }
            if (!rest)
                rest = std::move(room->rest);
            rest->items.splice(rest->items.end(), room->node);
            rest->index.insert(entity.counted()).first->value = std::prev(rest->items.end());
        }
        bool erase(const QELCountedObject* referent) {
            if (head && head.counted() == referent) {
                // Keep the handle alive until the list no longer names it.
                const QELSharedHandle<T> removed = std::move(head);
                if (rest && !rest->items.empty()) {
                    head = std::move(rest->items.front());
                    rest->index.erase(rest->index.find(head.counted()));
                    rest->items.pop_front();
                }
                return true;
            }
            if (!rest)
                return false;
            auto* found = rest->index.find(referent);
            if (!found)
                return false;
            const QELSharedHandle<T> removed = std::move(*found->value);
            rest->items.erase(found->value);
            rest->index.erase(found);
            return true;
        }
    };
    struct Pair {
        KeyPair keys;
        PairList list;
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
    // The address of a key once normalised, asking its object without holding the answer.
    static const void* identity(const ZEBBaseUnknown_var& key) {
        if (!key)
            return nullptr;
        ZEBBaseUnknown* id = key->GetIdentityObject(0);
        return id ? id : key.get();
    }

    const PairList* findList(const ZEBBaseUnknown_var& key1, const ZEBBaseUnknown_var& key2) const {
        const PairAddress address{identity(key1), identity(key2)};
        if (address == PairAddress{})
            return nullptr;
        const auto* found = m_pairIndex.find(address);
        return found ? &m_pairs[found->value].list : nullptr;
    }

    // The number of the pair, made known when it is new.
    std::uint32_t pairOf(KeyPair&& keys) {
        const auto [found, added] = m_pairIndex.insert(PairAddress{keys.first.get(), keys.second.get()});
        if (added) {
            found->value = static_cast<std::uint32_t>(m_pairs.size());
            m_pairs.push_back(Pair{std::move(keys), PairList()});
        }
        return found->value;
    }

    // Everything that appending the entity allocates. The last step, a second place's entry (which
    // stays empty until append fills it), is the only one that changes anything.
    void reserveAppend(const QELCountedObject* referent, bool known) {
        m_entities.reserve(m_entities.size() + 1);
        ZEBTQReserveOneMore(m_slots);
        m_rank.reserveAppend(m_slots.size());
        if (known) {
            const auto [places, added] = m_morePlaces.try_emplace(referent);
            try {
                places->second.reserve(places->second.size() + 1);
            } catch (...) {
                if (added)
                    m_morePlaces.erase(places);
                throw;
            }
        }
    }

    typename EntityIndex::Record* append(const QELSharedHandle<T>& entity) {
        auto* known = addPlace(entity.counted(), m_slots.size());
        m_slots.push_back(entity);
        m_rank.append(m_slots.size());
        ++m_live;
        return known;
    }

    typename EntityIndex::Record* addPlace(const QELCountedObject* referent, std::size_t slot) {
        const auto [known, added] = m_entities.insert(referent);
        if (added) {
            known->value.slot = slot;
        } else {
            m_morePlaces[referent].push_back(slot);
            known->value.more = true;
        }
        return known;
    }

    // Drops the entity from its pair's list; false when the list does not hold it (then the entity
    // stays filed).
    bool unfile(typename EntityIndex::Record* known) {
        if (known->value.pair == NoPair)
            return true;
        if (!m_pairs[known->value.pair].list.erase(known->key))
            return false;
        known->value.pair = NoPair;
        return true;
    }

    void removeFirstPlace(typename EntityIndex::Record* known) {
        const std::size_t slot = known->value.slot;
        m_rank.remove(slot, m_slots.size());
        if (!known->value.more) {
            m_entities.erase(known);
        } else {
            const auto more = m_morePlaces.find(known->key);
            known->value.slot = more->second.front();
            more->second.erase(more->second.begin());
            if (more->second.empty()) {
                m_morePlaces.erase(more);
                known->value.more = false;
            }
        }
        // Keep the handle alive until the indexes no longer point at it.
        const QELSharedHandle<T> removed = std::move(m_slots[slot]);
        --m_live;
        if (m_rank.gaps() > 32 && m_rank.gaps() > m_live)
            compact();
    }

    // Closes the gaps; every entity's slots are renumbered in order.
    void compact() {
        std::vector<QELSharedHandle<T>> slots;
        slots.reserve(m_live);
        for (auto& slot : m_slots)
            if (slot)
                slots.push_back(std::move(slot));
        m_slots.swap(slots);
        renumber();
        m_rank.clear();
    }
    // Sets each entity's slots from the registration list, which has no gap.
    void renumber() {
        m_morePlaces.clear();
        bool anyMore = false;
        for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
            auto* known = m_entities.find(m_slots[slot].counted());
            if (known->value.more)
                anyMore = true;
            else
                known->value.slot = slot;
        }
        if (!anyMore)
            return;
        // The entities that hold more than one slot (rare): the first slot met comes first.
        std::unordered_set<const QELCountedObject*> seen;
        for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
            auto* known = m_entities.find(m_slots[slot].counted());
            if (!known->value.more)
                continue;
            if (seen.insert(known->key).second)
                known->value.slot = slot;
            else
                m_morePlaces[known->key].push_back(slot);
        }
    }

    void copyFrom(const ZEBTQRegistry& other) {
        m_slots.reserve(other.m_live);
        for (const auto& slot : other.m_slots)
            if (slot)
                m_slots.push_back(QELSharedHandle<T>(slot, 0));
        m_live = m_slots.size();
        m_pairs.reserve(other.m_pairs.size());
        for (const Pair& pair : other.m_pairs)
            m_pairs.push_back(pair);
        m_pairIndex = other.m_pairIndex;
        m_entities = other.m_entities;
        renumber();
    }

    void swap(ZEBTQRegistry& other) noexcept {
        m_slots.swap(other.m_slots);
        m_rank.swap(other.m_rank);
        m_entities.swap(other.m_entities);
        m_morePlaces.swap(other.m_morePlaces);
        m_pairIndex.swap(other.m_pairIndex);
        m_pairs.swap(other.m_pairs);
        std::swap(m_live, other.m_live);
    }

    std::vector<QELSharedHandle<T>> m_slots; // registration order; null where an entity left
    ZEBTQSlotRank m_rank;                    // which slots are gaps
    EntityIndex m_entities;                  // every registered entity
    std::unordered_map<const QELCountedObject*, std::vector<std::size_t>> m_morePlaces;
    PairIndex m_pairIndex;     // every pair ever used, by the addresses of its keys
    std::vector<Pair> m_pairs; // in the order first used
    std::size_t m_live = 0;
};
