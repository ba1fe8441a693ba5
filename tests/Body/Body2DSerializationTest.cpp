/*
 * Checks that a planar body is written to a tree of nodes in a fixed layout and comes back from
 * that tree in the same state. The write tests look at the tree itself; the round trip tests read
 * it into new entities and compare these with the originals, finding each copy through the
 * result's `of`. The read tests feed trees built by hand or copied from a written one, to reach
 * missing keys, unknown references and calls to a loader. Reports raised on the way are counted,
 * since a read can succeed and still report.
 */
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// A quarter turn with a translation: its first column is (0, 1).
ZEBMathTransformation2D placement() {
    // The rotation differs from its transpose, so a mix-up of rows and columns shows: written by
    // columns it gives 0, 1, -1, 0, by rows it would give 0, -1, 1, 0.
    return ZEBMathTransformation2D(ZEBMath2x2Matrix(0, -1, 1, 0), ZEBMathVector2D(1.5, -2));
}

// The names of the direct children in tree order. Comparing the whole list pins the order of the
// keys and also fails on an extra or missing one.
std::vector<std::u16string> childNames(const MemoryWriter* node) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < node->childCount(); ++i)
        out.push_back(node->child(i)->name());
    return out;
}

// Reads each direct child as a number, so it suits only groups whose children are plain values,
// such as a vector or a matrix.
std::vector<double> values(const MemoryWriter* node) {
    std::vector<double> out;
    for (std::size_t i = 0; i < node->childCount(); ++i)
        out.push_back(node->child(i)->valueDouble());
    return out;
}

std::u16string attribute(const MemoryWriter* node, const char16_t* name) {
    const long at = node->findAttribute(name);
    return at < 0 ? u"<none>" : node->attributeString(static_cast<std::size_t>(at));
}

using Names = std::vector<std::u16string>;
using Values = std::vector<double>;

// The planar keys, their layout and values of a new planar body, the same under every version tag:
// only the entity part's "isActive" depends on it.
TEST(Body2DWrite, NewPlanarBodyLayoutWhateverTheVersion) {
    for (const char16_t* version : {u"V4.1", u"V3.1", u"V2.0", u"V1x.0"}) {
        SCOPED_TRACE(ZEBToUTF8(version));
        auto root = writeAll({ZEBTQBody2D::create(u"B")}, version);
        // Two steps down: the first child of the root is the plural element, and its first child
        // is the element of the only entity written.
        const MemoryWriter* body = root->child(0)->child(0);
        EXPECT_EQ(body->name(), u"Body2D");
        EXPECT_EQ(childNames(body), (Names{u"Position", u"Velocity", u"Acceleration", u"Weight"}));
        EXPECT_EQ(attribute(body, u"is_fixed2D"), u"no");
        // "is_fixed" would be the body level's flag; a planar element carries only its own
        // "is_fixed2D".
        EXPECT_EQ(attribute(body, u"is_fixed"), u"<none>");
        const MemoryWriter* position = body->findChild(u"Position");
        EXPECT_EQ(childNames(position), (Names{u"Translation", u"Rotation"}));
        // The groups are taken by index from here on, which relies on the order of names checked
        // just before.
        EXPECT_EQ(childNames(position->child(0)), (Names{u"Vx", u"Vy"}));
        EXPECT_EQ(values(position->child(0)), (Values{0, 0}));
        EXPECT_EQ(childNames(position->child(1)), (Names{u"M1x", u"M1y", u"M2x", u"M2y"}));
        // The identity rotation, column by column: (1, 0), then (0, 1).
        EXPECT_EQ(values(position->child(1)), (Values{1, 0, 0, 1}));
        const MemoryWriter* velocity = body->findChild(u"Velocity");
        EXPECT_EQ(childNames(velocity), (Names{u"LinearVelocity", u"AngularVelocity"}));
        EXPECT_EQ(childNames(velocity->child(0)), (Names{u"Vx", u"Vy"}));
        // A turn in the plane has one component, so the angular group holds a single value where
        // the linear one holds two.
        EXPECT_EQ(childNames(velocity->child(1)), (Names{u"Va"}));
        EXPECT_EQ(values(velocity->child(1)), (Values{0}));
        const MemoryWriter* acceleration = body->findChild(u"Acceleration");
        EXPECT_EQ(childNames(acceleration), (Names{u"LinearAcceleration", u"AngularAcceleration"}));
        EXPECT_EQ(childNames(acceleration->child(1)), (Names{u"Va"}));
        const MemoryWriter* weight = body->findChild(u"Weight");
        EXPECT_EQ(childNames(weight), (Names{u"Mass", u"COG", u"InertiaMatrix"}));
        // Mass holds its number directly, while COG and InertiaMatrix are groups with one child
        // per component.
        EXPECT_EQ(weight->child(0)->valueDouble(), 0.0);
        EXPECT_EQ(childNames(weight->child(1)), (Names{u"Px", u"Py"}));
        EXPECT_EQ(values(weight->child(1)), (Values{0, 0}));
        EXPECT_EQ(childNames(weight->child(2)), (Names{u"M1x", u"M1y", u"M2x", u"M2y"}));
    }
}

// Every key holding a value of its own, every reference written in its order, and read back into
// the same state; the tree written again is the same.
TEST(Body2DRoundTrip, EverythingAPlanarBodyHolds) {
    auto body = ZEBTQBody2D::create(u"Slider");
    body->SetPosition(placement());
    // The numbers in this test are sums of powers of two, exact as doubles, so the state read back
    // can be compared with plain equality.
    body->SetVelocity(ZEBMathVector2D(-1, 0.5), -0.25);
    body->SetAcceleration(ZEBMathVector2D(0.25, 0), 4);
    body->SetMass(12.5);
    body->SetCenterOfGravity(ZEBMathPoint2D(0.125, -0.25));
    // The off-diagonal terms 0.5 and 0.25 differ, so a transposed matrix would not compare equal.
    body->SetInertiaMatrix(ZEBMath2x2Matrix(1, 0.5, 0.25, 2));
    body->Fix2D();
    auto point = ZEBTQPoint2D::create(u"P");
    auto circle = ZEBTQCircle2D::create(u"C");
    auto sketch = ZEBTQSketch::create(u"K");
    auto joint = ZEBTQTestJoint2D::create(u"J");
    auto shape = ZEBTQTestShape2D::create(u"S");
    auto sensor = ZEBTQDisplacementSensor2D::create(u"D");
    auto child = ZEBTQBody2D::create(u"Child");
    body->AddGeometry(point);
    body->AddGeometry(circle);
    body->SetSketch(sketch);
    body->LinkToJoint(joint);
    body->LinkToShape(shape);
    body->SetDisplacementSensor(sensor);
    body->AddImpactedChildBody(child);
    // The partners' sides, which they write themselves.
    point->SetBody(body);
    circle->SetBody(body);
    point->SetSketch(sketch);
    joint->LinkToBody(body, ZEBTQBodyOrientation::In);
    shape->LinkToBody(body);
    sensor->SetBody(body);
    sensor->SetDisplacement(placement());
    // Declared after the handles above, so it is destroyed before them, while they still refer to
    // their entities.
    DestroyOnExit cleanup{body, point, circle, sketch, joint, shape, sensor, child};

    // The body comes first in the list, so its references point at entities listed after it, and
    // its element is the first child of the plural one. The results follow the same order, one per
    // entity.
    auto r = roundTrip({body, point, circle, sketch, joint, shape, sensor, child});
    ASSERT_EQ(r.results, std::vector<HRESULT>(8, S_OK));
    EXPECT_EQ(r.reports, 0);
    const MemoryWriter* written = r.written->child(0)->child(0);
    EXPECT_EQ(childNames(written),
              (Names{u"Position", u"Velocity", u"Acceleration", u"Weight", u"Geometries", u"Sketch",
                     u"Joints", u"Shapes", u"DisplacementSensor", u"ImpactedChildrenBodies"}));
    EXPECT_EQ(attribute(written, u"is_fixed2D"), u"yes");
    // The first column of the rotation is (0, 1).
    EXPECT_EQ(values(written->findChild(u"Position")->findChild(u"Rotation")), (Values{0, 1, -1, 0}));

    // `of` answers the entity read in place of the given original. The comparisons below therefore
    // check that links lead to the new partners and not back to the originals.
    QELSharedHandle<ZEBTQBody2D> b(r.of(body));
    ZEBMathTransformation2D t;
    b->GetPosition(t);
    EXPECT_EQ(t, placement());
    ZEBMathVector2D linear;
    double angular = 0;
    ASSERT_EQ(b->GetVelocity(linear, angular), S_OK);
    EXPECT_EQ(linear, ZEBMathVector2D(-1, 0.5));
    EXPECT_EQ(angular, -0.25);
    // Both variables still hold the velocity, whose values differ from the acceleration's, so a
    // getter that wrote nothing would be noticed.
    b->GetAcceleration(linear, angular);
    EXPECT_EQ(linear, ZEBMathVector2D(0.25, 0));
    EXPECT_EQ(angular, 4);
    double mass = 0;
    b->GetMass(mass);
    EXPECT_EQ(mass, 12.5);
    ZEBMathPoint2D centre;
    b->GetCenterOfGravity(centre);
    EXPECT_EQ(centre, ZEBMathPoint2D(0.125, -0.25));
    ZEBMath2x2Matrix inertia;
    b->GetInertiaMatrix(inertia);
    EXPECT_EQ(inertia, ZEBMath2x2Matrix(1, 0.5, 0.25, 2));
    EXPECT_TRUE(b->IsFixed2D());
    // Asserted rather than expected, because the next call asks for index 1. The circle was linked
    // second and must still be second.
    ASSERT_EQ(b->GetGeometryCount(), 2);
    QELSharedHandle<ZEBTQGeometry2D> g;
    b->GetGeometry(1, g);
    EXPECT_EQ(g, r.of(circle));
    QELSharedHandle<ZEBTQSketch> k;
    ASSERT_EQ(b->GetSketch(k), S_OK);
    EXPECT_EQ(k, r.of(sketch));
    QELSharedHandle<ZEBTQJoint2D> j;
    ASSERT_EQ(b->GetLinkedJoint(0, j), S_OK);
    EXPECT_EQ(j, r.of(joint));
    QELSharedHandle<ZEBTQShape2D> s;
    ASSERT_EQ(b->GetLinkedShape(0, s), S_OK);
    EXPECT_EQ(s, r.of(shape));
    QELSharedHandle<ZEBTQDisplacementSensor2D> d;
    ASSERT_EQ(b->GetDisplacementSensor(d), S_OK);
    EXPECT_EQ(d, r.of(sensor));
    QELSharedHandle<ZEBTQBody2D> c;
    ASSERT_EQ(b->GetImpactedChildBody(0, c), S_OK);
    EXPECT_EQ(c, r.of(child));
    // The body level's lists stay empty.
    EXPECT_EQ(b->ZEBTQBody::GetGeometryCount(), 0);
    EXPECT_EQ(b->ZEBTQBody::GetImpactedChildBodyCount(), 0);
    // Writing the copies again also covers state that no getter above asks for, such as the
    // sensor's displacement.
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));
}

// Neither the spatial fixed flag, nor the plane, nor the body level's own state is written: read
// back, they are at their defaults.
TEST(Body2DRoundTrip, TheSpatialStateIsNotWritten) {
    auto body = ZEBTQBody2D::create(u"B");
    body->Fix3D();
    body->Update3DPosition(
        ZEBMathTransformation(ZEBMath3x3Matrix(1, 0, 0, 0, 0, -1, 0, 1, 0), ZEBMathVector(0, 0, 7)), true);
    body->Fix();
    // The qualified name picks the body level's mass, which is kept apart from the planar one:
    // this one becomes 3 while the planar mass stays 0, and 0 is what must be written.
    body->ZEBTQBody::SetMass(3);
    body->SetOutOfWorld(true);
    body->ZEBTQBody::SetPosition(ZEBMathTransformation(ZEBMath3x3Matrix(), ZEBMathVector(1, 0, 0)), 0);
    auto r = roundTrip({body});
    ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
    const MemoryWriter* written = r.written->child(0)->child(0);
    EXPECT_EQ(childNames(written), (Names{u"Position", u"Velocity", u"Acceleration", u"Weight"}));
    EXPECT_EQ(attribute(written, u"is_fixed2D"), u"no");
    EXPECT_EQ(attribute(written, u"is_fixed"), u"<none>");
    EXPECT_EQ(written->findChild(u"Weight")->findChild(u"Mass")->valueDouble(), 0.0)
        << "the planar mass, not the body's";
    QELSharedHandle<ZEBTQBody2D> b(r.of(body));
    EXPECT_FALSE(b->IsFixed3D());
    EXPECT_FALSE(b->IsFixed());
    ZEBMathTransformation plane, spatial;
    b->Get3DPosition(plane);
    EXPECT_TRUE(plane.IsIdentity());
    b->ZEBTQBody::GetPosition(spatial);
    EXPECT_TRUE(spatial.IsIdentity());
    // Starts at -1 so that the expected 0 must come from the getter.
    double mass = -1;
    b->ZEBTQBody::GetMass(mass);
    EXPECT_EQ(mass, 0);
}

// A "Body2D" element built by hand, for the keys that a written planar body always has.
struct HandBody2D {
    // Must stay declared before `body`, whose initialiser calls addChild on it: members are
    // initialised in the order of their declaration.
    MemoryReader plural;
    MemoryReader* body = plural.addChild(u"Body2D");
    // The text goes into the attribute unchanged, so a test can pass a spelling that differs from
    // the plain "yes" and "no". Tests hand `plural`, not `body`, to Deserialize, which looks for
    // the "Body2D" child itself.
    explicit HandBody2D(const std::u16string& fixed = u"no") {
        body->addAttribute(u"id", u"b");
        body->addAttribute(u"name", u"B");
        body->addAttribute(u"isActive", u"yes");
        body->addAttribute(u"is_fixed2D", fixed);
    }
};

TEST(Body2DRead, ReadingGoesThroughSetPositionAndFix2D) {
    auto body = ZEBTQBody2D::create(u"B");
    body->SetPosition(placement());
    auto root = writeAll({body});
    auto reader = copyTree(*root);
    ZEBTQDeserializer* all = nullptr;
    // Deserialize expects the plural element, not the root, so it is fetched by its name first.
    reader->GetElement(u"All", all);
    auto fresh = ZEBTQBody2D::create(u"");
    auto* loader = new RecordingBody2DLoader;
    // The log is taken before the loader is handed over, so the test can read the calls later
    // without using the loader again.
    auto log = loader->log();
    fresh->SetLoader(loader);
    // The written body was never fixed, so its element says "no". Fixing the fresh one first gives
    // that "no" something to undo.
    fresh->Fix2D();
    // Drops whatever was recorded while the loader was set and the body fixed, leaving only the
    // calls made by the read.
    log->clear();
    ASSERT_EQ(fresh->Deserialize(all, {}), S_OK);
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"ApplyTransfo2D " + RecordingBody2DLoader::text(placement()), "Unfix",
                                        "Unfix2D"}))
        << "\"no\" on a fixed planar body unfixes it through the loader";
    EXPECT_FALSE(fresh->IsFixed2D());
}

TEST(Body2DRead, FixedOnlyForExactlyYes) {
    for (const auto& [text, fixed] :
         std::vector<std::pair<std::u16string, bool>>{{u"yes", true}, {u"YES", false}, {u"no", false}}) {
        HandBody2D hand(text);
        auto b = ZEBTQBody2D::create(u"");
        // Fixed beforehand, so a false answer proves that the read cleared the flag: "YES" does
        // not merely fail to fix the body, it unfixes it.
        b->Fix2D();
        // The element has attributes but no Position, Velocity or other child, and reading it
        // still succeeds.
        EXPECT_EQ(b->Deserialize(&hand.plural, {}), S_OK);
        EXPECT_EQ(b->IsFixed2D(), fixed) << ZEBToUTF8(text);
        EXPECT_FALSE(b->IsFixed3D());
    }
}

// Any velocity read raises the flag, zero included; a missing component counts as 0; a missing
// group raises nothing.
TEST(Body2DRead, VelocityFlagAndMissingKeys) {
    // `linear` and `angular` say whether the group element is there, `linearY` and `angularValue`
    // whether its last component is. `set` is whether GetVelocity must succeed afterwards.
    struct Case {
        const char* name;
        bool linear, linearY, angular, angularValue;
        bool set;
    };
    // For example, "linear without Vy" gives a LinearVelocity holding only Vx = 0: Vy counts as 0,
    // the absent angular group leaves 0, and the velocity still counts as set.
    const Case cases[] = {
        {"zero linear only", true, true, false, false, true},
        {"zero angular only", false, false, true, true, true},
        {"linear without Vy", true, false, false, false, true},
        {"angular without Va", false, false, true, false, true},
        {"neither", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        HandBody2D hand;
        // Added in every case, so "neither" means an empty Velocity element rather than none at
        // all.
        MemoryReader* velocity = hand.body->addChild(u"Velocity");
        if (c.linear) {
            MemoryReader* v = velocity->addChild(u"LinearVelocity");
            v->addChild(u"Vx")->setValue(0.0);
            if (c.linearY)
                v->addChild(u"Vy")->setValue(0.0);
        }
        if (c.angular) {
            MemoryReader* v = velocity->addChild(u"AngularVelocity");
            if (c.angularValue)
                v->addChild(u"Va")->setValue(0.0);
        }
        // Weight holds only COG with Px = 1, leaving out the mass and Py to show their different
        // treatment.
        MemoryReader* weight = hand.body->addChild(u"Weight");
        weight->addChild(u"COG")->addChild(u"Px")->setValue(1.0);
        auto b = ZEBTQBody2D::create(u"");
        // Starting values that tell the two rules apart: the mass stays 7, while the centre goes
        // from (9, 9) to (1, 0) and not to (1, 9), since a group that is present replaces both
        // coordinates.
        b->SetMass(7);
        b->SetCenterOfGravity(ZEBMathPoint2D(9, 9));
        ReportCapture reports;
        EXPECT_EQ(b->Deserialize(&hand.plural, {}), S_OK) << c.name;
        EXPECT_GT(reports.count(), 0) << c.name << ": the missing keys are reported";
        // Nines in both variables, so the zeros expected below must have been written by
        // GetVelocity.
        ZEBMathVector2D linear(9, 9);
        double angular = 9;
        EXPECT_EQ(SUCCEEDED(b->GetVelocity(linear, angular)), c.set) << c.name;
        if (c.set) {
            EXPECT_EQ(linear, ZEBMathVector2D(0, 0)) << c.name;
            EXPECT_EQ(angular, 0.0) << c.name;
        }
        double mass = 0;
        b->GetMass(mass);
        EXPECT_EQ(mass, 7.0) << c.name << ": a missing mass keeps its value";
        ZEBMathPoint2D centre;
        b->GetCenterOfGravity(centre);
        EXPECT_EQ(centre, ZEBMathPoint2D(1, 0)) << c.name << ": a missing coordinate counts as 0";
    }
}

TEST(Body2DRead, ReferencesOutsideTheMapLeaveTheLinks) {
    HandBody2D hand;
    hand.body->addChild(u"Sketch")->addAttribute(u"id", u"elsewhere");
    MemoryReader* geometries = hand.body->addChild(u"Geometries");
    geometries->addChild(u"Geometry")->addAttribute(u"id", u"p");
    geometries->addChild(u"Geometry")->addAttribute(u"id", u"p");
    geometries->addChild(u"Geometry")->addAttribute(u"id", u"missing");
    auto point = ZEBTQPoint2D::create(u"P");
    // Only "p" can be resolved; "elsewhere" and "missing" have no entry.
    ZEBTQIdentifierMap map{{u"p", point}};
    auto b = ZEBTQBody2D::create(u"");
    auto sketch = ZEBTQSketch::create(u"K");
    // Linked before the read, so that the test can see an unresolved identifier leave an existing
    // link in place instead of clearing it.
    b->SetSketch(sketch);
    DestroyOnExit cleanup{b, point};
    ReportCapture reports;
    EXPECT_EQ(b->Deserialize(&hand.plural, map), S_OK);
    EXPECT_EQ(b->GetGeometryCount(), 1) << "an identifier listed twice is linked once";
    QELSharedHandle<ZEBTQSketch> kept;
    b->GetSketch(kept);
    EXPECT_EQ(kept, sketch);
    // Neither the repeated nor the unknown geometry may be reported. Reports about other keys are
    // allowed, as this element lacks most of them.
    for (const Report& r : reports.reports())
        EXPECT_EQ(r.message.find("Geometr"), std::string::npos);
}

// Planar bodies take the "Body2D" children of a plural element in turn and never see its "Body"
// children, which bodies take in turn in the same element.
TEST(Body2DRead, PlanarBodiesAndBodiesShareOnePluralElement) {
    auto b1 = ZEBTQBody::create(u"B1");
    auto p1 = ZEBTQBody2D::create(u"P1");
    auto b2 = ZEBTQBody::create(u"B2");
    auto p2 = ZEBTQBody2D::create(u"P2");
    p1->SetMass(1);
    p2->SetMass(2);
    // The kinds alternate, so the second planar body has to skip a "Body" element to reach its
    // own. The different masses and names would show a swap.
    auto r = roundTrip({b1, p1, b2, p2});
    ASSERT_EQ(r.results, std::vector<HRESULT>(4, S_OK));
    // Both originals are converted to entity handles because the braced list needs tuples of one
    // type.
    for (const auto& [original, name, mass] : {std::tuple{QELSharedHandle<ZEBTQEntity>(p1), u"P1", 1.0},
                                               std::tuple{QELSharedHandle<ZEBTQEntity>(p2), u"P2", 2.0}}) {
        QELSharedHandle<ZEBTQBody2D> fresh(r.of(original));
        EXPECT_EQ(fresh->getEntityName(0), name);
        double m = 0;
        fresh->GetMass(m);
        EXPECT_EQ(m, mass);
    }
    EXPECT_EQ(r.of(b1)->getEntityName(0), u"B1");
    EXPECT_EQ(r.of(b2)->getEntityName(0), u"B2");
    EXPECT_EQ(r.reports, 0);
}

TEST(Body2DWrite, NullNodesAndAFailedElement) {
    ReportCapture reports;
    auto b = ZEBTQBody2D::create(u"B");
    EXPECT_EQ(b->Serialize(nullptr), E_FAIL);
    EXPECT_EQ(b->Deserialize(nullptr, {}), E_FAIL);
    MemoryReader empty;
    EXPECT_EQ(b->Deserialize(&empty, {}), E_FAIL) << "no \"Body2D\" child";
    // A writer that cannot make children: "Body2D" cannot be added, which is a failure.
    struct Barren : MemoryWriter {
        // Stands in for a node that refuses to grow: every request for a child answers null.
        ZEBTQSerializer* CreateChild() override { return nullptr; }
    } barren;
    // Forgets the reports of the calls above, so that the count below belongs to the failed write
    // alone.
    reports.reset();
    EXPECT_EQ(b->Serialize(&barren), E_FAIL);
    EXPECT_GT(reports.count(), 0);
}

} // namespace
