/*
 * Keeps an ordered list of subscribers with their event masks and delivers events to them on the
 * calling thread. Both forms of postEvent end in the mask form, which calls the agent's own hook
 * and then the matching subscribers. The list has no lock, so use from several threads needs
 * guarding by the caller.
 */
#include "ObjectModel/QELNotificationAgent.h"

#include <algorithm>

QEL_DEFINE_PLATFORM_CLASS(QELNotificationAgent, QELSharedObject, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A04")

void QELNotificationAgent::addSubscriber(const Subscriber& subscriber, const QELEventMask& mask,
                                         int position) {
    if (hasSubscriber(subscriber))
        throw QELEAlreadyRegistered(QELMessage("The subscriber is already registered"));
    // With two subscribers, position 1 inserts between them, while -1, 2 or 5 appends.
    const auto at = position < 0 || static_cast<std::size_t>(position) >= m_subscribers.size()
                        ? m_subscribers.end()
                        : m_subscribers.begin() + position;
    m_subscribers.insert(at, Entry{subscriber, mask});
}

bool QELNotificationAgent::removeSubscriber(const Subscriber& subscriber) {
    const auto found = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                                    [&](const Entry& e) { return e.subscriber == subscriber; });
    if (found == m_subscribers.end())
        return false;
    m_subscribers.erase(found);
    return true;
}

bool QELNotificationAgent::hasSubscriber(const Subscriber& subscriber) const {
    return std::any_of(m_subscribers.begin(), m_subscribers.end(),
                       [&](const Entry& e) { return e.subscriber == subscriber; });
}

void QELNotificationAgent::postEvent(int event) {
    // An index outside 0 to 63 is ignored here, because bitset::set would throw std::out_of_range
    // for it.
    if (event < 0 || event >= 64)
        return;
    QELEventMask events;
    events.set(static_cast<std::size_t>(event));
    postEvent(events);
}

void QELNotificationAgent::postEvent(const QELEventMask& events) {
    // The hook runs before the snapshot is taken, so a subscriber it adds still gets this event.
    // One removed during delivery is still called if the snapshot holds it.
    onNotificationTxn(events);
    const std::vector<Entry> snapshot = m_subscribers;
    const QELSharedConstPointer<QELNotificationAgent> source(this);
    for (const Entry& entry : snapshot)
        if ((entry.mask & events).any())
            entry.subscriber(source, events);
}

void QELNotificationAgent::onNotificationTxn(const QELEventMask&) {}

void QELNotificationAgent::orphanObject() {
    m_subscribers.clear();
    QELSharedObject::orphanObject();
}
