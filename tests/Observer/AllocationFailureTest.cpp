// Allocation failures inside the observer. This program replaces the global allocation functions
// (support/AllocationControl.h) so that a test can make the n-th allocation from a given point fail,
// once; everything else allocates as usual.
#include "support/AllocationControl.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using zebtq_test::FailingAllocation;

namespace {

void move(const QELSharedHandle<ZEBTQBody>& body) {
    body->UpdatePosition(ZEBMathTransformation(ZEBMath3x3Matrix(), ZEBMathVector(0, 0, 1)), false);
}

// Subscribing fails at each of its allocations in turn, until one attempt allocates all it needs.
// Every failed attempt answers E_OUTOFMEMORY and leaves neither a subscriber in the entity's agent
// nor a list entry, so that subscribing the same entity later succeeds.
template <class T, class Make> void subscribeFailingAtEachAllocation(Make make) {
    const auto observer = ZEBTQObserver::create();
    ASSERT_TRUE(observer);
    std::vector<QELSharedHandle<T>> failed;
    for (long n = 0;; ++n) {
        const QELSharedHandle<T> entity = make();
        const long references = entity->getRefCount();
        HRESULT status;
        {
            FailingAllocation failing(n);
            status = observer->template Subscribe<T>(entity);
        }
        if (status == S_OK)
            break;
        ASSERT_EQ(status, E_OUTOFMEMORY) << "allocation " << n;
        EXPECT_EQ(entity->getSubscriberCount(), 0) << "allocation " << n;
        EXPECT_EQ(entity->getRefCount(), references) << "allocation " << n;
        failed.push_back(entity);
    }
    // The agent's insertion and the list's append both failed once.
    EXPECT_GE(failed.size(), 2u);
    for (const auto& entity : failed) {
        EXPECT_EQ(observer->template Subscribe<T>(entity), S_OK);
        EXPECT_EQ(entity->getSubscriberCount(), 1);
    }
    observer->Unsubscribe();
    for (const auto& entity : failed)
        EXPECT_EQ(entity->getSubscriberCount(), 0);
}

TEST(ObserverAllocation, FailedBodySubscriptionLeavesNoSubscriber) {
    subscribeFailingAtEachAllocation<ZEBTQBody>([] { return ZEBTQBody::create(u"B"); });
}

TEST(ObserverAllocation, FailedEntitySubscriptionLeavesNoSubscriber) {
    subscribeFailingAtEachAllocation<ZEBTQVariable>([] { return ZEBTQVariable::create(u"V"); });
}

// A move that runs out of memory anywhere, the observer's recording included, throws the
// allocation error; the record stays consistent, so the next move records the body exactly once in
// each view. The body is the record's first entity, so that every table of the record allocates.
TEST(ObserverAllocation, FailedRecordingKeepsEachViewConsistent) {
    const auto body = ZEBTQBody::create(u"B");
    int failures = 0;
    for (long n = 0;; ++n) {
        const auto observer = ZEBTQObserver::create();
        ASSERT_EQ(observer->Subscribe<ZEBTQBody>(body), S_OK);
        bool threw = false;
        {
            FailingAllocation failing(n);
            try {
                move(body);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        move(body);
        observer->Reset();
        move(body);
        for (ZEBTQObserver::SinceWhen when : {ZEBTQObserver::SinceSubscription, ZEBTQObserver::SinceReset}) {
            ASSERT_EQ(observer->GetMovingBodyCount(when), 1u) << "allocation " << n;
            QELSharedHandle<ZEBTQBody> recorded;
            observer->GetMovingBody(0, recorded, when);
            EXPECT_EQ(recorded, body) << "allocation " << n;
        }
        observer->Unsubscribe();
        if (!threw)
            break;
        ++failures;
    }
    // The move's own allocations, then each of the record's four tables.
    EXPECT_GE(failures, 5);
}

TEST(ObserverAllocation, CreateWithoutMemoryGivesNull) {
    const std::int64_t live = QELDynamicObject::liveObjectCount();
    QELSharedHandle<ZEBTQObserver> observer;
    {
        FailingAllocation failing(0);
        observer = ZEBTQObserver::create();
    }
    EXPECT_FALSE(observer);
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), live);
}

// The observer and its private part are separate allocations: a failure at either gives null and
// leaves no observer alive (and, under LeakSanitizer, nothing allocated).
TEST(ObserverAllocation, CreateFailingAtEachAllocationGivesNull) {
    const std::int64_t live = QELDynamicObject::liveObjectCount();
    long failures = 0;
    for (long n = 0;; ++n) {
        QELSharedHandle<ZEBTQObserver> observer;
        {
            FailingAllocation failing(n);
            observer = ZEBTQObserver::create();
        }
        if (observer)
            break;
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), live) << "allocation " << n;
        ++failures;
    }
    EXPECT_GE(failures, 2);
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), live);
}

} // namespace
