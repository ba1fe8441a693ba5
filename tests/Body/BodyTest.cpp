/*
 * Tests a body's placement, motion, links, velocity, fixing, world-model binding and cloning
 * through its public calls. Most tests build a few bodies, act on them and compare the returned
 * status with the state read back. Two helpers make side effects visible: BodyWithLoader attaches
 * a recording loader whose call log is read as text, and Events collects the address of the body
 * behind each posted event, in order. ReportCapture counts the reports raised on refused input.
 * Several tests clear the log, the events or the reports midway, so the later expectations cover
 * just the steps after that.
 */
#include "support/ModelBuilder.h"
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Exact rotations: a quarter turn about z and about x, with translations.
ZEBMathTransformation rotZ(double tx = 0, double ty = 0, double tz = 0) {
    return ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(tx, ty, tz));
}
ZEBMathTransformation rotX(double tx = 0, double ty = 0, double tz = 0) {
    return ZEBMathTransformation(ZEBMath3x3Matrix(1, 0, 0, 0, 0, -1, 0, 1, 0), ZEBMathVector(tx, ty, tz));
}

// Subscribes with a pointer to itself, so an instance must stay at its address while the bodies it
// listens to can still post. The recorded pointers serve for comparing identity and order and hold
// no reference to their bodies.
struct Events {
    std::vector<const void*> sources;
    void onEvent(const QELSharedConstPointer<QELNotificationAgent>& s, const QELEventMask&) {
        sources.push_back(s.get());
    }
    void listen(QELNotificationAgent& agent) {
        QELEventMask mask;
        mask.set(9);
        agent.addSubscriber({this, &Events::onEvent}, mask);
    }
};

// The member order matters: log is initialised from loader, so loader has to be declared before
// it. The log is a shared pointer, which lets a test read the calls without going through the
// body.
struct BodyWithLoader {
    QELSharedHandle<ZEBTQBody> body = ZEBTQBody::create(u"B");
    RecordingBodyLoader* loader = new RecordingBodyLoader;
    std::shared_ptr<CallLog> log = loader->log();
    BodyWithLoader() { body->SetLoader(loader); }
};

// The loader is given the motion between two placements, not the new placement itself. A move d
// with d * p = t is t * inverse(p), and that is the text expected in the log, followed by Unfix.
// The first SetPosition only establishes p, so its calls are cleared away.
TEST(BodyPlacement, SetPositionTellsTheLoaderTheDelta) {
    BodyWithLoader b;
    const ZEBMathTransformation p = rotZ(1, 2, 3);
    const ZEBMathTransformation t = rotX(0, 0, 5);
    EXPECT_EQ(b.body->SetPosition(p, 0), S_OK);
    b.log->clear();
    // Making Unfix fail tells the two forms of the call apart: with second argument 0 the failure
    // comes back to the caller, with 1 the answer is S_OK.
    b.loader->unfixResult = E_FAIL;
    // Without the world model, the result is the loader's Unfix.
    EXPECT_EQ(b.body->SetPosition(t, 0), E_FAIL);
    ZEBMathTransformation inverse;
    ASSERT_TRUE(p.Inverse(inverse));
    EXPECT_EQ(b.log->calls,
              (std::vector<std::string>{"ApplyTransfo " + RecordingBodyLoader::text(t * inverse), "Unfix"}));
    ZEBMathTransformation stored;
    b.body->GetPosition(stored);
    EXPECT_EQ(stored, t);
    // The same placement again changes nothing and calls nobody.
    b.log->clear();
    EXPECT_EQ(b.body->SetPosition(t, 1), S_OK);
    EXPECT_TRUE(b.log->calls.empty());
    // With the world-model update the result is 0 even when Unfix failed.
    EXPECT_EQ(b.body->SetPosition(p, 1), S_OK);
}

// Binding a world-model body makes the body take over that body's placement and name. Moving the
// body with second argument 1 writes the new placement back to the world-model body.
TEST(BodyPlacement, WorldModelBodySuppliesAndReceivesThePlacement) {
    auto body = ZEBTQBody::create(u"B");
    auto wdm = QELBasicBody3D::create(u"0123456789ABCDEFGHCrank--- IN_WORK");
    wdm->SetPosition(rotZ(1, 0, 0));
    // Set before binding, because SetWDMBody remembers the flag it finds. Starting from false
    // means the later change to true and the restore to false are both visible.
    wdm->setFloating(false);
    body->SetWDMBody(wdm);
    EXPECT_EQ(body->getEntityName(0), u"Crank");
    ZEBMathTransformation got;
    body->GetPosition(got);
    EXPECT_EQ(got, rotZ(1, 0, 0));
    body->SetPosition(rotX(), 1);
    wdm->GetPosition(got);
    EXPECT_EQ(got, rotX());
    // The floating flag is set to the value given, and restored to the one found at binding.
    body->SetFloating(true);
    EXPECT_TRUE(wdm->isFloating());
    body->Restore_Initial_WDMBody_Floating_status();
    EXPECT_FALSE(wdm->isFloating());
}

// The name loses its first 18 characters, then one "---IN_WORK" and one "--- IN_WORK". A name of
// 18 characters or fewer leaves an empty string. In the last case "A---IN_WORKB---
// IN_WORKC---IN_WORK" remains after the prefix; one marker of each spelling goes, and the second
// "---IN_WORK" stays, giving "ABC---IN_WORK".
TEST(BodyPlacement, WorldModelNameTrimming) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"0123456789ABCDEFGHCrank--- IN_WORK", u"Crank"},
        {u"short", u""},
        {u"0123456789ABCDEFGH", u""},
        {u"0123456789ABCDEFGHA---IN_WORKB--- IN_WORKC---IN_WORK", u"AB"
                                                                  u"C---IN_WORK"},
    };
    for (const auto& [name, expected] : cases) {
        auto body = ZEBTQBody::create(u"B");
        auto wdm = QELBasicBody3D::create(name);
        body->SetWDMBody(wdm);
        EXPECT_EQ(body->getEntityName(0), expected) << ZEBToUTF8(name);
    }
}

TEST(BodyMotion, UpdatePositionComposesOnTheLeft) {
    auto body = ZEBTQBody::create(u"B");
    auto sensor = ZEBTQDisplacementSensor::create(u"S");
    body->SetDisplacementSensor(sensor);
    // A sensor that already holds a rotation shows the order of composition. rotX(0, 1, 0) *
    // rotX() has translation (0, 1, 0), while the opposite order would turn that vector off the y
    // axis.
    sensor->SetDisplacement(rotX());
    body->SetPosition(rotZ(1, 0, 0), 0);
    Events events;
    events.listen(*body);
    EXPECT_EQ(body->UpdatePosition(rotX(0, 1, 0), true), S_OK);
    ZEBMathTransformation placement, displacement;
    body->GetPosition(placement);
    // The new motion stands on the left, so it acts on the placement already reached: the
    // translation becomes the turned (1, 0, 0), which a turn about x leaves alone, plus (0, 1, 0),
    // giving (1, 1, 0).
    EXPECT_EQ(placement, rotX(0, 1, 0) * rotZ(1, 0, 0));
    EXPECT_NE(placement, rotZ(1, 0, 0) * rotX(0, 1, 0)) << "the rotations must not commute for this test";
    sensor->GetDisplacement(displacement);
    EXPECT_EQ(displacement, rotX(0, 1, 0) * rotX());
    EXPECT_EQ(events.sources.size(), 1u);
    // An inactive sensor is left alone, and the body still posts.
    sensor->Deactivate();
    body->UpdatePosition(rotZ(), true);
    ZEBMathTransformation unchanged;
    sensor->GetDisplacement(unchanged);
    EXPECT_EQ(unchanged, displacement);
    EXPECT_EQ(events.sources.size(), 2u);
}

// The second argument of UpdatePosition decides what an identity motion does. With true the call
// returns S_OK and posts nothing; with false it runs through the impacted children and each
// reached body posts once.
TEST(BodyMotion, IdentityMovesReachImpactedChildrenOnce) {
    auto a = ZEBTQBody::create(u"A");
    auto b = ZEBTQBody::create(u"B");
    auto c = ZEBTQBody::create(u"C");
    a->AddImpactedChildBody(b);
    b->AddImpactedChildBody(c);
    c->AddImpactedChildBody(a); // a cycle: the move still reaches each body once
    // A link holds its child, so the cycle would keep the three bodies alive after the local
    // handles are gone. The cleanup has to be in place before a failed assertion can leave the
    // test.
    DestroyOnExit cleanup{a, b, c};
    b->SetPosition(rotZ(), 0);
    Events events;
    for (auto* e : {a.get(), b.get(), c.get()})
        events.listen(*e);
    EXPECT_EQ(a->UpdatePosition(ZEBMathTransformation(), true), S_OK);
    EXPECT_TRUE(events.sources.empty());
    EXPECT_EQ(a->UpdatePosition(ZEBMathTransformation(), false), S_OK);
    EXPECT_EQ(events.sources, (std::vector<const void*>{a.get(), b.get(), c.get()}));
    ZEBMathTransformation placement;
    b->GetPosition(placement);
    EXPECT_EQ(placement, rotZ());
    // A moved parent moves its children by the identity: their placements stay.
    events.sources.clear();
    a->UpdatePosition(rotX(), false);
    b->GetPosition(placement);
    EXPECT_EQ(placement, rotZ());
    // Three events although A alone changed its placement: the children post for the identity
    // motion they are given.
    EXPECT_EQ(events.sources.size(), 3u);
}

// R -> (A, B), A -> (C), B -> (C, D), C -> (E): depth first, children in link order, each body once.
TEST(BodyMotion, ImpactedChildrenMoveDepthFirstInLinkOrder) {
    // The vector holds the bodies in the order R, A, B, C, D, E, and the bindings below rely on
    // it. B is bound as bb because b is the vector.
    std::vector<QELSharedHandle<ZEBTQBody>> b = impactedForest<ZEBTQBody>();
    const auto [r, a, bb, c, d, e] = std::tie(b[0], b[1], b[2], b[3], b[4], b[5]);
    DestroyOnExit cleanup(std::vector<QELSharedHandle<ZEBTQEntity>>(b.begin(), b.end()));
    Events events;
    for (const auto& body : b)
        events.listen(*body);
    EXPECT_EQ(r->UpdatePosition(rotX(), false), S_OK);
    // C is reached through A before B has its turn, so B adds just D. Going level by level would
    // give R, A, B, C, D, E instead.
    EXPECT_EQ(events.sources,
              (std::vector<const void*>{r.get(), a.get(), c.get(), e.get(), bb.get(), d.get()}));
}

// A chain of impacted children as long as a file can make it, each body held only by the one
// before it: moving the root reaches the last body, and letting go of the root destroys them all,
// neither taking a call level per body.
TEST(BodyMotion, AMillionDeepChainMovesAndGoesWithoutRecursion) {
    constexpr int Depth = 1'000'000;
    // Taken before the first body exists, so that an equal count at the end means the whole chain
    // is gone, whatever objects lived before the test.
    const std::int64_t live = QELDynamicObject::liveObjectCount();
    Events events;
    QELSharedHandle<ZEBTQBody> root = ZEBTQBody::create(u"B");
    QELSharedHandle<ZEBTQBody> last = root;
    for (int i = 1; i < Depth; ++i) {
        // The handle ends with each pass of the loop, and last moves on to the new body. After the
        // loop a body in the middle is therefore held by its predecessor's link alone.
        const QELSharedHandle<ZEBTQBody> next = ZEBTQBody::create(u"B");
        ASSERT_EQ(last->AddImpactedChildBody(next), S_OK);
        last = next;
    }
    // Listening at the far end is enough: one event from the last body shows that the move
    // travelled the full length.
    events.listen(*last);
    EXPECT_EQ(root->UpdatePosition(rotX(), false), S_OK);
    EXPECT_EQ(events.sources, std::vector<const void*>{last.get()});
    // Has to go before the count is compared, because this handle would keep the last body alive
    // after the rest of the chain.
    last = nullptr;
    root = nullptr;
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), live);
}

// A body linked to itself would be the shortest possible cycle. The call is refused with E_FAIL
// and one report, and the list stays empty.
TEST(BodyLinks, ImpactedChildIsNeverTheBodyItself) {
    ReportCapture reports;
    auto a = ZEBTQBody::create(u"A");
    EXPECT_EQ(a->AddImpactedChildBody(a), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(a->GetImpactedChildBodyCount(), 0);
}

// GetVelocity without a point fails until a velocity has been set, and then leaves its outputs
// untouched, which the (9, 9, 9) start values show. SetVelocity stores the vectors and marks them
// as set even when the loader refuses them; the caller sees the loader's failure in the status.
TEST(BodyKinematics, VelocityFlagAndLoaderRefresh) {
    BodyWithLoader b;
    ZEBMathVector linear(9, 9, 9), angular(9, 9, 9);
    EXPECT_EQ(b.body->GetVelocity(linear, angular), E_FAIL);
    EXPECT_EQ(linear, ZEBMathVector(9, 9, 9));
    b.loader->setVelocityResult = E_FAIL;
    EXPECT_EQ(b.body->SetVelocity(ZEBMathVector(1, 0, 0), ZEBMathVector(0, 1, 0)), E_FAIL);
    EXPECT_EQ(b.body->GetVelocity(linear, angular), S_OK);
    EXPECT_EQ(linear, ZEBMathVector(1, 0, 0));
    // The loader-backed getters refresh the stored vectors and answer 0 even when the loader fails.
    ZEBMathPoint point;
    // The recording loader still fills its outputs when told to fail. The getter with a point
    // therefore hands out (1, 2, 3) in place of the stored (1, 0, 0), answers S_OK and leaves the
    // failure to a report.
    b.loader->getResult = E_FAIL;
    ReportCapture reports;
    EXPECT_EQ(b.body->GetVelocity(linear, angular, point), S_OK);
    EXPECT_EQ(linear, ZEBMathVector(1, 2, 3));
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(b.body->GetAcceleration(linear, angular, point), S_OK);
    EXPECT_EQ(angular, ZEBMathVector(4, 5, 6));
    ZEBMathVector lv, av, la, aa;
    // Starts at 0 so that the 7 read afterwards must have come from the loader.
    unsigned char flag = 0;
    ZEBMathLine line;
    EXPECT_EQ(b.body->GetVelocityAndAcceleration(lv, av, la, aa, point, flag, line,
                                                 ZEBITQBodyLoader::Unspecified, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(aa, ZEBMathVector(1, 2, 3));
}

// Of the four calls, the first and the third change the state and reach the loader; the second and
// the fourth repeat it and stay silent. SetFix(false) has the same effect as Unfix.
TEST(BodyFixing, LoaderHearsOnlyOfChanges) {
    BodyWithLoader b;
    b.body->Fix();
    b.body->Fix();
    b.body->SetFix(false);
    b.body->Unfix();
    EXPECT_EQ(b.log->calls, (std::vector<std::string>{"Fix", "Unfix"}));
    EXPECT_FALSE(b.body->IsFixed());
}

// The list calls share one scheme: S_OK for a change, S_FALSE for a duplicate link or for removing
// something not linked, and E_FAIL with a report for null. The displacement sensor is a single
// slot and answers differently.
TEST(BodyLinks, StatusesOfEveryList) {
    ReportCapture reports;
    auto body = ZEBTQBody::create(u"B");
    auto joint = ZEBTQTestJoint::create(u"J");
    EXPECT_EQ(body->LinkToJoint(joint), S_OK);
    // The same joint through a handle of its base type still counts as a duplicate, so the
    // comparison is on the object and not on the handle's type.
    EXPECT_EQ(body->LinkToJoint(QELSharedHandle<ZEBTQJoint>(joint)), S_FALSE);
    EXPECT_EQ(body->RemoveJoint(ZEBTQTestJoint::create(u"Other")), S_FALSE);
    EXPECT_EQ(body->AddGeometry(nullptr), E_FAIL);
    EXPECT_EQ(body->RemoveShape(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
    // Starts out non-null, which makes it visible that a failed lookup clears the handle.
    QELSharedHandle<ZEBTQGeometry> g = ZEBTQTestGeometry::create(u"G");
    EXPECT_EQ(body->GetGeometry(-1, g), E_FAIL);
    EXPECT_TRUE(g.isNull());
    EXPECT_EQ(body->GetGeometry(0, g), E_FAIL);

    auto sensor = ZEBTQDisplacementSensor::create(u"S");
    body->SetDisplacementSensor(sensor);
    reports.reset();
    // Removing null is reported and yet answers S_OK, and removing a sensor that is not the linked
    // one also answers S_OK. Neither empties the slot, as the next lookup confirms, so the status
    // does not say whether a sensor was removed.
    EXPECT_EQ(body->RemoveDisplacementSensor(nullptr), S_OK);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(body->RemoveDisplacementSensor(ZEBTQDisplacementSensor::create(u"Other")), S_OK);
    QELSharedHandle<ZEBTQDisplacementSensor> got;
    EXPECT_EQ(body->GetDisplacementSensor(got), S_OK);
    EXPECT_EQ(body->RemoveDisplacementSensor(sensor), S_OK);
    EXPECT_EQ(body->GetDisplacementSensor(got), E_FAIL);
}

TEST(BodyWorldModel, AddBodyNestsTheWorldModelBodies) {
    auto parent = ZEBTQBody::create(u"P");
    auto child = ZEBTQBody::create(u"C");
    auto wp = QELBasicBody3D::create(u"wp");
    auto wc = QELBasicBody3D::create(u"wc");
    EXPECT_EQ(parent->AddBody(child), S_OK); // no world-model body yet: nothing
    parent->SetWDMBody(wp);
    child->SetWDMBody(wc);
    EXPECT_EQ(parent->AddBody(child), S_OK);
    // One entry: the first AddBody left nothing behind to be caught up on when the world-model
    // bodies were set.
    EXPECT_EQ(wp->getBodies(), (std::vector<QELSharedHandle<QELBasicBody3D>>{wc}));
}

// Placement and the fixed flag travel with the copy, while the geometry link does not, even with
// DeepCopy. The velocity was not set on the source, so the getter without a point fails on the
// copy too.
TEST(BodyClone, CopiesStateButNoLinks) {
    auto body = ZEBTQBody::create(u"B");
    body->SetPosition(rotZ(1, 2, 3), 0);
    body->SetMass(4);
    body->Fix();
    body->AddGeometry(ZEBTQTestGeometry::create(u"G"));
    auto copy = ZEBTQBody::clone(body, QELDynamicObject::DeepCopy);
    ZEBMathTransformation placement;
    copy->GetPosition(placement);
    EXPECT_EQ(placement, rotZ(1, 2, 3));
    EXPECT_TRUE(copy->IsFixed());
    EXPECT_EQ(copy->GetGeometryCount(), 0);
    ZEBMathVector l, a;
    EXPECT_EQ(copy->GetVelocity(l, a), E_FAIL);
}

} // namespace
