// The change observer: which bodies moved and which other entities changed.
#pragma once

#include "ObjectModel/QELNotificationAgent.h"
#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQClassMacros.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <cstdint>
#include <memory>

class ZEBTQBody;
class ZEBTQEntity;
class ZEBTQWorld;

// An observer subscribes to event 9 (ZEBTQEntity::NotifyUpdate) of the entities of a world: bodies
// on its moving-body handler, every other kind on its modified-entity handler. Each handler records
// the posting entity once, in the order of its first event, in two views: since the subscription
// and since the last Reset. The records and the subscription lists hold handles, so what they name
// stays alive until they are cleared; the observer also keeps its world alive.
//
// The entities' agents hold copies of the handlers, which point at the observer without holding a
// reference to it. The observer takes them off every entity it subscribed when it is destroyed, so
// that releasing the last handle while subscribed is safe. It must not be released from inside the
// delivery of an event to a subscribed entity (the agent calls a snapshot of its subscribers).
//
// The observer is not an entity: it is made by `create` only, has no factory entry, and cannot be
// cloned. It is used from one thread at a time, together with the entities it watches.
class ZEBTQ_API ZEBTQObserver : public QELNotificationAgent {
    ZEBTQ_DECLARE_CLASS_INFO(ZEBTQObserver)
public:
    // The view of a query. Any other value names no view: the counts answer 0 and the getters
    // report and answer E_FAIL.
    enum SinceWhen : int {
        SinceSubscription = 0, // since the last Subscribe(world) or Unsubscribe
        SinceReset = 1,        // since the last Reset (or the subscription, without a Reset since)
    };

    // A new observer in its own handle; null when memory runs out.
    static QELSharedHandle<ZEBTQObserver> create();

    // Drops every subscription and record, then subscribes every entity registered in the world at
    // this time, kind by kind in registry order. A null world: reported, E_FAIL (left unsubscribed).
    // S_OK otherwise; a kind whose last entity could not be subscribed is reported.
    HRESULT Subscribe(const QELSharedHandle<ZEBTQWorld>& world);
    // Subscribes one more entity of one of the fourteen kinds, keeping the records: null reported,
    // E_FAIL; already subscribed, S_FALSE; out of memory, E_OUTOFMEMORY (nothing left subscribed).
    template <class T> HRESULT Subscribe(QELSharedHandle<T> entity);
    // Takes the handlers off every subscribed entity, empties both views of both records and
    // releases the world.
    void Unsubscribe();
    // Empties the SinceReset view of both records.
    void Reset();

    std::uint64_t GetMovingBodyCount(SinceWhen when) const;
    // An index out of range, or no view: reported, `body` null, E_FAIL.
    HRESULT GetMovingBody(int index, QELSharedHandle<ZEBTQBody>& body, SinceWhen when) const;
    std::uint64_t GetModifiedEntityCount(SinceWhen when) const;
    HRESULT GetModifiedEntity(int index, QELSharedHandle<ZEBTQEntity>& entity, SinceWhen when) const;

protected:
    // Does nothing once orphaned; otherwise the agent's orphaning.
    void orphanObject() override;

private:
    ZEBTQObserver();
    ~ZEBTQObserver() override;
    ZEBTQObserver(const ZEBTQObserver&) = delete;
    ZEBTQObserver& operator=(const ZEBTQObserver&) = delete;

    void orphanMembers();

    HRESULT SubscribeBody(const QELSharedHandle<ZEBTQBody>& body);
    HRESULT SubscribeEntity(const QELSharedHandle<ZEBTQEntity>& entity);
    void UnsubscribeBodies();
    void UnsubscribeEntities();
    void onBodyMoved(const QELSharedConstPointer<QELNotificationAgent>& agent, const QELEventMask& mask);
    void onEntityModified(const QELSharedConstPointer<QELNotificationAgent>& agent, const QELEventMask& mask);

    QELSharedHandle<ZEBTQWorld> m_world;
    QELSharedList<ZEBTQBody> m_subscribedBodies;
    Subscriber m_bodyHandler;
    QELEventMask m_bodyEventMask;
    QELSharedList<ZEBTQEntity> m_subscribedEntities;
    Subscriber m_entityHandler;
    QELEventMask m_entityEventMask;
    // What the two handlers recorded: the moving bodies and the modified entities.
    class Records;
    std::unique_ptr<Records> m_records;
};
