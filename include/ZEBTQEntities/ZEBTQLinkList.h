// An ordered list of handles with a hash index of its referents, for the link lists of entities.
#pragma once

#include "ObjectModel/QELSharedHandle.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

// Keeps handles in order of addition; `contains` and the count of a referent are constant-time,
// whatever the length of the list. Null handles and repeated referents may be stored where a
// caller allows them; `contains` answers for non-null referents.
template <class T> class ZEBTQLinkList {
public:
    using const_iterator = typename std::vector<QELSharedHandle<T>>::const_iterator;

    int size() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    const QELSharedHandle<T>& operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
    bool inRange(int i) const { return i >= 0 && i < size(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const std::vector<QELSharedHandle<T>>& items() const { return m_items; }

    template <class U> bool contains(const QELSharedHandle<U>& handle) const {
        return handle && m_counts.count(handle.counted()) != 0;
    }
    void push_back(const QELSharedHandle<T>& handle) {
        m_items.push_back(handle);
        if (handle)
            ++m_counts[handle.counted()];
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
        m_counts.clear();
    }

private:
    void forget(const QELCountedObject* referent) {
        const auto found = m_counts.find(referent);
        if (--found->second == 0)
            m_counts.erase(found);
    }

    std::vector<QELSharedHandle<T>> m_items;
    std::unordered_map<const QELCountedObject*, int> m_counts;
};
