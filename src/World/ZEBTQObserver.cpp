#include "ZEBTQEntities/ZEBTQObserver.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "World/ZEBTQObserverRecord.h"
#include "World/ZEBTQWorldKinds.h"
#include "ZEBTQEntities/ZEBTQWorld.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>

// No creation function and no copy hook: an observer is made by `create` only and never duplicated.
ZEBTQ_DEFINE_CLASS_INFO(ZEBTQObserver, QELNotificationAgent::ClassInfo_,
                        "31B3C405-0400-48f4-93CF-F4D427B54123", nullptr, nullptr)

namespace {

using Subscriber = QELNotificationAgent::Subscriber;

bool isView(ZEBTQObserver::SinceWhen when) {
    return when == ZEBTQObserver::SinceSubscription || when == ZEBTQObserver::SinceReset;
}

// Subscribes `handler` to the entity's agent and lists the entity. The agent refuses a second
// subscription of the same handler (S_FALSE). When the list cannot take the entity, the handler is
// taken off the agent again: an unlisted subscription would outlive every Unsubscribe.
template <class T>
HRESULT addSubscription(const QELSharedHandle<T>& entity, const Subscriber& handler, const QELEventMask& mask,
                        QELSharedList<T>& subscribed) {
    if (!entity) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    try {
        entity->addSubscriber(handler, mask, -1);
    } catch (const QELEAlreadyRegistered&) {
        return S_FALSE;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    try {
        subscribed.push_back(entity);
    } catch (const std::bad_alloc&) {
        entity->removeSubscriber(handler);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Takes `handler` off every listed entity, in list order, and empties the list. The list is moved
// aside first, so that the handles go only after every handler is off.
template <class T> void removeSubscriptions(QELSharedList<T>& subscribed, const Subscriber& handler) {
    QELSharedList<T> dropped;
    dropped.swap(subscribed);
    for (const QELSharedHandle<T>& entity : dropped) {
        if (!entity) {
            ZEBTQ_REPORT();
            continue;
        }
        entity->removeSubscriber(handler);
    }
}

// A handle on the posting agent. The agent is alive for the whole delivery, and the handle shares
// its count; an agent of another class throws QELEInvalidCast.
template <class T> QELSharedHandle<T> handleOf(const QELSharedConstPointer<QELNotificationAgent>& agent) {
    return QELSharedHandle<T>(
        QELSharedHandle<QELNotificationAgent>(const_cast<QELNotificationAgent*>(agent.get())));
}

template <class Record> std::uint64_t countIn(const Record& record, ZEBTQObserver::SinceWhen when) {
    return isView(when) ? record.Count(when) : 0;
}

template <class Record, class T>
HRESULT getIn(const Record& record, int index, QELSharedHandle<T>& entity, ZEBTQObserver::SinceWhen when) {
    if (!isView(when) || index < 0 || static_cast<std::uint64_t>(index) >= record.Count(when)) {
        ZEBTQ_REPORT();
        entity = nullptr;
        return E_FAIL;
    }
    entity = record.At(when, static_cast<std::size_t>(index));
    return S_OK;
}

// Subscribes every entity of one kind, walking the registry by index over its count taken once.
// The kind's status is that of its last entity; a failure there is reported.
template <class T> void subscribeKind(ZEBTQObserver& observer, const ZEBTQWorld& world) {
    const int count = world.Count<T>();
    HRESULT status = S_OK;
    for (int i = 0; i < count; ++i) {
        QELSharedHandle<T> entity;
        if (world.Get<T>(i, entity) != S_OK) {
            ZEBTQ_REPORT();
            continue;
        }
        status = observer.Subscribe<T>(entity);
    }
    if (FAILED(status))
        ZEBTQ_REPORT();
}

} // namespace

// The observer's private part: what its two handlers recorded.
class ZEBTQObserver::Records {
public:
    ZEBTQObserverRecord<ZEBTQBody> movingBodies;
    ZEBTQObserverRecord<ZEBTQEntity> modifiedEntities;
};

// Construction and destruction ------------------------------------------------------------------

ZEBTQObserver::ZEBTQObserver()
    : m_bodyHandler(this, &ZEBTQObserver::onBodyMoved),
      m_entityHandler(this, &ZEBTQObserver::onEntityModified), m_records(std::make_unique<Records>()) {
    m_bodyEventMask.set(9);
    m_entityEventMask.set(9);
}

// The handlers are taken off every subscribed entity before the observer goes: the agents' copies
// hold no reference, so the last handle can be released while subscriptions remain. The listed
// handles keep every subscribed entity alive up to this point.
ZEBTQObserver::~ZEBTQObserver() {
    UnsubscribeBodies();
    UnsubscribeEntities();
    m_world.detach();
}

QELSharedHandle<ZEBTQObserver> ZEBTQObserver::create() {
    try {
        return QELSharedHandle<ZEBTQObserver>(new ZEBTQObserver());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void ZEBTQObserver::orphanObject() {
    if (isOrphaned())
        return;
    QELNotificationAgent::orphanObject();
}

void ZEBTQObserver::orphanMembers() {}

// Subscriptions ---------------------------------------------------------------------------------

HRESULT ZEBTQObserver::Subscribe(const QELSharedHandle<ZEBTQWorld>& world) {
    // The caller's handle may be the one that this observer is about to release.
    const QELSharedHandle<ZEBTQWorld> target(world);
    UnsubscribeBodies();
    UnsubscribeEntities();
    m_world = nullptr;
    if (!target) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_world = target;
    ZEBTQWorldKinds::forEach([&]<class T>(ZEBTQKindTag<T>) { subscribeKind<T>(*this, *target); });
    return S_OK;
}

template <class T> HRESULT ZEBTQObserver::Subscribe(QELSharedHandle<T> entity) {
    if constexpr (std::is_same_v<T, ZEBTQBody>)
        return SubscribeBody(entity);
    else
        return SubscribeEntity(QELSharedHandle<ZEBTQEntity>(entity));
}

HRESULT ZEBTQObserver::SubscribeBody(const QELSharedHandle<ZEBTQBody>& body) {
    return addSubscription(body, m_bodyHandler, m_bodyEventMask, m_subscribedBodies);
}

HRESULT ZEBTQObserver::SubscribeEntity(const QELSharedHandle<ZEBTQEntity>& entity) {
    return addSubscription(entity, m_entityHandler, m_entityEventMask, m_subscribedEntities);
}

void ZEBTQObserver::Unsubscribe() {
    UnsubscribeBodies();
    UnsubscribeEntities();
    m_world = nullptr;
}

void ZEBTQObserver::UnsubscribeBodies() {
    removeSubscriptions(m_subscribedBodies, m_bodyHandler);
    m_records->movingBodies.Clear();
}

void ZEBTQObserver::UnsubscribeEntities() {
    removeSubscriptions(m_subscribedEntities, m_entityHandler);
    m_records->modifiedEntities.Clear();
}

// Events ----------------------------------------------------------------------------------------

void ZEBTQObserver::onBodyMoved(const QELSharedConstPointer<QELNotificationAgent>& agent,
                                const QELEventMask&) {
    if (!agent) {
        ZEBTQ_REPORT();
        return;
    }
    if (!agent->isDerivedFrom(ZEBTQBody::ClassInfo_)) {
        ZEBTQ_REPORT();
        return;
    }
    const QELSharedHandle<ZEBTQBody> body = handleOf<ZEBTQBody>(agent);
    if (!body) {
        ZEBTQ_REPORT();
        return;
    }
    m_records->movingBodies.Add(body);
}

void ZEBTQObserver::onEntityModified(const QELSharedConstPointer<QELNotificationAgent>& agent,
                                     const QELEventMask&) {
    if (!agent) {
        ZEBTQ_REPORT();
        return;
    }
    const QELSharedHandle<ZEBTQEntity> entity = handleOf<ZEBTQEntity>(agent);
    if (!entity) {
        ZEBTQ_REPORT();
        return;
    }
    m_records->modifiedEntities.Add(entity);
}

// Records ---------------------------------------------------------------------------------------

void ZEBTQObserver::Reset() {
    m_records->movingBodies.Reset();
    m_records->modifiedEntities.Reset();
}

std::uint64_t ZEBTQObserver::GetMovingBodyCount(SinceWhen when) const {
    return countIn(m_records->movingBodies, when);
}

HRESULT ZEBTQObserver::GetMovingBody(int index, QELSharedHandle<ZEBTQBody>& body, SinceWhen when) const {
    return getIn(m_records->movingBodies, index, body, when);
}

std::uint64_t ZEBTQObserver::GetModifiedEntityCount(SinceWhen when) const {
    return countIn(m_records->modifiedEntities, when);
}

HRESULT ZEBTQObserver::GetModifiedEntity(int index, QELSharedHandle<ZEBTQEntity>& entity,
                                         SinceWhen when) const {
    return getIn(m_records->modifiedEntities, index, entity, when);
}

// The fourteen kinds that can be subscribed one by one.
#define ZEBTQ_OBSERVER_SUBSCRIBE(T) template HRESULT ZEBTQObserver::Subscribe<T>(QELSharedHandle<T>);
ZEBTQ_FOR_EACH_WORLD_KIND(ZEBTQ_OBSERVER_SUBSCRIBE)
