/*
 * Checks the planar body ZEBTQBody2D, and in particular that its state stays apart from the state
 * of its base class ZEBTQBody. The tests drive a body through its setters and moves, then compare
 * stored values, HRESULTs, captured reports and, where a recording loader is attached, the exact
 * sequence of loader calls. Events is the second witness: it subscribes to bodies and records
 * which of them posted, and in what order. Three placements must not be confused: the planar one,
 * the position of the plane in space, and the body level's own.
 */
#include "support/ModelBuilder.h"
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

using namespace zebtq_test;

namespace {

// Exact planar quarter turns (counter-clockwise) with translations, and a pure translation.
ZEBMathTransformation2D quarter(double tx = 0, double ty = 0) {
    // Takes (x, y) to (-y + tx, x + ty), so quarter(1, 0) sends (1, 0) to (1, 1). With entries of
    // 0 and ±1 and small whole translations, products and inverses stay exact in double, which is
    // what lets the tests compare with EXPECT_EQ and by text instead of a tolerance.
    return ZEBMathTransformation2D(ZEBMath2x2Matrix(0, -1, 1, 0), ZEBMathVector2D(tx, ty));
}
ZEBMathTransformation2D shift(double tx, double ty) {
    // The default matrix stands for no rotation, so the result differs from the identity by its
    // translation alone.
    return ZEBMathTransformation2D(ZEBMath2x2Matrix(), ZEBMathVector2D(tx, ty));
}
// A spatial quarter turn about x.
ZEBMathTransformation rotX(double tz = 0) {
    // Takes (x, y, z) to (x, -z, y + tz).
    return ZEBMathTransformation(ZEBMath3x3Matrix(1, 0, 0, 0, 0, -1, 0, 1, 0), ZEBMathVector(0, 0, tz));
}

// Records the posting agent of each notification received. The number of entries counts the posts
// and their order shows the order in which bodies were reached, so one instance can listen to
// several bodies.
struct Events {
    // Plain addresses, compared for identity with what get() returns; they keep no body alive.
    std::vector<const void*> sources;
    void onEvent(const QELSharedConstPointer<QELNotificationAgent>& s, const QELEventMask&) {
        sources.push_back(s.get());
    }
    // The subscription carries the address of this object, so a copied or moved Events would not
    // receive the posts. Bit 9 is the one under which the moves in these tests are observed.
    void listen(QELNotificationAgent& agent) {
        QELEventMask mask;
        mask.set(9);
        agent.addSubscriber({this, &Events::onEvent}, mask);
    }
};

// A planar body with a recording loader already attached. Tests set the loader's answers through
// the raw pointer and read what was called from the log.
struct Body2DWithLoader {
    QELSharedHandle<ZEBTQBody2D> body = ZEBTQBody2D::create(u"B");
    // Members are initialised in declaration order: log is taken from loader, so loader has to
    // stay declared before it.
    RecordingBody2DLoader* loader = new RecordingBody2DLoader;
    std::shared_ptr<CallLog> log = loader->log();
    Body2DWithLoader() { body->SetLoader(loader); }
};

using Calls = std::vector<std::string>;
// Turns the generic entity handles of the list table into the handle type each method takes. A
// null handle converts to a null one, which the table relies on to test null arguments.
template <class T> using H = QELSharedHandle<T>;

// A planar body is a body by its class chain and its handles; a body is no planar body.
TEST(Body2DClass, ABodyByItsChainAndItsHandles) {
    QELSharedHandle<ZEBTQEntity> made;
    ASSERT_EQ(ZEBTQFactory::Create("ZEBTQBody2D", made), S_OK);
    EXPECT_TRUE(made->isDerivedFrom(ZEBTQBody::ClassInfo()));
    EXPECT_TRUE(made->isInstanceOf(ZEBTQBody2D::ClassInfo()));
    // isInstanceOf asks for the exact class, while isDerivedFrom above follows the chain; that is
    // why the same object answers true there and false here.
    EXPECT_FALSE(made->isInstanceOf(ZEBTQBody::ClassInfo()));
    EXPECT_EQ(made->getEntityName(0), u"");
    QELSharedHandle<ZEBTQBody> asBody(made);
    EXPECT_TRUE(asBody);
    QELSharedHandle<ZEBTQEntity> body = ZEBTQBody::create(u"B");
    EXPECT_FALSE(body->isDerivedFrom(ZEBTQBody2D::ClassInfo()));
    // The braces matter: with parentheses the statement would declare a new empty handle named
    // body, convert nothing and throw nothing.
    EXPECT_THROW(QELSharedHandle<ZEBTQBody2D>{body}, QELEInvalidCast);
}

TEST(Body2DPlacement, SetPositionHandsTheLoaderTheDeltaThenUnfix) {
    Body2DWithLoader b;
    // The loader gets the move that leads from the stored placement to the new one, not the new
    // placement itself. From the identity the two are equal, so the second SetPosition is the one
    // that tells them apart.
    const ZEBMathTransformation2D p = quarter(1, 2);
    const ZEBMathTransformation2D t = quarter(0, 5) * quarter();
    EXPECT_EQ(b.body->SetPosition(p), S_OK);
    EXPECT_EQ(b.log->calls, (Calls{"ApplyTransfo2D " + RecordingBody2DLoader::text(p), "Unfix"}))
        << "from the identity, the delta is the placement";
    b.log->clear();
    // The answer is Unfix's, whatever ApplyTransfo2D answered (a failure there is reported).
    ReportCapture reports;
    // The two answers differ so that the returned status shows which call it came from. Unfix is
    // still called after the failure, and the new placement is still stored.
    b.loader->applyResult = E_FAIL;
    b.loader->unfixResult = S_FALSE;
    EXPECT_EQ(b.body->SetPosition(t), S_FALSE);
    EXPECT_EQ(reports.count(), 1);
    ZEBMathTransformation2D inverse;
    ASSERT_TRUE(p.Inverse(inverse));
    // The delta must satisfy delta * p = t, hence the inverse on the right. Here p turns by a
    // quarter and shifts by (1, 2), and t is a half turn with shift (0, 5); with the right-hand
    // factor applied first, the delta is quarter(2, 4), while the other order would give a shift
    // of (3, 1).
    const ZEBMathTransformation2D delta = t * inverse;
    EXPECT_NE(delta, inverse * t) << "the product's order must matter for this test";
    EXPECT_EQ(b.log->calls, (Calls{"ApplyTransfo2D " + RecordingBody2DLoader::text(delta), "Unfix"}));
    ZEBMathTransformation2D stored;
    b.body->GetPosition(stored);
    EXPECT_EQ(stored, t);
    // The stored placement again: nothing is called, nothing changes, S_OK whatever Unfix says.
    b.log->clear();
    // With E_FAIL prepared, an S_OK from the next call can only mean that Unfix was not reached.
    b.loader->unfixResult = E_FAIL;
    EXPECT_EQ(b.body->SetPosition(t), S_OK);
    EXPECT_TRUE(b.log->calls.empty());
    // A pure translation is no identity: it goes to the loader.
    EXPECT_EQ(b.body->SetPosition(shift(3, 0) * t), E_FAIL);
    // The delta is (shift * t) * inverse of t, which leaves shift(3, 0), whatever rotation t
    // holds.
    EXPECT_EQ(b.log->calls, (Calls{"ApplyTransfo2D " + RecordingBody2DLoader::text(shift(3, 0)), "Unfix"}));
    // None of this touched the plane or the body level's placement.
    ZEBMathTransformation plane, placement;
    b.body->Get3DPosition(plane);
    // Naming the class picks the base version of GetPosition, which deals with a spatial
    // transformation, instead of the planar one.
    b.body->ZEBTQBody::GetPosition(placement);
    EXPECT_TRUE(plane.IsIdentity());
    EXPECT_TRUE(placement.IsIdentity());
    // Moves tell no loader.
    b.log->clear();
    b.body->UpdatePosition(quarter(), true);
    b.body->Update3DPosition(rotX(), true);
    EXPECT_TRUE(b.log->calls.empty());
}

TEST(Body2DPlacement, WithoutALoaderTheRequestsStatusAndApplyAlone) {
    auto body = ZEBTQBody2D::create(u"B");
    // With nobody to ask, there is no status to pass on, and both requests answer S_OK.
    EXPECT_EQ(body->SetPosition(quarter()), S_OK);
    EXPECT_EQ(body->ApplyBody2DLoaderTransfo(quarter()), S_OK);
    // A host loader that is not a planar one: no planar loader, S_OK.
    body->SetLoader(new RecordingBodyLoader);
    // A non-null start value, never dereferenced: finding nullptr afterwards proves that GetLoader
    // wrote the output, even though it answers S_OK.
    ZEBITQBody2DLoader* planar = reinterpret_cast<ZEBITQBody2DLoader*>(1);
    EXPECT_EQ(body->GetLoader(planar), S_OK);
    EXPECT_EQ(planar, nullptr);
    // This differs from the stored quarter(), so the shortcut for an unchanged placement does not
    // apply and the planar loader is really looked for.
    EXPECT_EQ(body->SetPosition(quarter(1, 0)), S_OK);

    // ApplyBody2DLoaderTransfo tells the loader and leaves the placement.
    Body2DWithLoader b;
    // S_FALSE differs from the S_OK of the case without a loader, so the status is seen to come
    // from Unfix.
    b.loader->unfixResult = S_FALSE;
    EXPECT_EQ(b.body->ApplyBody2DLoaderTransfo(quarter(1, 1)), S_FALSE);
    EXPECT_EQ(b.log->calls, (Calls{"ApplyTransfo2D " + RecordingBody2DLoader::text(quarter(1, 1)), "Unfix"}));
    ZEBMathTransformation2D stored;
    b.body->GetPosition(stored);
    EXPECT_EQ(stored, ZEBMathTransformation2D());
}

TEST(Body2DMotion, UpdatePositionMovesInThePlaneAndUpdate3DPositionMovesThePlane) {
    auto body = ZEBTQBody2D::create(u"B");
    DestroyOnExit cleanup{body};
    body->SetPosition(quarter(1, 0));
    body->Set3DPosition(rotX(2));
    // Listening starts after the two setters, so nothing they might post enters the counts below.
    Events events;
    events.listen(*body);
    EXPECT_EQ(body->UpdatePosition(quarter(0, 1), true), S_OK);
    ZEBMathTransformation2D placement;
    body->GetPosition(placement);
    // A move is multiplied on the left of the stored placement. Both orders give a half turn, but
    // this one shifts by (0, 1) + (0, 1) = (0, 2), whereas the reverse shifts by (0, 0); only the
    // shift can reveal a swapped product.
    EXPECT_EQ(placement, quarter(0, 1) * quarter(1, 0));
    EXPECT_NE(placement, quarter(1, 0) * quarter(0, 1)) << "the order must matter for this test";
    ZEBMathTransformation plane;
    body->Get3DPosition(plane);
    EXPECT_EQ(plane, rotX(2)) << "UpdatePosition leaves the plane";
    EXPECT_EQ(events.sources.size(), 1u);

    EXPECT_EQ(body->Update3DPosition(rotX(), true), S_OK);
    body->Get3DPosition(plane);
    // The same left-hand rule in space: the shift (0, 0, 2) of the old plane is itself turned to
    // (0, -2, 0).
    EXPECT_EQ(plane, rotX() * rotX(2));
    ZEBMathTransformation2D unchanged;
    body->GetPosition(unchanged);
    EXPECT_EQ(unchanged, placement) << "Update3DPosition leaves the planar placement";
    EXPECT_EQ(events.sources.size(), 2u);

    // Identities: skipped when asked, posted otherwise. A pure translation is no identity.
    EXPECT_EQ(body->UpdatePosition(ZEBMathTransformation2D(), true), S_OK);
    EXPECT_EQ(body->Update3DPosition(ZEBMathTransformation(), true), S_OK);
    EXPECT_EQ(events.sources.size(), 2u);
    // The second argument asks to skip identities. With false the post goes out although nothing
    // moves, so these two calls raise the count from 2 to 4.
    EXPECT_EQ(body->Update3DPosition(ZEBMathTransformation(), false), S_OK);
    EXPECT_EQ(body->UpdatePosition(ZEBMathTransformation2D(), false), S_OK);
    EXPECT_EQ(events.sources.size(), 4u);
    EXPECT_EQ(body->UpdatePosition(shift(0, 1), true), S_OK);
    EXPECT_EQ(events.sources.size(), 5u);
    body->GetPosition(placement);
    // The half turn with shift (0, 2) becomes a half turn with shift (0, 3).
    EXPECT_EQ(placement, shift(0, 1) * unchanged);
    // The body level's placement never moved.
    ZEBMathTransformation spatial;
    body->ZEBTQBody::GetPosition(spatial);
    EXPECT_TRUE(spatial.IsIdentity());
}

TEST(Body2DMotion, TheSensorComposesActiveMovesAndTheBodyAlwaysPosts) {
    auto body = ZEBTQBody2D::create(u"B");
    auto sensor = ZEBTQDisplacementSensor2D::create(u"S");
    // Body and sensor are linked from both sides by separate calls.
    body->SetDisplacementSensor(sensor);
    sensor->SetBody(body);
    DestroyOnExit cleanup{body, sensor};
    sensor->SetDisplacement(quarter(1, 0));
    Events events;
    events.listen(*body);
    body->UpdatePosition(quarter(0, 1), true);
    ZEBMathTransformation2D displacement;
    sensor->GetDisplacement(displacement);
    // The sensor composes as the body does, the new move on the left: a half turn with shift (0,
    // 2).
    EXPECT_EQ(displacement, quarter(0, 1) * quarter(1, 0));
    // Moving the plane leaves the sensor.
    body->Update3DPosition(rotX(), true);
    ZEBMathTransformation2D same;
    sensor->GetDisplacement(same);
    EXPECT_EQ(same, displacement);
    // An inactive sensor keeps the displacement it had, but the body still moves and posts.
    sensor->Deactivate();
    body->UpdatePosition(quarter(), true);
    sensor->GetDisplacement(same);
    EXPECT_EQ(same, displacement);
    // One post for each of the three moves: the planar one, the one of the plane, and the one made
    // with the sensor inactive.
    EXPECT_EQ(events.sources.size(), 3u);
}

// R -> (A, B), A -> (C), B -> (C, D), C -> (E, R): depth first, children in link order, each body
// once, a cycle included; the children keep their placements; Update3DPosition reaches no child.
TEST(Body2DMotion, ImpactedChildrenMoveDepthFirstInLinkOrderOnce) {
    std::vector<QELSharedHandle<ZEBTQBody2D>> b = impactedForest<ZEBTQBody2D>();
    // std::tie makes a tuple of references, so these names are the handles inside the vector, not
    // copies. They follow the vector's order, in which B comes before C.
    const auto [r, a, bb, c, d, e] = std::tie(b[0], b[1], b[2], b[3], b[4], b[5]);
    c->AddImpactedChildBody(r);
    DestroyOnExit cleanup(std::vector<QELSharedHandle<ZEBTQEntity>>(b.begin(), b.end()));
    // A 3D impacted child of the body level is not a planar one.
    auto spatial = ZEBTQBody::create(u"S");
    r->ZEBTQBody::AddImpactedChildBody(spatial);
    cleanup.add(spatial);
    // A placement of its own lets C show below that being reached by the parent's move does not
    // change it.
    c->SetPosition(quarter(1, 1));
    Events events;
    for (const auto& body : b)
        events.listen(*body);
    events.listen(*spatial);
    // A skipped identity stops at the root: the children are not told either.
    EXPECT_EQ(r->UpdatePosition(ZEBMathTransformation2D(), true), S_OK);
    EXPECT_TRUE(events.sources.empty());
    EXPECT_EQ(r->UpdatePosition(quarter(), false), S_OK);
    // From R the walk goes to A, C and E. C's link back to R is ignored as R was reached already;
    // then comes B, whose child C is skipped for the same reason, and last D. The spatial child S
    // does not appear.
    EXPECT_EQ(events.sources,
              (std::vector<const void*>{r.get(), a.get(), c.get(), e.get(), bb.get(), d.get()}));
    ZEBMathTransformation2D placement;
    c->GetPosition(placement);
    EXPECT_EQ(placement, quarter(1, 1));
    r->GetPosition(placement);
    EXPECT_EQ(placement, quarter());
    events.sources.clear();
    r->Update3DPosition(rotX(), false);
    EXPECT_EQ(events.sources, std::vector<const void*>{r.get()});
}

// A chain of planar impacted children as long as a file can make it: moving the root reaches the
// last body without a call level per body.
TEST(Body2DMotion, AMillionDeepChainMoves) {
    constexpr int Depth = 1'000'000;
    std::vector<QELSharedHandle<ZEBTQEntity>> all;
    // Every body is held here as well as by its parent's link, which is what makes the ordered
    // destruction at the end possible.
    all.reserve(Depth);
    QELSharedHandle<ZEBTQBody2D> root = ZEBTQBody2D::create(u"B");
    QELSharedHandle<ZEBTQBody2D> last = root;
    all.push_back(root);
    for (int i = 1; i < Depth; ++i) {
        const QELSharedHandle<ZEBTQBody2D> next = ZEBTQBody2D::create(u"B");
        ASSERT_EQ(last->AddImpactedChildBody(next), S_OK);
        all.push_back(next);
        last = next;
    }
    // Listening to the last body alone is enough: its post can only come from a walk through the
    // whole chain.
    Events events;
    events.listen(*last);
    EXPECT_EQ(root->UpdatePosition(quarter(), false), S_OK);
    EXPECT_EQ(events.sources, std::vector<const void*>{last.get()});
    // Destroyed from the last one up, so that no body is the last holder of the next.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        ZEBTQEntity::destroy(*it);
}

// Flags for the plane, for the position of the plane and for the body level. Each is changed while
// others are set, so a shared flag would show.
TEST(Body2DFixing, TheThreeFixedFlagsStayApart) {
    Body2DWithLoader b;
    b.body->Fix2D();
    // Fixing twice is harmless and silent: the log at the end holds a single Fix2D.
    b.body->Fix2D();
    EXPECT_TRUE(b.body->IsFixed2D());
    EXPECT_FALSE(b.body->IsFixed3D());
    EXPECT_FALSE(b.body->IsFixed());
    b.body->SetFix3D(true);
    EXPECT_TRUE(b.body->IsFixed3D());
    EXPECT_FALSE(b.body->IsFixed());
    b.body->Fix();
    // SetFix2D(false) already clears the flag and tells the loader, so the Unfix2D that follows
    // finds nothing to change and adds no call.
    b.body->SetFix2D(false);
    b.body->Unfix2D();
    EXPECT_FALSE(b.body->IsFixed2D());
    EXPECT_TRUE(b.body->IsFixed3D());
    EXPECT_TRUE(b.body->IsFixed());
    b.body->Unfix3D();
    EXPECT_FALSE(b.body->IsFixed3D());
    // Each change told once, each to its own loader operation.
    EXPECT_EQ(b.log->calls, (Calls{"Fix2D", "Fix3D", "Fix", "Unfix2D", "Unfix3D"}));
}

TEST(Body2DKinematics, VelocityFlagAndLoaderRefresh) {
    Body2DWithLoader b;
    // The 9s are there to be left alone: a velocity that was never set answers E_FAIL and does not
    // write to the outputs.
    ZEBMathVector2D linear(9, 9);
    double angular = 9;
    EXPECT_EQ(b.body->GetVelocity(linear, angular), E_FAIL);
    EXPECT_EQ(linear, ZEBMathVector2D(9, 9));
    // The loader's answer is passed on, yet the velocity is stored all the same, as the next read
    // shows.
    b.loader->setVelocityResult = S_FALSE;
    EXPECT_EQ(b.body->SetVelocity(ZEBMathVector2D(1, -1), 0.5), S_FALSE);
    EXPECT_EQ(b.body->GetVelocity(linear, angular), S_OK);
    EXPECT_EQ(linear, ZEBMathVector2D(1, -1));
    EXPECT_EQ(angular, 0.5);
    // The body level's velocity is apart.
    ZEBMathVector l3, a3;
    EXPECT_EQ(b.body->ZEBTQBody::GetVelocity(l3, a3), E_FAIL);

    ZEBMathPoint2D point;
    ReportCapture reports;
    // The overloads taking a point first ask the loader for fresh values. A failure there is
    // reported but not returned, and the outputs become (1, 2) and 3 instead of the (1, -1) and
    // 0.5 set before.
    b.loader->getResult = E_FAIL;
    EXPECT_EQ(b.body->GetVelocity(linear, angular, point), S_OK);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(linear, ZEBMathVector2D(1, 2));
    EXPECT_EQ(angular, 3);
    b.loader->getResult = S_OK;
    b.loader->refreshedLinear2D = ZEBMathVector2D(4, 5);
    b.loader->refreshedAngular2D = 6;
    EXPECT_EQ(b.body->GetAcceleration(linear, angular, point), S_OK);
    // Without a point the stored value is read and the loader is not asked. It is now (4, 5), so
    // the refresh just before was kept in the body.
    EXPECT_EQ(b.body->GetAcceleration(linear, angular), S_OK);
    EXPECT_EQ(linear, ZEBMathVector2D(4, 5));
    // Overwrites the stored acceleration, which makes the combined read below meaningful: it
    // returns (4, 5) and 6 again, so it did refresh from the loader.
    EXPECT_EQ(b.body->SetAcceleration(ZEBMathVector2D(7, 8), 9), S_OK);
    ZEBMathVector2D lv, la;
    double av = 0, aa = 0;
    unsigned char flag = 0;
    ZEBMathPoint2D second;
    EXPECT_EQ(b.body->GetVelocityAndAcceleration(lv, av, la, aa, point, flag, second,
                                                 ZEBTQBody::PointWhereToComputeVelAndAcc{}, nullptr, nullptr,
                                                 nullptr),
              S_OK);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(la, ZEBMathVector2D(4, 5));
    EXPECT_EQ(aa, 6);
    // The overload without the flag and the second point ends in the same loader operation, hence
    // its second entry in the log.
    EXPECT_EQ(b.body->GetVelocityAndAcceleration(lv, av, la, aa, point,
                                                 ZEBTQBody::PointWhereToComputeVelAndAcc{}, nullptr, nullptr,
                                                 nullptr),
              S_OK);
    b.body->ActivateVelocityAndAccelerationComputationForKIN();
    // Only calls that involve the loader appear: the reads without a point and SetAcceleration
    // leave no trace.
    EXPECT_EQ(b.log->calls,
              (Calls{"SetVelocity2D", "GetVelocity2D", "GetAcceleration2D", "GetVelocityAndAcceleration2D",
                     "GetVelocityAndAcceleration2D", "ActivateForKIN"}));
}

TEST(Body2DProperties, PlanarMassPropertiesApartFromTheBodys) {
    auto body = ZEBTQBody2D::create(u"B");
    body->SetMass(2.5);
    body->ZEBTQBody::SetMass(7);
    body->SetCenterOfGravity(ZEBMathPoint2D(1, 2));
    // Four different entries, not symmetric, so a transposed or reordered matrix would not compare
    // equal.
    body->SetInertiaMatrix(ZEBMath2x2Matrix(1, 2, 3, 4));
    double mass = 0;
    body->GetMass(mass);
    EXPECT_EQ(mass, 2.5);
    body->ZEBTQBody::GetMass(mass);
    EXPECT_EQ(mass, 7);
    ZEBMathPoint2D centre;
    body->GetCenterOfGravity(centre);
    EXPECT_EQ(centre, ZEBMathPoint2D(1, 2));
    ZEBMath2x2Matrix inertia;
    body->GetInertiaMatrix(inertia);
    EXPECT_EQ(inertia, ZEBMath2x2Matrix(1, 2, 3, 4));
}

TEST(Body2DLinks, SketchAndSensorStatuses) {
    ReportCapture reports;
    auto body = ZEBTQBody2D::create(u"B");
    auto sketch = ZEBTQSketch::create(u"K");
    QELSharedHandle<ZEBTQSketch> got;
    EXPECT_EQ(body->GetSketch(got), E_FAIL);
    EXPECT_EQ(body->SetSketch(sketch), S_OK);
    // Null is refused with a report and does not serve to remove the sketch.
    EXPECT_EQ(body->SetSketch(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(body->GetSketch(got), S_OK);
    EXPECT_EQ(got, sketch) << "a null sketch keeps the stored one";

    auto sensor = ZEBTQDisplacementSensor2D::create(u"S");
    auto other = ZEBTQDisplacementSensor2D::create(u"T");
    QELSharedHandle<ZEBTQDisplacementSensor2D> held;
    EXPECT_EQ(body->GetDisplacementSensor(held), E_FAIL);
    body->SetDisplacementSensor(sensor);
    reports.reset();
    EXPECT_EQ(body->RemoveDisplacementSensor(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    // Removing a sensor other than the linked one is no error but changes nothing, as the next
    // read confirms.
    EXPECT_EQ(body->RemoveDisplacementSensor(other), S_FALSE);
    EXPECT_EQ(body->GetDisplacementSensor(held), S_OK);
    EXPECT_EQ(body->RemoveDisplacementSensor(sensor), S_OK);
    EXPECT_EQ(body->GetDisplacementSensor(held), E_FAIL);
    // The handle still held the sensor from the successful read, so this shows that a failing read
    // clears its output.
    EXPECT_TRUE(held.isNull());
    // The body level's sensor is apart, and answers as it does.
    EXPECT_EQ(body->ZEBTQBody::RemoveDisplacementSensor(nullptr), S_OK);
}

// Every planar list: the statuses of add, get and remove, and the body level's lists left alone.
TEST(Body2DLinks, StatusesOfEveryPlanarList) {
    ReportCapture reports;
    auto body = ZEBTQBody2D::create(u"B");
    auto point = ZEBTQPoint2D::create(u"P");
    auto joint = ZEBTQTestJoint2D::create(u"J");
    auto shape = ZEBTQTestShape2D::create(u"S");
    auto child = ZEBTQBody2D::create(u"C");
    DestroyOnExit cleanup{body, point, joint, shape, child};
    // One row per planar list, with its methods wrapped to a common signature over entity handles,
    // so that the same sequence of checks runs on all four. A new planar list needs only a new
    // row.
    struct List {
        const char* name;
        std::function<HRESULT(const QELSharedHandle<ZEBTQEntity>&)> add, remove;
        std::function<int()> count;
        std::function<HRESULT(int, QELSharedHandle<ZEBTQEntity>&)> get;
        QELSharedHandle<ZEBTQEntity> partner;
    };
    const List lists[] = {
        {"geometries", [&](const auto& e) { return body->AddGeometry(H<ZEBTQGeometry2D>(e)); },
         [&](const auto& e) { return body->RemoveGeometry(H<ZEBTQGeometry2D>(e)); },
         [&] { return body->GetGeometryCount(); },
         [&](int i, auto& out) {
             // GetGeometry writes to a handle of its own type, so a typed local is filled and then
             // copied to the generic output, whatever the status.
             H<ZEBTQGeometry2D> g;
             const HRESULT r = body->GetGeometry(i, g);
             out = g;
             return r;
         },
         point},
        {"joints", [&](const auto& e) { return body->LinkToJoint(H<ZEBTQJoint2D>(e)); },
         [&](const auto& e) { return body->RemoveJoint(H<ZEBTQJoint2D>(e)); },
         [&] { return body->GetLinkedJointCount(); },
         [&](int i, auto& out) {
             H<ZEBTQJoint2D> j;
             const HRESULT r = body->GetLinkedJoint(i, j);
             out = j;
             return r;
         },
         joint},
        {"shapes", [&](const auto& e) { return body->LinkToShape(H<ZEBTQShape2D>(e)); },
         [&](const auto& e) { return body->RemoveShape(H<ZEBTQShape2D>(e)); },
         [&] { return body->GetLinkedShapeCount(); },
         [&](int i, auto& out) {
             H<ZEBTQShape2D> s;
             const HRESULT r = body->GetLinkedShape(i, s);
             out = s;
             return r;
         },
         shape},
        {"impacted children", [&](const auto& e) { return body->AddImpactedChildBody(H<ZEBTQBody2D>(e)); },
         [&](const auto& e) { return body->RemoveBody(H<ZEBTQBody2D>(e)); },
         [&] { return body->GetImpactedChildBodyCount(); },
         [&](int i, auto& out) {
             H<ZEBTQBody2D> c;
             const HRESULT r = body->GetImpactedChildBody(i, c);
             out = c;
             return r;
         },
         child},
    };
    for (const List& list : lists) {
        // Restarts the count for each row; the 2 expected below are one report for the null add
        // and one for the null remove.
        reports.reset();
        EXPECT_EQ(list.add(nullptr), E_FAIL) << list.name;
        EXPECT_EQ(list.remove(nullptr), E_FAIL) << list.name;
        EXPECT_EQ(reports.count(), 2) << list.name;
        // Order matters from here: the partner is not linked yet, so removal answers S_FALSE; the
        // first add links it, and the second finds it there and leaves the count at 1.
        EXPECT_EQ(list.remove(list.partner), S_FALSE) << list.name;
        EXPECT_EQ(list.add(list.partner), S_OK) << list.name;
        EXPECT_EQ(list.add(list.partner), S_FALSE) << list.name;
        EXPECT_EQ(list.count(), 1) << list.name;
        QELSharedHandle<ZEBTQEntity> got;
        EXPECT_EQ(list.get(0, got), S_OK) << list.name;
        EXPECT_EQ(got, list.partner) << list.name;
        // With one entry, index 1 is the first one past the end.
        EXPECT_EQ(list.get(1, got), E_FAIL) << list.name;
        EXPECT_TRUE(got.isNull()) << list.name;
        EXPECT_EQ(list.get(-1, got), E_FAIL) << list.name;
        EXPECT_EQ(list.remove(list.partner), S_OK) << list.name;
        EXPECT_EQ(list.count(), 0) << list.name;
        // Linked again so that all four planar lists hold an entry when the body level's lists are
        // checked.
        EXPECT_EQ(list.add(list.partner), S_OK) << list.name;
    }
    // The planar body is never its own planar impacted child.
    reports.reset();
    EXPECT_EQ(body->AddImpactedChildBody(body), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    // The one child is the partner linked by the last row; the refused body was not added.
    EXPECT_EQ(body->GetImpactedChildBodyCount(), 1);
    // The body level's lists stayed empty.
    EXPECT_EQ(body->ZEBTQBody::GetGeometryCount(), 0);
    EXPECT_EQ(body->ZEBTQBody::GetLinkedJointCount(), 0);
    EXPECT_EQ(body->ZEBTQBody::GetLinkedShapeCount(), 0);
    EXPECT_EQ(body->ZEBTQBody::GetImpactedChildBodyCount(), 0);
}

// Nearly every value set here differs from its neighbours, such as rotX(4) for the plane and
// rotX(1) for the body level, so a value copied to the wrong place would be noticed.
TEST(Body2DClone, CopiesThePlanarStateButNoLinks) {
    auto body = ZEBTQBody2D::create(u"B");
    auto sketch = ZEBTQSketch::create(u"K");
    auto point = ZEBTQPoint2D::create(u"P");
    auto sensor = ZEBTQDisplacementSensor2D::create(u"S");
    DestroyOnExit cleanup{body, point};
    body->SetSketch(sketch);
    body->AddGeometry(point);
    body->SetDisplacementSensor(sensor);
    body->Fix2D();
    body->Fix3D();
    body->Fix();
    body->SetMass(3);
    body->SetCenterOfGravity(ZEBMathPoint2D(1, 2));
    body->SetInertiaMatrix(ZEBMath2x2Matrix(5, 0, 0, 6));
    body->SetPosition(quarter(1, 2));
    body->Set3DPosition(rotX(4));
    body->SetVelocity(ZEBMathVector2D(1, 1), 2);
    body->SetAcceleration(ZEBMathVector2D(3, 3), 4);
    body->ZEBTQBody::SetPosition(rotX(1), 0);

    auto copy = ZEBTQBody2D::clone(body, QELDynamicObject::DeepCopy);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isInstanceOf(ZEBTQBody2D::ClassInfo()));
    EXPECT_TRUE(copy->IsFixed2D());
    EXPECT_TRUE(copy->IsFixed3D());
    EXPECT_TRUE(copy->IsFixed()) << "the body part is copied too";
    double mass = 0;
    copy->GetMass(mass);
    EXPECT_EQ(mass, 3);
    ZEBMathPoint2D centre;
    copy->GetCenterOfGravity(centre);
    EXPECT_EQ(centre, ZEBMathPoint2D(1, 2));
    ZEBMath2x2Matrix inertia;
    copy->GetInertiaMatrix(inertia);
    EXPECT_EQ(inertia, ZEBMath2x2Matrix(5, 0, 0, 6));
    ZEBMathTransformation2D placement;
    copy->GetPosition(placement);
    EXPECT_EQ(placement, quarter(1, 2));
    ZEBMathTransformation plane, spatial;
    copy->Get3DPosition(plane);
    EXPECT_EQ(plane, rotX(4));
    copy->ZEBTQBody::GetPosition(spatial);
    EXPECT_EQ(spatial, rotX(1));
    ZEBMathVector2D linear;
    double angular = 0;
    // S_OK also shows that the mark for a set velocity was copied, since an unset one answers
    // E_FAIL.
    EXPECT_EQ(copy->GetVelocity(linear, angular), S_OK) << "the velocity is set on the copy";
    EXPECT_EQ(linear, ZEBMathVector2D(1, 1));
    EXPECT_EQ(angular, 2);
    copy->GetAcceleration(linear, angular);
    EXPECT_EQ(linear, ZEBMathVector2D(3, 3));
    EXPECT_EQ(angular, 4);
    QELSharedHandle<ZEBTQSketch> noSketch;
    EXPECT_EQ(copy->GetSketch(noSketch), E_FAIL);
    QELSharedHandle<ZEBTQDisplacementSensor2D> noSensor;
    EXPECT_EQ(copy->GetDisplacementSensor(noSensor), E_FAIL);
    EXPECT_EQ(copy->GetGeometryCount(), 0);
}

} // namespace
