// Notification agents: objects that deliver posted events to their subscribers.
#pragma once

#include "ObjectModel/QELSharedHandle.h"

#include <array>
#include <bitset>
#include <cstring>
#include <vector>

// A non-owning pointer to a constant object, handed to subscribers as the posting agent.
template <class T> class QELSharedConstPointer {
public:
    QELSharedConstPointer() = default;
    explicit QELSharedConstPointer(const T* object) : m_object(object) {}
    const T* get() const { return m_object; }
    const T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    const T* m_object = nullptr;
};

// A two-argument functor bound to an object and one of its member functions. Two functors are
// equal when they are bound to the same object and the same member.
template <class A1, class A2> class QELFunctor2 {
public:
    QELFunctor2() = default;
    template <class C> QELFunctor2(C* object, void (C::*member)(A1, A2)) : m_object(object) {
        static_assert(sizeof(member) <= sizeof(m_member), "member pointer too large");
        std::memcpy(m_member.data(), &member, sizeof(member));
        m_invoke = [](void* target, const unsigned char* bytes, A1 a1, A2 a2) {
            void (C::*m)(A1, A2);
            std::memcpy(&m, bytes, sizeof(m));
            (static_cast<C*>(target)->*m)(a1, a2);
        };
    }

    void operator()(A1 a1, A2 a2) const {
        if (m_invoke)
            m_invoke(m_object, m_member.data(), a1, a2);
    }
    explicit operator bool() const { return m_invoke != nullptr; }
    bool operator==(const QELFunctor2& other) const {
        return m_object == other.m_object && m_invoke == other.m_invoke && m_member == other.m_member;
    }

private:
    void* m_object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> m_member{};
    void (*m_invoke)(void*, const unsigned char*, A1, A2) = nullptr;
};

using QELEventMask = std::bitset<64>;

// An object that others can subscribe to. Posted events are delivered synchronously, in the order
// of subscription, to every subscriber whose mask holds one of the posted bits; delivery walks a
// snapshot of the subscribers, so a subscriber may subscribe or unsubscribe while it is called.
class ZEB_PLATFORM_API QELNotificationAgent : public QELSharedObject {
    QEL_DECLARE_PLATFORM_CLASS(QELNotificationAgent)
public:
    using Subscriber = QELFunctor2<const QELSharedConstPointer<QELNotificationAgent>&, const QELEventMask&>;

    // Adds a subscriber with its event mask at `position` (-1 or past the end: last). Throws
    // QELEAlreadyRegistered when an equal subscriber is already there.
    void addSubscriber(const Subscriber& subscriber, const QELEventMask& mask, int position = -1);
    // Removes an equal subscriber; false when there was none.
    bool removeSubscriber(const Subscriber& subscriber);
    bool hasSubscriber(const Subscriber& subscriber) const;
    int getSubscriberCount() const { return static_cast<int>(m_subscribers.size()); }

    // Posts one event (bit `event` of the mask) or a set of them.
    void postEvent(int event);
    void postEvent(const QELEventMask& events);

    // Called for every posted event before the subscribers; does nothing here.
    virtual void onNotificationTxn(const QELEventMask& events);

protected:
    QELNotificationAgent() = default;
    // A copy has no subscribers.
    QELNotificationAgent(const QELNotificationAgent& other) : QELSharedObject(other) {}
    // Drops every subscriber, then the shared object's orphaning.
    void orphanObject() override;

private:
    struct Entry {
        Subscriber subscriber;
        QELEventMask mask;
    };
    std::vector<Entry> m_subscribers;
};
