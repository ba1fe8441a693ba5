// What one handler of the change observer recorded.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "World/ZEBTQHashIndex.h"
#include "ZEBTQEntities/ZEBTQObserver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// What one handler recorded, in both views. The entities since the subscription are held by
// handle, in the order of their first event, each with the Reset period in which it was last
// recorded; those since the last Reset are a part of them, in the order of their first event
// since then, and need no reference of their own, so Reset only starts a new period. A flat
// hash index (open addressing, linear probing, at most half full) maps each referent to its
// place. Hosts tend to move their bodies in the same order step after step, so the place
// after the last recorded entity is tried before the index: such a step reads the record in
// sequence instead of probing a large table at random.
template <class T> class ZEBTQObserverRecord {
public:
    // Records the entity in each view that does not hold it yet. On an allocation failure the
    // views are left as they were.
    void Add(const QELSharedHandle<T>& entity);
    // Empties the since-reset view, in constant time.
    void Reset() noexcept;
    // Empties both views, in time proportional to what they held.
    void Clear() noexcept;
    // `when` is one of the two views.
    std::uint64_t Count(ZEBTQObserver::SinceWhen when) const noexcept;
    QELSharedHandle<T> At(ZEBTQObserver::SinceWhen when, std::size_t index) const;

private:
    // The place of the referent in m_sinceSubscription, or the size of that list when it is
    // not there.
    std::size_t Find(const QELCountedObject* referent) const noexcept;

    std::vector<QELSharedHandle<T>> m_sinceSubscription;
    std::vector<std::uint64_t> m_periods;
    std::vector<T*> m_sinceReset;
    ZEBTQHashIndex<const QELCountedObject*, std::size_t, ZEBTQAddressHash> m_index; // referent -> place
    std::uint64_t m_period = 0;
    std::size_t m_next = 0;
};

namespace zebtq_observer {

// Room for one more element, growing geometrically.
template <class Vector> void reserveOneMore(Vector& vector) {
    if (vector.size() == vector.capacity())
        vector.reserve(std::max<std::size_t>(16, 2 * vector.capacity()));
}

} // namespace zebtq_observer

template <class T> std::size_t ZEBTQObserverRecord<T>::Find(const QELCountedObject* referent) const noexcept {
    const auto* found = m_index.find(referent);
    return found ? found->value : m_sinceSubscription.size();
}

template <class T> void ZEBTQObserverRecord<T>::Add(const QELSharedHandle<T>& entity) {
    const QELCountedObject* referent = entity.counted();
    const std::size_t count = m_sinceSubscription.size();
    const std::size_t place =
        m_next < count && m_sinceSubscription[m_next].counted() == referent ? m_next : Find(referent);
    if (place < count) {
        // Recorded since the subscription; since the last Reset too, unless that was earlier.
        m_next = place + 1;
        if (m_periods[place] == m_period)
            return;
        m_sinceReset.push_back(entity.get());
        m_periods[place] = m_period;
        return;
    }
    // New to both views. Every allocation comes before the first change.
    m_index.reserve(count + 1);
    zebtq_observer::reserveOneMore(m_sinceSubscription);
    zebtq_observer::reserveOneMore(m_periods);
    zebtq_observer::reserveOneMore(m_sinceReset);
    m_sinceSubscription.push_back(entity);
    m_periods.push_back(m_period);
    m_sinceReset.push_back(entity.get());
    m_index.insert(referent).first->value = count;
    m_next = count + 1;
}

template <class T> void ZEBTQObserverRecord<T>::Reset() noexcept {
    m_sinceReset.clear();
    ++m_period;
}

template <class T> void ZEBTQObserverRecord<T>::Clear() noexcept {
    m_sinceReset.clear();
    m_periods.clear();
    m_sinceSubscription.clear();
    m_index.clear();
    m_period = 0;
    m_next = 0;
}

template <class T> std::uint64_t ZEBTQObserverRecord<T>::Count(ZEBTQObserver::SinceWhen when) const noexcept {
    return when == ZEBTQObserver::SinceReset ? m_sinceReset.size() : m_sinceSubscription.size();
}

template <class T>
QELSharedHandle<T> ZEBTQObserverRecord<T>::At(ZEBTQObserver::SinceWhen when, std::size_t index) const {
    return when == ZEBTQObserver::SinceReset ? QELSharedHandle<T>(m_sinceReset[index])
                                             : m_sinceSubscription[index];
}
