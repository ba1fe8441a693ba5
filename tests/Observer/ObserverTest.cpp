/*
 * Checks what an observer records while bodies and other entities post events. It subscribes to a
 * whole world or to single entities; a subscribed body then goes to the record of moving bodies,
 * another entity to that of modified ones. Each record is read through two views, since the
 * subscription and since the last Reset, which list an entity once, in the order of first events.
 * Tests subscribe, post with calls such as move, UpdateValue or NotifyUpdate, and read the views
 * back as vectors of pointers. Reference, subscriber and live-object counts show that
 * subscriptions and records are released.
 */
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zebtq_test;

namespace {

using Observer = ZEBTQObserver;

// The global body and the global axis system hold each other: a world is destroyed, not just
// dropped, so that they go.
struct Fixture {
    // Members are initialised in the order of declaration, and the world is created from basic, so
    // basic must stay ahead of it.
    QELSharedHandle<QELBasicWorld> basic = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basic);
    QELSharedHandle<Observer> observer = Observer::create();
    ~Fixture() {
        // The observer goes first, while the world and its entities still exist, so that its
        // subscriptions end on live objects.
        observer = nullptr;
        ZEBTQWorld::destroy(world);
    }
    // The template argument picks the query, and if constexpr drops the other two calls, which are
    // meant for other handle types. The local handle is gone on return, so the raw pointer relies
    // on the world to keep the entity alive; use it only while the fixture lives.
    template <class T> T* global() const {
        QELSharedHandle<T> entity;
        if constexpr (std::is_same_v<T, ZEBTQBody>)
            world->GetGlobalBody(entity);
        else if constexpr (std::is_same_v<T, ZEBTQAxisSystem>)
            world->GetGlobalAxisSystem(entity);
        else
            world->GetGlobalTime(entity);
        return entity.get();
    }
};

// The library has no concrete actuator, interaction or material: these add nothing to their base.
template <class Base> class Plain : public Base {
public:
    Plain() = default;
};
template <class Base> QELSharedHandle<Base> plain() {
    return QELSharedHandle<Base>(new Plain<Base>());
}

// Each call passes the same transformation, and the tests expect each to post an event, so a
// repeated move is not skipped as unchanged. ASSERT_EQ returns from this helper alone: after a
// failure here the calling test goes on.
void move(const QELSharedHandle<ZEBTQBody>& body) {
    ASSERT_EQ(body->UpdatePosition(ZEBMathTransformation(ZEBMath3x3Matrix(), ZEBMathVector(1, 0, 0)), false),
              S_OK);
}

// Copying a view into a vector lets one comparison check its length, members and order together.
// The handle is dropped after each entry, so the pointers serve to compare identities and keep no
// body alive.
std::vector<const ZEBTQBody*> moving(const Observer& observer, Observer::SinceWhen when) {
    std::vector<const ZEBTQBody*> bodies;
    for (std::uint64_t i = 0; i < observer.GetMovingBodyCount(when); ++i) {
        QELSharedHandle<ZEBTQBody> body;
        EXPECT_EQ(observer.GetMovingBody(static_cast<int>(i), body, when), S_OK);
        bodies.push_back(body.get());
    }
    return bodies;
}

std::vector<const ZEBTQEntity*> modified(const Observer& observer, Observer::SinceWhen when) {
    std::vector<const ZEBTQEntity*> entities;
    for (std::uint64_t i = 0; i < observer.GetModifiedEntityCount(when); ++i) {
        QELSharedHandle<ZEBTQEntity> entity;
        EXPECT_EQ(observer.GetModifiedEntity(static_cast<int>(i), entity, when), S_OK);
        entities.push_back(entity.get());
    }
    return entities;
}

using Bodies = std::vector<const ZEBTQBody*>;
using Entities = std::vector<const ZEBTQEntity*>;
constexpr Observer::SinceWhen Views[] = {Observer::SinceSubscription, Observer::SinceReset};

TEST(ObserverClass, IsANotificationAgentWithoutCreationOrFactoryEntry) {
    const QELSharedHandle<Observer> observer = Observer::create();
    ASSERT_TRUE(observer);
    EXPECT_STREQ(observer->getClassName(), "ZEBTQObserver");
    EXPECT_EQ(Observer::ClassInfo_.getParent(), &QELNotificationAgent::ClassInfo_);
    EXPECT_EQ(Observer::ClassInfo_.getCreateFunction(), nullptr);
    EXPECT_EQ(observer->getClassID(), QELUUID("31B3C405-0400-48f4-93CF-F4D427B54123"));
    EXPECT_TRUE(observer->isDerivedFrom(QELNotificationAgent::ClassInfo_));
    EXPECT_TRUE(observer->isInstanceOf(Observer::ClassInfo_));
    QELSharedHandle<ZEBTQEntity> made;
    ReportCapture reports;
    // The class has no creation function, and asking the factory for it by name fails and leaves
    // the handle null. The tests obtain observers through Observer::create instead.
    EXPECT_EQ(ZEBTQFactory::Create("ZEBTQObserver", made), E_FAIL);
    EXPECT_FALSE(made);
    for (Observer::SinceWhen when : Views) {
        EXPECT_EQ(observer->GetMovingBodyCount(when), 0u);
        EXPECT_EQ(observer->GetModifiedEntityCount(when), 0u);
    }
}

TEST(ObserverWorld, AsConstructedGivesThreeSubscriptionsAndNoRecord) {
    Fixture f;
    ZEBTQBody* body = f.global<ZEBTQBody>();
    ZEBTQAxisSystem* axes = f.global<ZEBTQAxisSystem>();
    ZEBTQVariable* time = f.global<ZEBTQVariable>();
    ReportCapture reports;
    // Nothing has been added to this world, so its global body, axis system and time are what
    // there is to subscribe. Kinds without an entity must not raise a report, and subscribing by
    // itself must record nothing.
    EXPECT_EQ(f.observer->Subscribe(f.world), S_OK);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(body->getSubscriberCount(), 1);
    EXPECT_EQ(axes->getSubscriberCount(), 1);
    EXPECT_EQ(time->getSubscriberCount(), 1);
    for (Observer::SinceWhen when : Views) {
        EXPECT_EQ(f.observer->GetMovingBodyCount(when), 0u);
        EXPECT_EQ(f.observer->GetModifiedEntityCount(when), 0u);
    }
    // The global body goes to the moving-body handler, the two others to the modified-entity one.
    body->NotifyUpdate();
    axes->NotifyUpdate();
    time->UpdateValue(2.0);
    EXPECT_EQ(moving(*f.observer, Observer::SinceSubscription), Bodies{body});
    EXPECT_EQ(modified(*f.observer, Observer::SinceSubscription), (Entities{axes, time}));
}

TEST(ObserverWorld, CoversEveryRegisteredEntityOfEveryKind) {
    Fixture f;
    ZEBTQWorld& w = *f.world;
    const auto body = ZEBTQBody::create(u"Body");
    const auto actuator = plain<ZEBTQActuator>();
    const auto attribute = ZEBTQParameter::create(u"Parameter");
    const auto connector = ZEBTQTestConnector::create(u"Connector");
    const auto constraint = ZEBTQTestConstraint::create(u"Constraint");
    const auto geometry = ZEBTQTestGeometry::create(u"Geometry");
    const auto interaction = plain<ZEBTQInteraction>();
    const auto joint = ZEBTQTestJoint::create(u"Joint");
    const auto material = plain<ZEBTQMaterial>();
    const auto sensor = ZEBTQDisplacementSensor::create(u"Sensor");
    const auto shape = ZEBTQTestShape::create(u"Shape");
    const auto support = ZEBTQSupport::create(u"Support");
    const auto value = ZEBTQConstant::create(u"Value");
    const auto variable = ZEBTQVariable::create(u"Variable");
    // The template argument names the kind under which the world takes the entity, so a handle to
    // a derived class such as ZEBTQParameter is converted to its base first. One entity of each
    // kind is added, because a kind that the world subscription skipped would otherwise go
    // unnoticed.
    ASSERT_EQ(w.Add<ZEBTQBody>(body), S_OK);
    ASSERT_EQ(w.Add<ZEBTQActuator>(actuator), S_OK);
    ASSERT_EQ(w.Add<ZEBTQAttribute>(QELSharedHandle<ZEBTQAttribute>(attribute)), S_OK);
    ASSERT_EQ(w.Add<ZEBTQConnector>(QELSharedHandle<ZEBTQConnector>(connector)), S_OK);
    ASSERT_EQ(w.Add<ZEBTQConstraint>(QELSharedHandle<ZEBTQConstraint>(constraint)), S_OK);
    ASSERT_EQ(w.Add<ZEBTQGeometry>(QELSharedHandle<ZEBTQGeometry>(geometry)), S_OK);
    ASSERT_EQ(w.Add<ZEBTQInteraction>(interaction), S_OK);
    ASSERT_EQ(w.Add<ZEBTQJoint>(QELSharedHandle<ZEBTQJoint>(joint)), S_OK);
    ASSERT_EQ(w.Add<ZEBTQMaterial>(material), S_OK);
    ASSERT_EQ(w.Add<ZEBTQSensor>(QELSharedHandle<ZEBTQSensor>(sensor)), S_OK);
    ASSERT_EQ(w.Add<ZEBTQShape>(QELSharedHandle<ZEBTQShape>(shape)), S_OK);
    ASSERT_EQ(w.Add<ZEBTQSupport>(support), S_OK);
    ASSERT_EQ(w.Add<ZEBTQValue>(QELSharedHandle<ZEBTQValue>(value)), S_OK);
    ASSERT_EQ(w.Add<ZEBTQVariable>(variable), S_OK);

    ReportCapture reports;
    ASSERT_EQ(f.observer->Subscribe(f.world), S_OK);
    EXPECT_EQ(reports.count(), 0);

    // Every entity posts once, the non-bodies in an order of their own.
    const std::vector<ZEBTQEntity*> others = {variable.get(),
                                              support.get(),
                                              material.get(),
                                              actuator.get(),
                                              shape.get(),
                                              joint.get(),
                                              attribute.get(),
                                              sensor.get(),
                                              value.get(),
                                              interaction.get(),
                                              geometry.get(),
                                              constraint.get(),
                                              connector.get(),
                                              f.global<ZEBTQAxisSystem>(),
                                              f.global<ZEBTQVariable>()};
    // The count is exactly 1, so no entity was subscribed twice on the way through the world. The
    // posting order differs from the order of the Add calls, so a record that followed
    // registration would fail the comparison below.
    for (ZEBTQEntity* entity : others) {
        EXPECT_EQ(entity->getSubscriberCount(), 1) << entity->getClassName();
        entity->NotifyUpdate();
    }
    move(body);
    f.global<ZEBTQBody>()->NotifyUpdate();
    EXPECT_EQ(modified(*f.observer, Observer::SinceSubscription), Entities(others.begin(), others.end()));
    EXPECT_EQ(moving(*f.observer, Observer::SinceSubscription), (Bodies{body.get(), f.global<ZEBTQBody>()}));
}

TEST(ObserverRecords, EachEntityOnceInTheOrderOfItsFirstEvent) {
    Fixture f;
    const auto a = ZEBTQBody::create(u"A");
    const auto b = ZEBTQBody::create(u"B");
    const auto variable = ZEBTQVariable::create(u"V");
    const auto geometry = ZEBTQTestGeometry::create(u"G");
    f.world->Add<ZEBTQBody>(a);
    f.world->Add<ZEBTQBody>(b);
    f.world->Add<ZEBTQVariable>(variable);
    f.world->Add<ZEBTQGeometry>(QELSharedHandle<ZEBTQGeometry>(geometry));
    ASSERT_EQ(f.observer->Subscribe(f.world), S_OK);

    // The events run b, V, a, G, b, V, a, V. The last four come from entities already recorded and
    // add nothing, which leaves b, a and V, G. No Reset comes in between, so both views must
    // agree.
    move(b);
    variable->UpdateValue(1.0);
    move(a);
    geometry->NotifyUpdate();
    move(b);
    variable->UpdateValue(2.0);
    move(a);
    variable->UpdateValue(3.0);
    for (Observer::SinceWhen when : Views) {
        EXPECT_EQ(moving(*f.observer, when), (Bodies{b.get(), a.get()})) << when;
        // A body is never a modified entity, a variable never a moving body.
        EXPECT_EQ(modified(*f.observer, when), (Entities{variable.get(), geometry.get()})) << when;
    }
}

TEST(ObserverRecords, ResetEmptiesOnlyTheSinceResetView) {
    Fixture f;
    const auto a = ZEBTQBody::create(u"A");
    const auto b = ZEBTQBody::create(u"B");
    const auto v = ZEBTQVariable::create(u"V");
    const auto w = ZEBTQVariable::create(u"W");
    for (const auto& body : {a, b})
        ASSERT_EQ(f.observer->Subscribe<ZEBTQBody>(body), S_OK);
    for (const auto& variable : {v, w})
        ASSERT_EQ(f.observer->Subscribe<ZEBTQVariable>(variable), S_OK);

    move(a);
    v->UpdateValue(1.0);
    f.observer->Reset();
    EXPECT_EQ(f.observer->GetMovingBodyCount(Observer::SinceReset), 0u);
    EXPECT_EQ(f.observer->GetModifiedEntityCount(Observer::SinceReset), 0u);
    EXPECT_EQ(moving(*f.observer, Observer::SinceSubscription), Bodies{a.get()});

    // After a Reset an entity recorded before is recorded again, behind the newer ones.
    move(b);
    move(a);
    w->UpdateValue(1.0);
    v->UpdateValue(2.0);
    // The view since the subscription already holds a, so b goes behind it. The view since the
    // Reset started empty and met b before a. The variables follow the same pattern, so an
    // implementation with one common order for both views would fail here.
    EXPECT_EQ(moving(*f.observer, Observer::SinceSubscription), (Bodies{a.get(), b.get()}));
    EXPECT_EQ(moving(*f.observer, Observer::SinceReset), (Bodies{b.get(), a.get()}));
    EXPECT_EQ(modified(*f.observer, Observer::SinceSubscription), (Entities{v.get(), w.get()}));
    EXPECT_EQ(modified(*f.observer, Observer::SinceReset), (Entities{w.get(), v.get()}));

    // Body b is in the view since the subscription already, so that count stays at 2 while the
    // emptied view gets b alone.
    f.observer->Reset();
    move(b);
    EXPECT_EQ(moving(*f.observer, Observer::SinceReset), Bodies{b.get()});
    EXPECT_EQ(f.observer->GetModifiedEntityCount(Observer::SinceReset), 0u);
    EXPECT_EQ(f.observer->GetMovingBodyCount(Observer::SinceSubscription), 2u);
}

// Steps that move the bodies in orders of their own, each after a Reset: the since-reset view is
// the step's bodies in first-move order, the since-subscription view every body moved so far in
// first-move order.
TEST(ObserverRecords, StepsInChangingOrders) {
    const auto observer = Observer::create();
    std::vector<QELSharedHandle<ZEBTQBody>> bodies;
    for (int i = 0; i < 5; ++i) {
        bodies.push_back(ZEBTQBody::create(u"B"));
        ASSERT_EQ(observer->Subscribe<ZEBTQBody>(bodies.back()), S_OK);
    }
    // The rows include the same order twice, its reverse, repeats within a step and an empty step.
    // Traced: {2, 0} gives 2, 0 as the bodies moved so far; {0, 1, 2, 3} appends 1 and 3; {1, 1,
    // 3, 4, 4} appends 4, and the list then stays 2, 0, 1, 3, 4 to the end.
    const std::vector<std::vector<int>> steps = {
        {2, 0}, {0, 1, 2, 3}, {0, 1, 2, 3}, {3, 2, 1, 0}, {1, 1, 3, 4, 4}, {}, {4, 0, 4, 0}, {0, 1, 2, 3, 4}};
    // Appends to its own copy of seen each body of the step that is not in it yet. Starting from
    // an empty list gives what the step alone should show; starting from everMoved gives the
    // running total.
    const auto firstOf = [&](const std::vector<int>& order, Bodies seen) {
        for (int i : order)
            if (std::find(seen.begin(), seen.end(), bodies[i].get()) == seen.end())
                seen.push_back(bodies[i].get());
        return seen;
    };
    Bodies everMoved;
    for (const auto& step : steps) {
        observer->Reset();
        for (int i : step)
            move(bodies[i]);
        everMoved = firstOf(step, everMoved);
        EXPECT_EQ(moving(*observer, Observer::SinceReset), firstOf(step, {}))
            << ::testing::PrintToString(step);
        EXPECT_EQ(moving(*observer, Observer::SinceSubscription), everMoved)
            << ::testing::PrintToString(step);
    }
    observer->Unsubscribe();
}

// Records large enough for the index to grow several times, each step in an order that the
// previous one does not predict, across subscriptions of very different sizes.
TEST(ObserverRecords, LargeAndSmallRecordsAcrossSubscriptions) {
    const auto observer = Observer::create();
    std::vector<QELSharedHandle<ZEBTQBody>> bodies;
    for (int i = 0; i < 300; ++i)
        bodies.push_back(ZEBTQBody::create(u"B"));
    // A failed ASSERT leaves this lambda, not the test, so the following runs still execute. The
    // expected lists come from a plain linear search, which makes them independent of the way the
    // observer looks up an entity.
    const auto run = [&](const std::vector<int>& subscribed, const std::vector<std::vector<int>>& steps) {
        // Clears the subscriptions and both views of the previous run, so the same bodies can be
        // subscribed with S_OK again and everMoved may start empty. In the first run there is
        // nothing to end yet, and the call must cope with that.
        observer->Unsubscribe();
        for (int i : subscribed)
            ASSERT_EQ(observer->Subscribe<ZEBTQBody>(bodies[i]), S_OK);
        Bodies everMoved;
        for (const auto& step : steps) {
            observer->Reset();
            Bodies expected;
            for (int i : step) {
                move(bodies[i]);
                if (std::find(expected.begin(), expected.end(), bodies[i].get()) == expected.end())
                    expected.push_back(bodies[i].get());
                if (std::find(everMoved.begin(), everMoved.end(), bodies[i].get()) == everMoved.end())
                    everMoved.push_back(bodies[i].get());
            }
            ASSERT_EQ(moving(*observer, Observer::SinceReset), expected);
            ASSERT_EQ(moving(*observer, Observer::SinceSubscription), everMoved);
        }
    };
    std::vector<int> all, reversed, evens, strided;
    for (int i = 0; i < 300; ++i) {
        all.push_back(i);
        reversed.push_back(299 - i);
        // 7 and 300 share no factor, so i * 7 % 300 reaches each index exactly once: 0, 7, 14 up
        // to 294, then 1, 8 and so on.
        strided.push_back(i * 7 % 300);
        if (i % 2 == 0)
            evens.push_back(i);
    }
    // The even bodies take the first 150 places since the subscription, and the second step adds
    // the odd ones behind them. The last two steps change the order since the Reset while the
    // other view stays as it is.
    run(all, {evens, all, reversed, strided});
    // Small sets follow the 300 bodies, so a position left over from the large record would show
    // as a missing or misplaced entry. The final run grows the records again after they were
    // small.
    run({3, 299}, {{299, 3}, {3}});
    run({5, 3}, {{3, 5, 3}});
    run(all, {strided, reversed});
    observer->Unsubscribe();
}

TEST(ObserverRecords, ImpactedChildBodiesMovedWithTheirParent) {
    Fixture f;
    const auto parent = ZEBTQBody::create(u"Parent");
    const auto child = ZEBTQBody::create(u"Child");
    const auto grandchild = ZEBTQBody::create(u"Grandchild");
    const auto unobserved = ZEBTQBody::create(u"Unobserved");
    ASSERT_EQ(parent->AddImpactedChildBody(child), S_OK);
    ASSERT_EQ(parent->AddImpactedChildBody(unobserved), S_OK);
    ASSERT_EQ(child->AddImpactedChildBody(grandchild), S_OK);
    // Subscribing the grandchild first shows that the order below, parent then child then
    // grandchild, comes from the events and not from the subscriptions. The body named unobserved
    // moves with its parent too, but without a subscription it must not appear.
    for (const auto& body : {grandchild, child, parent})
        ASSERT_EQ(f.observer->Subscribe<ZEBTQBody>(body), S_OK);

    move(parent);
    EXPECT_EQ(moving(*f.observer, Observer::SinceReset),
              (Bodies{parent.get(), child.get(), grandchild.get()}));
    // Moving a child alone leaves its parent out.
    f.observer->Reset();
    move(child);
    EXPECT_EQ(moving(*f.observer, Observer::SinceReset), (Bodies{child.get(), grandchild.get()}));
}

// A planar body is a moving body whether it moves in its plane (with its planar impacted children)
// or its plane moves (alone); placing it records nothing.
TEST(ObserverRecords, PlanarBodiesMovedEitherWay) {
    Fixture f;
    const auto parent = ZEBTQBody2D::create(u"Parent");
    const auto child = ZEBTQBody2D::create(u"Child");
    ASSERT_EQ(parent->AddImpactedChildBody(child), S_OK);
    for (const auto& body : {child, parent})
        ASSERT_EQ(f.observer->Subscribe<ZEBTQBody>(body), S_OK);
    const ZEBMathTransformation2D shift(ZEBMath2x2Matrix(), ZEBMathVector2D(1, 0));
    ASSERT_EQ(parent->SetPosition(shift), S_OK);
    EXPECT_TRUE(moving(*f.observer, Observer::SinceReset).empty());
    ASSERT_EQ(parent->UpdatePosition(shift, true), S_OK);
    EXPECT_EQ(moving(*f.observer, Observer::SinceReset), (Bodies{parent.get(), child.get()}));
    f.observer->Reset();
    ASSERT_EQ(
        child->Update3DPosition(ZEBMathTransformation(ZEBMath3x3Matrix(), ZEBMathVector(0, 0, 1)), true),
        S_OK);
    EXPECT_EQ(moving(*f.observer, Observer::SinceReset), (Bodies{child.get()}));
    f.observer->Reset();
    // The transformation is the default one, and the parent is recorded all the same. Its child
    // stays out, unlike in the in-plane update above, which recorded both.
    ASSERT_EQ(parent->Update3DPosition(ZEBMathTransformation(), false), S_OK);
    EXPECT_EQ(moving(*f.observer, Observer::SinceReset), (Bodies{parent.get()}));
    f.observer->Unsubscribe();
}

TEST(ObserverRecords, ControlledVariableAlsoRecordsItsSubscribedConstraints) {
    Fixture f;
    const auto variable = ZEBTQVariable::create(u"V");
    const auto observed = ZEBTQTestConstraint::create(u"Observed");
    const auto unobserved = ZEBTQTestConstraint::create(u"Unobserved");
    // One update of a controlled variable also reaches its linked constraints. The constraint
    // named unobserved is linked first but has no subscription, so it is missing from the record.
    // The other one is subscribed before the variable and still comes second, because the variable
    // posts first.
    variable->SetType(ZEBTQVariableType::Controlled);
    variable->LinkToConstraint(unobserved);
    variable->LinkToConstraint(observed);
    ASSERT_EQ(f.observer->Subscribe<ZEBTQConstraint>(QELSharedHandle<ZEBTQConstraint>(observed)), S_OK);
    ASSERT_EQ(f.observer->Subscribe<ZEBTQVariable>(variable), S_OK);

    variable->UpdateValue(4.0);
    EXPECT_EQ(modified(*f.observer, Observer::SinceSubscription), (Entities{variable.get(), observed.get()}));
    EXPECT_EQ(f.observer->GetMovingBodyCount(Observer::SinceSubscription), 0u);
}

TEST(ObserverSubscription, OneEntityAtATime) {
    const auto observer = Observer::create();
    const auto body = ZEBTQBody::create(u"B");
    const auto variable = ZEBTQVariable::create(u"V");
    const long bodyRefs = body->getRefCount();
    const long variableRefs = variable->getRefCount();

    EXPECT_EQ(observer->Subscribe<ZEBTQBody>(body), S_OK);
    // S_FALSE is a success code: repeating a subscription is no error and changes nothing, as the
    // reference and subscriber counts below confirm.
    EXPECT_EQ(observer->Subscribe<ZEBTQBody>(body), S_FALSE);
    EXPECT_EQ(observer->Subscribe<ZEBTQVariable>(variable), S_OK);
    EXPECT_EQ(observer->Subscribe<ZEBTQVariable>(variable), S_FALSE);
    // Listed once each: one reference more, one subscriber.
    EXPECT_EQ(body->getRefCount(), bodyRefs + 1);
    EXPECT_EQ(variable->getRefCount(), variableRefs + 1);
    EXPECT_EQ(body->getSubscriberCount(), 1);
    EXPECT_EQ(variable->getSubscriberCount(), 1);

    ReportCapture reports;
    // A null entity is refused with one report for each call, and the subscriptions already made
    // stay in place: the move below is still recorded. A null world, by contrast, ends them.
    EXPECT_EQ(observer->Subscribe<ZEBTQBody>(nullptr), E_FAIL);
    EXPECT_EQ(observer->Subscribe<ZEBTQVariable>(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 2);

    // Two observers each hold their own subscription.
    const auto other = Observer::create();
    EXPECT_EQ(other->Subscribe<ZEBTQBody>(body), S_OK);
    move(body);
    EXPECT_EQ(moving(*observer, Observer::SinceReset), Bodies{body.get()});
    EXPECT_EQ(moving(*other, Observer::SinceReset), Bodies{body.get()});
    observer->Unsubscribe();
    other->Unsubscribe();
}

TEST(ObserverSubscription, OnlyEntitiesRegisteredAtSubscriptionAndStaysAfterRemoval) {
    Fixture f;
    const auto registered = ZEBTQBody::create(u"Registered");
    const auto late = ZEBTQBody::create(u"Late");
    const auto lateVariable = ZEBTQVariable::create(u"LateV");
    f.world->Add<ZEBTQBody>(registered);
    // This call takes the entities registered at this moment. Those added afterwards are not
    // followed, and removing a body from the world later does not end its subscription.
    ASSERT_EQ(f.observer->Subscribe(f.world), S_OK);
    f.world->Add<ZEBTQBody>(late);
    f.world->Add<ZEBTQVariable>(lateVariable);
    f.world->Remove<ZEBTQBody>(registered);

    move(late);
    lateVariable->UpdateValue(1.0);
    move(registered);
    EXPECT_EQ(moving(*f.observer, Observer::SinceSubscription), Bodies{registered.get()});
    EXPECT_EQ(f.observer->GetModifiedEntityCount(Observer::SinceSubscription), 0u);

    // S_OK rather than S_FALSE confirms that adding the body to the world had not subscribed it.
    // Its earlier move went unrecorded, so it now enters behind the registered one.
    EXPECT_EQ(f.observer->Subscribe<ZEBTQBody>(late), S_OK);
    EXPECT_EQ(f.observer->Subscribe<ZEBTQVariable>(lateVariable), S_OK);
    move(late);
    lateVariable->UpdateValue(2.0);
    EXPECT_EQ(moving(*f.observer, Observer::SinceSubscription), (Bodies{registered.get(), late.get()}));
    EXPECT_EQ(modified(*f.observer, Observer::SinceSubscription), Entities{lateVariable.get()});
}

TEST(ObserverSubscription, SubscribingAWorldAgainStartsOver) {
    Fixture f;
    const auto body = ZEBTQBody::create(u"B");
    const auto extra = ZEBTQBody::create(u"Extra");
    f.world->Add<ZEBTQBody>(body);
    ASSERT_EQ(f.observer->Subscribe(f.world), S_OK);
    ASSERT_EQ(f.observer->Subscribe<ZEBTQBody>(extra), S_OK);
    move(body);
    f.global<ZEBTQVariable>()->UpdateValue(1.0);

    ReportCapture reports;
    // Subscribing to a world first ends the subscriptions in place, those made one at a time
    // included, and empties both views. A body outside the world, such as extra, has to be
    // subscribed again afterwards if it is still wanted.
    ASSERT_EQ(f.observer->Subscribe(f.world), S_OK);
    EXPECT_EQ(reports.count(), 0);
    for (Observer::SinceWhen when : Views) {
        EXPECT_EQ(f.observer->GetMovingBodyCount(when), 0u);
        EXPECT_EQ(f.observer->GetModifiedEntityCount(when), 0u);
    }
    // The world's entities are subscribed afresh, once; the extra body is no longer.
    EXPECT_EQ(body->getSubscriberCount(), 1);
    EXPECT_EQ(f.global<ZEBTQVariable>()->getSubscriberCount(), 1);
    EXPECT_EQ(extra->getSubscriberCount(), 0);
    EXPECT_EQ(f.observer->Subscribe<ZEBTQBody>(body), S_FALSE);
    move(extra);
    move(body);
    EXPECT_EQ(moving(*f.observer, Observer::SinceSubscription), Bodies{body.get()});
}

TEST(ObserverSubscription, UnsubscribingStopsRecordingAndReleasesEverything) {
    Fixture f;
    const auto body = ZEBTQBody::create(u"B");
    const auto variable = ZEBTQVariable::create(u"V");
    f.world->Add<ZEBTQBody>(body);
    f.world->Add<ZEBTQVariable>(variable);
    // Taken before subscribing, these are the counts to come back to. The events that follow make
    // the observer record both entities as well, so Unsubscribe must give up whatever references
    // the subscriptions and the records hold.
    const long worldRefs = f.world->getRefCount();
    const long bodyRefs = body->getRefCount();
    const long variableRefs = variable->getRefCount();
    ASSERT_EQ(f.observer->Subscribe(f.world), S_OK);
    EXPECT_EQ(f.world->getRefCount(), worldRefs + 1);
    move(body);
    variable->UpdateValue(1.0);

    f.observer->Unsubscribe();
    EXPECT_EQ(f.world->getRefCount(), worldRefs);
    EXPECT_EQ(body->getRefCount(), bodyRefs);
    EXPECT_EQ(variable->getRefCount(), variableRefs);
    EXPECT_EQ(body->getSubscriberCount(), 0);
    EXPECT_EQ(variable->getSubscriberCount(), 0);
    EXPECT_EQ(f.global<ZEBTQAxisSystem>()->getSubscriberCount(), 0);
    move(body);
    variable->UpdateValue(2.0);
    for (Observer::SinceWhen when : Views) {
        EXPECT_EQ(f.observer->GetMovingBodyCount(when), 0u);
        EXPECT_EQ(f.observer->GetModifiedEntityCount(when), 0u);
    }
    // A new subscription starts from nothing, whatever was recorded before.
    const auto other = ZEBTQBody::create(u"Other");
    EXPECT_EQ(f.observer->Subscribe<ZEBTQBody>(body), S_OK);
    EXPECT_EQ(f.observer->Subscribe<ZEBTQBody>(other), S_OK);
    // Body was recorded before Unsubscribe and is also subscribed first here, yet other must lead
    // because it posts first. An old record that had survived would put body in front.
    move(other);
    move(body);
    EXPECT_EQ(moving(*f.observer, Observer::SinceSubscription), (Bodies{other.get(), body.get()}));
}

TEST(ObserverSubscription, NullWorldIsReportedAndLeavesTheObserverUnsubscribed) {
    Fixture f;
    const auto body = ZEBTQBody::create(u"B");
    f.world->Add<ZEBTQBody>(body);
    const long worldRefs = f.world->getRefCount();
    ASSERT_EQ(f.observer->Subscribe(f.world), S_OK);
    move(body);

    ReportCapture reports;
    // The call does not fall back to the previous world: the reference to it, the subscriptions
    // and the records are gone although the new subscription failed, and later moves go
    // unrecorded.
    EXPECT_EQ(f.observer->Subscribe(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(f.world->getRefCount(), worldRefs);
    EXPECT_EQ(body->getSubscriberCount(), 0);
    EXPECT_EQ(f.observer->GetMovingBodyCount(Observer::SinceSubscription), 0u);
    move(body);
    EXPECT_EQ(f.observer->GetMovingBodyCount(Observer::SinceSubscription), 0u);
}

TEST(ObserverQueries, OutOfRangeIndexOrViewGivesNullAndFail) {
    Fixture f;
    const auto body = ZEBTQBody::create(u"B");
    const auto variable = ZEBTQVariable::create(u"V");
    f.observer->Subscribe<ZEBTQBody>(body);
    f.observer->Subscribe<ZEBTQVariable>(variable);
    move(body);
    variable->UpdateValue(1.0);

    struct Case {
        int index;
        int when;
    };
    // Each record holds one entity in both views.
    const Case cases[] = {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {0, 2}, {0, -1}, {0, 1000}};
    // The first four cases put the index just below and just past the single entry, in each view.
    // The other three use the valid index 0 with a number that names no view.
    for (const Case& c : cases) {
        const auto when = static_cast<Observer::SinceWhen>(c.when);
        // The handles start out set, so finding them null shows that a refusal clears them and a
        // caller cannot take an old entity for the answer. Each of the two getters reports once,
        // hence two reports.
        QELSharedHandle<ZEBTQBody> foundBody = body;
        QELSharedHandle<ZEBTQEntity> foundEntity = variable;
        ReportCapture reports;
        EXPECT_EQ(f.observer->GetMovingBody(c.index, foundBody, when), E_FAIL) << c.index << " " << c.when;
        EXPECT_EQ(f.observer->GetModifiedEntity(c.index, foundEntity, when), E_FAIL)
            << c.index << " " << c.when;
        EXPECT_EQ(reports.count(), 2) << c.index << " " << c.when;
        EXPECT_FALSE(foundBody);
        EXPECT_FALSE(foundEntity);
    }
    // The counts answer 0 for an unknown view, so a loop bounded by them makes no getter call.
    for (int when : {2, -1, 1000}) {
        EXPECT_EQ(f.observer->GetMovingBodyCount(static_cast<Observer::SinceWhen>(when)), 0u);
        EXPECT_EQ(f.observer->GetModifiedEntityCount(static_cast<Observer::SinceWhen>(when)), 0u);
    }
}

TEST(ObserverLifetime, DroppedWhileSubscribedLeavesEntitiesPostingSafely) {
    Fixture f;
    const auto body = ZEBTQBody::create(u"B");
    const auto child = ZEBTQBody::create(u"Child");
    const auto variable = ZEBTQVariable::create(u"V");
    body->AddImpactedChildBody(child);
    f.world->Add<ZEBTQBody>(body);
    f.world->Add<ZEBTQVariable>(variable);
    const long worldRefs = f.world->getRefCount();
    const long bodyRefs = body->getRefCount();
    ASSERT_EQ(f.observer->Subscribe(f.world), S_OK);
    // The child is not in the world, so the observer holds both sorts of subscription when it is
    // dropped: those made through the world and a single one.
    ASSERT_EQ(f.observer->Subscribe<ZEBTQBody>(child), S_OK);
    move(body);
    variable->UpdateValue(1.0);

    // The last handle goes while every subscription is in place.
    const std::int64_t liveObservers = QELDynamicObject::liveObjectCount();
    // Exactly one object goes, the observer itself. The entities it subscribed to and recorded are
    // also held by this test or by the world, so none of them may disappear with it.
    f.observer = nullptr;
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), liveObservers - 1);
    EXPECT_EQ(f.world->getRefCount(), worldRefs);
    EXPECT_EQ(body->getRefCount(), bodyRefs);
    // The element type is written out because the pointers have different classes, from which a
    // bare braced list could not deduce one. A count of 0 on each shows that the dying observer
    // withdrew from the entities of both sorts of subscription.
    for (ZEBTQEntity* entity :
         std::initializer_list<ZEBTQEntity*>{body.get(), child.get(), variable.get(), f.global<ZEBTQBody>(),
                                             f.global<ZEBTQAxisSystem>(), f.global<ZEBTQVariable>()})
        EXPECT_EQ(entity->getSubscriberCount(), 0) << entity->getClassName();
    // Posting afterwards calls nothing (the address sanitizer sees any call into the freed observer).
    move(body);
    variable->UpdateValue(2.0);
    f.global<ZEBTQAxisSystem>()->NotifyUpdate();
}

TEST(ObserverLifetime, RecordsKeepEntitiesAliveUntilCleared) {
    const auto observer = Observer::create();
    auto body = ZEBTQBody::create(u"B");
    const ZEBTQBody* address = body.get();
    observer->Subscribe<ZEBTQBody>(body);
    move(body);
    // The test gives up its own handle here, so the body now lives through the observer alone. The
    // address was saved before, to recognise the body when it is read back.
    body = nullptr;
    QELSharedHandle<ZEBTQBody> found;
    ASSERT_EQ(observer->GetMovingBody(0, found, Observer::SinceSubscription), S_OK);
    EXPECT_EQ(found.get(), address);
    // This handle has to go before the count is taken, or it would keep the body alive through
    // Unsubscribe. The check then asks for fewer live objects, not an exact number, so it does not
    // depend on how many objects go with a body.
    found = nullptr;
    const std::int64_t live = QELDynamicObject::liveObjectCount();
    observer->Unsubscribe();
    EXPECT_LT(QELDynamicObject::liveObjectCount(), live);
}

} // namespace
