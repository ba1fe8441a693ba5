// The computation of a joint's frames: the rule by joint type, the geometries the joint's constraints
// reach, the global body, world and local coordinates, and the loader's frames.
#include "support/ModelBuilder.h"
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

using Type = ZEBTQSolverEquivalentJointType::Enum;

// Quarter turns, so that every product is exact.
const ZEBMathTransformation PlacementA(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(1, 2, 3));
const ZEBMathTransformation PlacementB(ZEBMath3x3Matrix(1, 0, 0, 0, 0, -1, 0, 1, 0), ZEBMathVector(-1, 0, 4));
const ZEBMathTransformation PlacementC(ZEBMath3x3Matrix(0, 0, 1, 0, 1, 0, -1, 0, 0), ZEBMathVector(7, 7, 7));

ZEBMathAxis axis(double x, double y, double z) {
    return ZEBMathAxis(ZEBMathPoint(x, y, z), ZEBMathVector(0, 0, 1), ZEBMathVector(1, 0, 0),
                       ZEBMathVector(0, 1, 0));
}

// The frame that a placement reads as: its columns and its translation.
ZEBMathAxis placementFrame(const ZEBMathTransformation& t) {
    return ZEBMathAxis(ZEBMathPoint(t.GetVector().GetX(), t.GetVector().GetY(), t.GetVector().GetZ()),
                       t.GetMatrix() * ZEBMathVector(1, 0, 0), t.GetMatrix() * ZEBMathVector(0, 1, 0),
                       t.GetMatrix() * ZEBMathVector(0, 0, 1));
}

ZEBMathAxis moved(ZEBMathAxis frame, const ZEBMathPoint& origin) {
    frame.SetOrigin(origin);
    return frame;
}

// A revolute joint on bodies A and B (a third body C is not linked) with two constraints. The first
// constraint reaches, in order: an axis system on C, a point on B, an axis system on A, a point on A;
// the second: an axis system on B, a second axis system on A, a second point on B. The joint's loader
// gives the type and two frames of its own.
struct Rig {
    QELSharedHandle<ZEBTQRevolute> joint = ZEBTQRevolute::create(u"J");
    QELSharedHandle<ZEBTQBody> a = ZEBTQBody::create(u"A"), b = ZEBTQBody::create(u"B"),
                               c = ZEBTQBody::create(u"C");
    QELSharedHandle<ZEBTQConstraint> first = ZEBTQTestConstraint::create(u"First"),
                                     second = ZEBTQTestConstraint::create(u"Second");
    RecordingJointLoader* loader = new RecordingJointLoader;
    std::vector<QELSharedHandle<ZEBTQEntity>> all{joint, a, b, c, first, second};

    const ZEBMathAxis axisOnA = axis(0, 0, 1), laterAxisOnA = axis(9, 9, 9), axisOnB = axis(0, 1, 0),
                      axisOnC = axis(5, 5, 5);
    const ZEBMathPoint pointOnA{2, 0, 0}, pointOnB{0, 0, 3}, laterPointOnB{8, 8, 8};
    const std::vector<ZEBMathAxis> loaderFrames{axis(1, 1, 1), axis(-2, 0, 0)};

    Rig() {
        a->SetPosition(PlacementA, 0);
        b->SetPosition(PlacementB, 0);
        c->SetPosition(PlacementC, 0);
        joint->LinkToBody(a, ZEBTQBodyOrientation::Out);
        joint->LinkToBody(b, ZEBTQBodyOrientation::In);
        joint->AddConstraint(first);
        joint->AddConstraint(second);
        addAxes(first, c, axisOnC);
        addPoint(first, b, pointOnB);
        addAxes(first, a, axisOnA);
        addPoint(first, a, pointOnA);
        addAxes(second, b, axisOnB);
        addAxes(second, a, laterAxisOnA);
        addPoint(second, b, laterPointOnB);
        loader->frames = loaderFrames;
        joint->SetLoader(loader);
    }
    ~Rig() {
        for (auto& entity : all)
            ZEBTQEntity::destroy(entity);
    }
    void addGeometry(const QELSharedHandle<ZEBTQConstraint>& constraint,
                     const QELSharedHandle<ZEBTQBody>& body, const QELSharedHandle<ZEBTQGeometry>& geometry) {
        geometry->SetBody(body);
        body->AddGeometry(geometry);
        constraint->LinkToGeometry(geometry);
        geometry->LinkToConstraint(constraint);
        all.push_back(geometry);
    }
    void addAxes(const QELSharedHandle<ZEBTQConstraint>& constraint, const QELSharedHandle<ZEBTQBody>& body,
                 const ZEBMathAxis& value) {
        auto axes = ZEBTQAxisSystem::create(u"Axes");
        axes->SetAxisSystem(value);
        addGeometry(constraint, body, axes);
    }
    void addPoint(const QELSharedHandle<ZEBTQConstraint>& constraint, const QELSharedHandle<ZEBTQBody>& body,
                  const ZEBMathPoint& value) {
        auto point = ZEBTQPoint::create(u"Point");
        point->SetPoint(value);
        addGeometry(constraint, body, point);
    }
};

// One table over the rules: the types of each rule and one that no rule knows, in world and in
// local mode.
TEST(JointFrames, EachRuleInWorldAndLocalCoordinates) {
    const ZEBMathTransformation inverseA = PlacementA.Inverse(), inverseB = PlacementB.Inverse();
    const ZEBMathAxis placementA = placementFrame(PlacementA), placementB = placementFrame(PlacementB);
    const ZEBMathAxis identity;
    struct Expected {
        std::vector<ZEBMathAxis> world, local;
    };
    const Rig rig;
    const Expected axisSystems{{PlacementA * rig.axisOnA, PlacementB * rig.axisOnB},
                               {rig.axisOnA, rig.axisOnB}};
    const ZEBMathAxis pointFrameA = moved(placementA, PlacementA * rig.pointOnA),
                      pointFrameB = moved(placementB, PlacementB * rig.pointOnB);
    const Expected points{{pointFrameA, pointFrameB}, {inverseA * pointFrameA, inverseB * pointFrameB}};
    const Expected placements{{placementA, placementB}, {identity, identity}};
    const Expected loader{rig.loaderFrames, {inverseA * rig.loaderFrames[0], inverseB * rig.loaderFrames[1]}};
    // The point frames in local mode: the point's own coordinates as origin, the body's axes.
    ASSERT_EQ(points.local[0], ZEBMathAxis(rig.pointOnA, ZEBMathVector(1, 0, 0), ZEBMathVector(0, 1, 0),
                                           ZEBMathVector(0, 0, 1)));

    struct Case {
        int type;
        const Expected* expected;
    };
    const Case cases[] = {{0, &axisSystems}, {8, &axisSystems}, {32, &axisSystems}, {17, &points},
                          {23, &points},     {19, &placements}, {21, &placements},  {99, &loader}};
    for (const Case& c : cases) {
        for (unsigned char local : {0, 1}) {
            SCOPED_TRACE("type " + std::to_string(c.type) + (local ? " local" : " world"));
            rig.loader->type = static_cast<Type>(c.type);
            ReportCapture reports;
            std::vector<ZEBMathAxis> frames;
            EXPECT_EQ(rig.joint->GetFrames(frames, local, 1), S_OK);
            EXPECT_EQ(frames, local ? c.expected->local : c.expected->world);
            // Every rule but the loader's asks for the joint's world, which it has not.
            EXPECT_EQ(reports.count(), c.expected == &loader ? 0 : 1);
        }
    }
}

// The global body has the identity frame when the joint is in the basic world's tree (registering
// it is not enough); otherwise the global body is a body as any other.
TEST(JointFrames, TheGlobalBodyHasTheIdentityFrameInAWorld) {
    Model model;
    QELSharedHandle<ZEBTQBody> global;
    model.world->GetGlobalBody(global);
    auto joint = ZEBTQRevolute::create(u"J");
    auto constraint = ZEBTQTestConstraint::create(u"C");
    auto axes = ZEBTQAxisSystem::create(u"Axes");
    auto* loader = new RecordingJointLoader;
    loader->type = static_cast<Type>(0);
    joint->SetLoader(loader);
    const ZEBMathAxis onGlobal = axis(3, 0, 0);
    axes->SetAxisSystem(onGlobal);
    axes->SetBody(global);
    constraint->LinkToGeometry(axes);
    joint->LinkToBody(global, ZEBTQBodyOrientation::Out);
    joint->AddConstraint(constraint);
    model.entities.insert(model.entities.end(), {joint, constraint, axes});
    ASSERT_EQ(model.world->Add<ZEBTQJoint>(joint), S_OK);

    for (bool inTree : {false, true}) {
        if (inTree)
            model.basicWorld->addLogicalChild(QELSharedHandle<QELBasicEntity>(joint));
        for (unsigned char local : {0, 1}) {
            SCOPED_TRACE(std::string(inTree ? "in the tree" : "registered only") +
                         (local ? " local" : " world"));
            ReportCapture reports;
            std::vector<ZEBMathAxis> frames;
            EXPECT_EQ(joint->GetFrames(frames, local, 1), S_OK);
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0], inTree ? ZEBMathAxis() : onGlobal)
                << "the global body's placement is the identity";
            EXPECT_EQ(reports.count(), inTree ? 0 : 1);
        }
    }
}

TEST(JointFrames, LoaderFramesBeyondTheBodiesAndFailedLoaders) {
    const Rig rig;
    rig.loader->type = static_cast<Type>(5);
    rig.loader->frames.push_back(axis(0, 0, -3));
    ReportCapture reports;
    // More frames than bodies: all of them in world mode; in local mode the third has no body.
    std::vector<ZEBMathAxis> frames;
    EXPECT_EQ(rig.joint->GetFrames(frames, 0, 1), S_OK);
    EXPECT_EQ(frames.size(), 3u);
    frames.clear();
    EXPECT_EQ(rig.joint->GetFrames(frames, 1, 1), S_OK);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(reports.count(), 0);

    // A loader that answers S_FALSE or a failure after delivering frames: reported, nothing appended.
    for (HRESULT status : {S_FALSE, E_FAIL}) {
        rig.loader->framesResult = status;
        reports.reset();
        frames.clear();
        EXPECT_EQ(rig.joint->GetFrames(frames, 0, 1), status);
        EXPECT_TRUE(frames.empty());
        EXPECT_EQ(reports.count(), 1);
        // A caller's vector that holds frames already: S_OK even though nothing was added.
        frames = {axis(4, 4, 4)};
        EXPECT_EQ(rig.joint->GetFrames(frames, 0, 1), S_OK);
        EXPECT_EQ(frames.size(), 1u);
    }
}

// A placement without an inverse gives no body coordinates: in local mode the frame is reported and
// left out rather than given in world coordinates; in world mode it is the placement frame.
TEST(JointFrames, ASingularPlacementHasNoLocalFrame) {
    auto joint = ZEBTQRigid::create(u"J");
    auto flat = ZEBTQBody::create(u"Flat"), body = ZEBTQBody::create(u"B");
    const ZEBMathTransformation singular(ZEBMath3x3Matrix(1, 0, 0, 0, 1, 0, 0, 0, 0), ZEBMathVector(0, 0, 2));
    flat->SetPosition(singular, 0);
    body->SetPosition(PlacementA, 0);
    joint->LinkToBody(flat, ZEBTQBodyOrientation::Out);
    joint->LinkToBody(body, ZEBTQBodyOrientation::Out);
    auto* loader = new RecordingJointLoader;
    loader->type = static_cast<Type>(21);
    joint->SetLoader(loader);
    DestroyOnExit destroy{joint, flat, body};
    ReportCapture reports;
    std::vector<ZEBMathAxis> frames;
    EXPECT_EQ(joint->GetFrames(frames, 0, 1), S_OK);
    EXPECT_EQ(frames, (std::vector<ZEBMathAxis>{placementFrame(singular), placementFrame(PlacementA)}));
    reports.reset();
    frames.clear();
    EXPECT_EQ(joint->GetFrames(frames, 1, 1), S_OK);
    EXPECT_EQ(frames, std::vector<ZEBMathAxis>{ZEBMathAxis()}) << "only the second body's frame";
    EXPECT_EQ(reports.count(), 2) << "no world, and the singular placement";
}

TEST(JointFrames, JointsWithoutBodiesLoadersOrAJoint) {
    ReportCapture reports;
    // A placement rule without bodies: nothing appended, S_FALSE (S_OK when the vector held frames).
    auto joint = ZEBTQRigid::create(u"J");
    auto* loader = new RecordingJointLoader;
    loader->type = static_cast<Type>(19);
    joint->SetLoader(loader);
    std::vector<ZEBMathAxis> frames;
    EXPECT_EQ(joint->GetFrames(frames, 0, 1), S_FALSE);
    EXPECT_TRUE(frames.empty());
    frames = {axis(1, 0, 0)};
    EXPECT_EQ(joint->GetFrames(frames, 0, 1), S_OK);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(reports.count(), 2) << "the joint is in no world";

    // A joint without a loader gives no type: the loader rule, which appends nothing.
    reports.reset();
    auto bare = ZEBTQRigid::create(u"Bare");
    auto body = ZEBTQBody::create(u"B");
    bare->LinkToBody(body, ZEBTQBodyOrientation::Out);
    frames.clear();
    EXPECT_EQ(bare->GetFrames(frames, 0, 1), S_OK);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(reports.count(), 0);

    // A null joint.
    EXPECT_EQ(ZEBTQJointFramesServices::ComputeFrames(nullptr, frames, 0), S_FALSE);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(reports.count(), 1);
    DestroyOnExit destroy{joint, bare, body};
}

} // namespace
