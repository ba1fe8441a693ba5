// An ordered list of handles with a hash index of its referents, for the link lists of entities.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <algorithm>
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
// Most link lists are empty or short, and an entity holds several, so a short list is searched in
// place and the hash index is made only once the list grows past a few entries (and kept from then
// on). An empty list costs a vector and a pointer.
template <class T> class ZEBTQLinkList {
public:
    using const_iterator = typename std::vector<QELSharedHandle<T>>::const_iterator;

    ZEBTQLinkList() = default;
    ZEBTQLinkList(const ZEBTQLinkList&) = delete;
    ZEBTQLinkList& operator=(const ZEBTQLinkList&) = delete;
    ~ZEBTQLinkList() { release(m_items); }

    int size() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    const QELSharedHandle<T>& operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
    bool inRange(int i) const { return i >= 0 && i < size(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const std::vector<QELSharedHandle<T>>& items() const { return m_items; }

    template <class U> bool contains(const QELSharedHandle<U>& handle) const {
        if (!handle)
            return false;
        if (m_counts)
            return m_counts->count(handle.counted()) != 0;
        return std::any_of(m_items.begin(), m_items.end(), [&](const QELSharedHandle<T>& item) {
            return item.counted() == handle.counted();
        });
    }
    bool containsNull() const {
        return std::any_of(m_items.begin(), m_items.end(),
                           [](const QELSharedHandle<T>& item) { return !item; });
    }
    // A failed allocation leaves the list as it was.
    void push_back(const QELSharedHandle<T>& handle) {
        m_items.push_back(handle);
        try {
            noteAdded(handle);
        } catch (...) {
            m_items.pop_back();
            throw;
        }
    }
    // Inserts before the entry at `i`, 0 <= i <= size() (later entries move up). A failed allocation
    // leaves the list as it was.
    void insertAt(int i, const QELSharedHandle<T>& handle) {
        const auto at = m_items.insert(m_items.begin() + i, handle);
        try {
            noteAdded(handle);
        } catch (...) {
            m_items.erase(at);
            throw;
        }
    }
    // Erases the first entry of that referent (later entries move down); false when there is none.
    template <class U> bool eraseFirst(const QELSharedHandle<U>& handle) {
        if (!contains(handle))
            return false;
        const auto at = std::find_if(m_items.begin(), m_items.end(), [&](const QELSharedHandle<T>& item) {
            return item.counted() == handle.counted();
        });
        forget(handle.counted());
        m_items.erase(at);
        return true;
    }
    // Erases the entry at an index in range.
    void eraseAt(int i) {
        const auto at = m_items.begin() + i;
        if (*at)
            forget(at->counted());
        m_items.erase(at);
    }
    void clear() {
        // Take the handles out first: releasing them may reach back into this list.
        std::vector<QELSharedHandle<T>> items;
        items.swap(m_items);
        m_counts.reset();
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
    using Counts = std::unordered_map<const QELCountedObject*, int>;

    // Counts an entry just added, or indexes the list once it has grown past IndexedFrom.
    void noteAdded(const QELSharedHandle<T>& handle) {
        if (m_counts) {
            if (handle)
                ++(*m_counts)[handle.counted()];
        } else if (m_items.size() > IndexedFrom) {
            index();
        }
    }
    void index() {
        auto counts = std::make_unique<Counts>();
        for (const auto& item : m_items)
            if (item)
                ++(*counts)[item.counted()];
        m_counts = std::move(counts);
    }
    void forget(const QELCountedObject* referent) {
        if (!m_counts)
            return;
        const auto found = m_counts->find(referent);
        if (--found->second == 0)
            m_counts->erase(found);
    }

    std::vector<QELSharedHandle<T>> m_items;
    std::unique_ptr<Counts> m_counts; // made once the list is longer than IndexedFrom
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
