// An ordered list of handles with a hash index of its referents, for the link lists of entities.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQSlotRank.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

// Lets go of a handle that is the last one to its referent. Destroying an entity lets go of the
// handles in its link lists, so a chain of entities that only their predecessors hold (impacted
// children, child parameters, aggregated elements, as long as a file makes them) would be destroyed
// one call level per link. A handle let go while a referent is being destroyed waits on a stack
// that the outermost call works through in a loop, in the order in which nested calls would have
// destroyed the referents; each referent is destroyed once the one that held it is gone.
ZEBTQ_API void ZEBTQReleaseLastLink(QELSharedHandle<QELCountedObject> handle) noexcept;

// Keeps handles in order of addition; `contains` and the count of a referent are constant-time,
// whatever the length of the list. Null handles and repeated referents may be stored where a
// caller allows them; `contains` answers for non-null referents.
//
// Most link lists are empty or short, and an entity holds several, so a short list is a plain
// vector, searched in place and shifted when an entry leaves. An empty list costs a vector and a
// pointer. Once the list grows past a few entries it gets an index, kept from then on: the first
// slot and the number of entries of each referent, and a rank of the slots (ZEBTQSlotRank). An
// entry that leaves then leaves a gap in its slot, nothing is searched or moved, and the gaps are
// closed once they outnumber the entries. The entry at an index is found in constant time while
// there is no gap and in logarithmic time otherwise (constant per step of a walk by index).
template <class T> class ZEBTQLinkList {
public:
    // Visits the entries in order, skipping the gaps.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QELSharedHandle<T>;
        using difference_type = std::ptrdiff_t;
        using pointer = const QELSharedHandle<T>*;
        using reference = const QELSharedHandle<T>&;

        const_iterator() = default;
        reference operator*() const { return m_list->m_items[m_slot]; }
        pointer operator->() const { return &m_list->m_items[m_slot]; }
        const_iterator& operator++() {
            m_slot = m_list->nextSlot(m_slot + 1);
            return *this;
        }
        const_iterator operator++(int) {
            const const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator& other) const { return m_slot == other.m_slot; }

    private:
        friend class ZEBTQLinkList;
        const_iterator(const ZEBTQLinkList* list, std::size_t slot) : m_list(list), m_slot(slot) {}
        const ZEBTQLinkList* m_list = nullptr;
        std::size_t m_slot = 0;
    };

    ZEBTQLinkList() = default;
    ZEBTQLinkList(const ZEBTQLinkList&) = delete;
    ZEBTQLinkList& operator=(const ZEBTQLinkList&) = delete;
    ~ZEBTQLinkList() { release(m_items); }

    int size() const { return static_cast<int>(m_items.size() - (m_index ? m_index->rank.gaps() : 0)); }
    bool empty() const { return size() == 0; }
    const QELSharedHandle<T>& operator[](int i) const {
        const auto index = static_cast<std::size_t>(i);
        return m_items[m_index ? m_index->rank.slotOf(index) : index];
    }
    bool inRange(int i) const { return i >= 0 && i < size(); }
    const_iterator begin() const { return const_iterator(this, nextSlot(0)); }
    const_iterator end() const { return const_iterator(this, m_items.size()); }
    // The entries in order, as a vector of their own.
    std::vector<QELSharedHandle<T>> items() const {
        std::vector<QELSharedHandle<T>> items;
        items.reserve(static_cast<std::size_t>(size()));
        items.insert(items.end(), begin(), end());
        return items;
    }

    template <class U> bool contains(const QELSharedHandle<U>& handle) const {
        if (!handle)
            return false;
        if (m_index)
            return m_index->places.count(handle.counted()) != 0;
        return std::any_of(m_items.begin(), m_items.end(), [&](const QELSharedHandle<T>& item) {
            return item.counted() == handle.counted();
        });
    }
    bool containsNull() const {
        if (m_index)
            return m_index->nulls != 0;
        return std::any_of(m_items.begin(), m_items.end(),
                           [](const QELSharedHandle<T>& item) { return !item; });
    }
    // A failed allocation leaves the list as it was.
    void push_back(const QELSharedHandle<T>& handle) {
        if (m_index)
            m_index->rank.reserveAppend(m_items.size());
        m_items.push_back(handle);
        try {
            if (m_index)
                m_index->file(handle.counted(), m_items.size() - 1);
            else if (m_items.size() > IndexedFrom)
                index();
        } catch (...) {
            m_items.pop_back();
            throw;
        }
        if (m_index)
            m_index->rank.append(m_items.size());
    }
    // Inserts before the entry at `i`, 0 <= i <= size() (later entries move up), in linear time. A
    // failed allocation leaves the list as it was.
    void insertAt(int i, const QELSharedHandle<T>& handle) {
        if (i == size()) {
            push_back(handle);
            return;
        }
        if (!m_index) {
            const auto at = m_items.insert(m_items.begin() + i, handle);
            if (m_items.size() > IndexedFrom) {
                try {
                    index();
                } catch (...) {
                    m_items.erase(at);
                    throw;
                }
            }
            return;
        }
        // The entries without gaps, the new one in its place, indexed anew; then swapped in.
        std::vector<QELSharedHandle<T>> items = this->items();
        items.insert(items.begin() + i, handle);
        auto made = std::make_unique<Index>();
        for (std::size_t slot = 0; slot < items.size(); ++slot)
            made->file(items[slot].counted(), slot);
        m_items.swap(items);
        m_index = std::move(made);
    }
    // Erases the first entry of that referent (later entries keep their order); false when there
    // is none.
    template <class U> bool eraseFirst(const QELSharedHandle<U>& handle) {
        if (!handle)
            return false;
        if (m_index) {
            const auto place = m_index->places.find(handle.counted());
            if (place == m_index->places.end())
                return false;
            takeOut(place->second.first);
            return true;
        }
        const auto at = std::find_if(m_items.begin(), m_items.end(), [&](const QELSharedHandle<T>& item) {
            return item.counted() == handle.counted();
        });
        if (at == m_items.end())
            return false;
        eraseAt(static_cast<int>(at - m_items.begin()));
        return true;
    }
    // Erases the entry at an index in range.
    void eraseAt(int i) {
        if (m_index) {
            takeOut(m_index->rank.slotOf(static_cast<std::size_t>(i)));
            return;
        }
        // Keep the handle alive until the list no longer names it.
        const QELSharedHandle<T> removed = std::move(m_items[static_cast<std::size_t>(i)]);
        m_items.erase(m_items.begin() + i);
    }
    void clear() {
        // Take the handles out first: releasing them may reach back into this list.
        std::vector<QELSharedHandle<T>> items;
        items.swap(m_items);
        m_index.reset();
        release(items);
    }

private:
    // Lets go of the handles in order, the last handle of a referent through ZEBTQReleaseLastLink.
    static void release(std::vector<QELSharedHandle<T>>& items) noexcept {
        for (QELSharedHandle<T>& item : items) {
            if (item && item.counted()->getRefCount() == 1) {
                QELSharedHandle<QELCountedObject> last(const_cast<QELCountedObject*>(item.counted()));
                item.detach();
                ZEBTQReleaseLastLink(std::move(last));
            } else {
                item.detach();
            }
        }
    }

    static constexpr std::size_t IndexedFrom = 8;

    // Where the entries of each referent stand, and which slots are gaps.
    struct Index {
        struct Place {
            std::size_t first = 0; // the slot of its first entry
            int count = 0;         // its number of entries
        };
        std::unordered_map<const QELCountedObject*, Place> places; // every non-null referent
        // The slots after the first of each referent held more than once (rare), in order.
        std::unordered_map<const QELCountedObject*, std::vector<std::size_t>> later;
        int nulls = 0; // the number of null entries
        ZEBTQSlotRank rank;

        // Counts the entry in that slot, the last; when an allocation fails, nothing changed.
        void file(const QELCountedObject* referent, std::size_t slot) {
            if (!referent) {
                ++nulls;
                return;
            }
            const auto [place, added] = places.try_emplace(referent, Place{slot, 0});
            if (!added) {
                const auto [rest, made] = later.try_emplace(referent);
                try {
                    rest->second.push_back(slot);
                } catch (...) {
                    if (made)
                        later.erase(rest);
                    throw;
                }
            }
            ++place->second.count;
        }
        // Forgets the entry in that slot.
        void unfile(const QELCountedObject* referent, std::size_t slot) noexcept {
            if (!referent) {
                --nulls;
                return;
            }
            const auto place = places.find(referent);
            if (--place->second.count == 0) {
                places.erase(place);
                return;
            }
            const auto rest = later.find(referent);
            std::vector<std::size_t>& slots = rest->second;
            if (place->second.first == slot) {
                place->second.first = slots.front();
                slots.erase(slots.begin());
            } else {
                slots.erase(std::find(slots.begin(), slots.end(), slot));
            }
            if (slots.empty())
                later.erase(rest);
        }
        // Numbers the slots again once the gaps are closed. Every referent keeps as many entries,
        // so the vectors of later slots refill within their room.
        void renumber(const std::vector<QELSharedHandle<T>>& items) noexcept {
            for (auto& place : places)
                place.second.count = 0;
            for (auto& rest : later)
                rest.second.clear();
            for (std::size_t slot = 0; slot < items.size(); ++slot) {
                if (!items[slot])
                    continue;
                Place& place = places.find(items[slot].counted())->second;
                if (place.count++ == 0)
                    place.first = slot;
                else
                    later.find(items[slot].counted())->second.push_back(slot);
            }
        }
    };

    void index() {
        auto made = std::make_unique<Index>();
        for (std::size_t slot = 0; slot < m_items.size(); ++slot)
            made->file(m_items[slot].counted(), slot);
        m_index = std::move(made);
    }
    std::size_t nextSlot(std::size_t slot) const {
        return m_index ? m_index->rank.next(slot, m_items.size()) : slot;
    }
    // Leaves a gap where the entry in that slot was. Only the first gap allocates, before anything
    // changes.
    void takeOut(std::size_t slot) {
        m_index->rank.remove(slot, m_items.size());
        m_index->unfile(m_items[slot].counted(), slot);
        // Keep the handle alive until the list no longer names it.
        const QELSharedHandle<T> removed = std::move(m_items[slot]);
        const std::size_t gaps = m_index->rank.gaps();
        if (gaps > 32 && gaps > m_items.size() - gaps)
            closeGaps();
    }
    // Moves the entries down over the gaps, in order; allocates nothing.
    void closeGaps() noexcept {
        std::size_t to = 0;
        for (std::size_t from = nextSlot(0); from < m_items.size(); from = nextSlot(from + 1))
            m_items[to++] = std::move(m_items[from]);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(to), m_items.end());
        m_index->rank.clear();
        m_index->renumber(m_items);
    }

    std::vector<QELSharedHandle<T>> m_items; // in order; with an index, null in the gaps
    std::unique_ptr<Index> m_index;          // made once the list is longer than IndexedFrom
};

class ZEBTQEntity;
struct ZEBTQPointedEntity;

// A link that points at an entity without holding a reference to it, for links that the partner is
// never told about and that nothing undoes (a support's target): such a link keeps no loop alive.
// It reads as null once the entity is freed (or while it is being freed).
class ZEBTQEntityPointer {
public:
    // A null handle clears the link.
    void set(const QELSharedHandle<ZEBTQEntity>& entity);
    QELSharedHandle<ZEBTQEntity> get() const;
    explicit operator bool() const { return !get().isNull(); }

private:
    std::shared_ptr<ZEBTQPointedEntity> m_cell;
};
