/*
 * Checks how a ZEBTQBody is written to and read from an element tree. Some tests write a body and
 * inspect the resulting nodes; others go the full round, writing, reading into new entities and
 * writing again; the rest read a tree built by hand through HandBody, which can leave out keys
 * that writing produces. In the trees used here, the root's first child is the plural element and
 * the bodies are its children. References between entities travel as identifiers and are resolved
 * through a map, so a partner must be in that map to be linked.
 */
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Takes (x, y, z) to (z + 1.5, y - 2, -x + 3.25). The matrix is not symmetric, so exchanging rows
// and columns would be noticed, and all numbers are exact in binary, so they can be compared for
// equality.
ZEBMathTransformation placement() {
    // A quarter turn about y, then a translation.
    return ZEBMathTransformation(ZEBMath3x3Matrix(0, 0, 1, 0, 1, 0, -1, 0, 0), ZEBMathVector(1.5, -2, 3.25));
}

// Names of the direct children in tree order, so that comparing the list checks the order as well
// as the presence.
std::vector<std::u16string> childNames(const MemoryWriter* node) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < node->childCount(); ++i)
        out.push_back(node->child(i)->name());
    return out;
}

std::u16string attribute(const MemoryWriter* node, const char16_t* name) {
    // A negative position means the attribute is absent; the marker text keeps that apart from an
    // attribute with an empty value.
    const long at = node->findAttribute(name);
    return at < 0 ? u"<none>" : node->attributeString(static_cast<std::size_t>(at));
}

TEST(BodyWrite, NewBodyLayout) {
    auto r = roundTrip({ZEBTQBody::create(u"B")});
    const MemoryWriter* body = r.written->child(0)->child(0);
    EXPECT_EQ(body->name(), u"Body");
    EXPECT_EQ(childNames(body), (std::vector<std::u16string>{u"Position", u"Velocity", u"Acceleration",
                                                             u"Weight", u"OutOfWorld"}));
    EXPECT_EQ(attribute(body, u"is_fixed"), u"no");
    EXPECT_EQ(attribute(body, u"isActive"), u"yes");
    const MemoryWriter* rotation = body->findChild(u"Position")->findChild(u"Rotation");
    EXPECT_EQ(childNames(rotation), (std::vector<std::u16string>{u"M1x", u"M1y", u"M1z", u"M2x", u"M2y",
                                                                 u"M2z", u"M3x", u"M3y", u"M3z"}));
    // The nine cells are written one after the other, so the diagonal of the identity falls on
    // indices 0, 4 and 8, the multiples of 4.
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(rotation->child(i)->valueDouble(), i % 4 == 0 ? 1.0 : 0.0);
    EXPECT_EQ(childNames(body->findChild(u"Weight")),
              (std::vector<std::u16string>{u"Mass", u"COG", u"InertiaMatrix"}));
    EXPECT_FALSE(body->findChild(u"OutOfWorld")->valueBool());
}

TEST(BodyWrite, VersionDependentKeys) {
    struct Case {
        std::u16string version;
        bool outOfWorld, isActive;
    };
    for (const Case& c :
         {Case{u"V2.0", false, false}, Case{u"V2.1", true, false}, Case{u"V3.1", true, true}}) {
        auto root = writeAll({ZEBTQBody::create(u"B")}, c.version);
        const MemoryWriter* body = root->child(0)->child(0);
        EXPECT_EQ(body->findChild(u"OutOfWorld") != nullptr, c.outOfWorld) << ZEBToUTF8(c.version);
        EXPECT_EQ(body->findAttribute(u"isActive") >= 0, c.isActive) << ZEBToUTF8(c.version);
    }
}

TEST(BodyWrite, ColumnsOfTheRotationAndTheWorldModelPlacement) {
    auto body = ZEBTQBody::create(u"B");
    body->SetPosition(placement(), 0);
    const auto root = writeAll({body});
    const MemoryWriter* rotation = root->child(0)->child(0)->findChild(u"Position")->findChild(u"Rotation");
    // The first column of the matrix is (0, 0, -1).
    EXPECT_EQ(rotation->findChild(u"M1z")->valueDouble(), -1.0);
    // The digit in the key is the column and the letter the row: M3x is the third column's first
    // entry, 1. Were the digit the row, M3x would be -1 and M1z would be 1.
    EXPECT_EQ(rotation->findChild(u"M3x")->valueDouble(), 1.0);
    auto wdm = QELBasicBody3D::create(u"WorldModelBodyNameB");
    body->SetWDMBody(wdm); // placement of the world-model body: the identity
    const auto again = writeAll({body});
    const MemoryWriter* translation =
        again->child(0)->child(0)->findChild(u"Position")->findChild(u"Translation");
    // The body's own placement has 1.5 here. Writing 0 shows that a linked world-model body
    // supplies the placement in its stead.
    EXPECT_EQ(translation->findChild(u"Vx")->valueDouble(), 0.0);
}

TEST(BodyRoundTrip, EverythingABodyHolds) {
    // Gives the body a value or a partner for each kind of state that is written, using values
    // other than those of a new body, so that a key lost on the way shows.
    auto body = ZEBTQBody::create(u"Crank");
    body->SetPosition(placement(), 0);
    body->SetVelocity(ZEBMathVector(-1, 0, 0), ZEBMathVector(0, 0, 0.5));
    body->SetAcceleration(ZEBMathVector(0.25, 0, 0), ZEBMathVector(0, -4, 0));
    body->SetMass(12.5);
    body->SetCenterOfGravity(ZEBMathPoint(0.1, 0.2, 0.3));
    body->SetInertiaMatrix(ZEBMath3x3Matrix(1, 0.5, 0, 0.5, 2, 0, 0, 0, 3));
    body->Fix();
    body->SetOutOfWorld(true);
    auto g1 = ZEBTQTestGeometry::create(u"G1");
    auto g2 = ZEBTQTestGeometry::create(u"G2");
    auto shape = ZEBTQTestShape::create(u"S");
    auto joint = ZEBTQTestJoint::create(u"J");
    auto connector = ZEBTQTestConnector::create(u"K");
    auto sensor = ZEBTQDisplacementSensor::create(u"D");
    auto child = ZEBTQBody::create(u"Child");
    body->AddGeometry(g1);
    // Two geometries, so that the order of the list can be checked and not just its length.
    body->AddGeometry(g2);
    body->LinkToShape(shape);
    body->LinkToJoint(joint);
    body->LinkToConnector(connector);
    body->SetDisplacementSensor(sensor);
    body->AddImpactedChildBody(child);
    // The partners' sides, which they write themselves.
    g1->SetBody(body);
    shape->LinkToBody(body);
    sensor->SetBody(body);
    sensor->SetDisplacement(placement());
    DestroyOnExit cleanup{body, g1, g2, shape, joint, connector, sensor, child};

    // All partners take part in the same round trip; one left out could not be found by its
    // identifier, and its link would be dropped.
    auto r = roundTrip({body, g1, g2, shape, joint, connector, sensor, child});
    ASSERT_EQ(r.results, std::vector<HRESULT>(8, S_OK));
    EXPECT_EQ(r.reports, 0);
    // r.of gives the entity read back for an original one, so links are compared with the new
    // partners, not the old.
    QELSharedHandle<ZEBTQBody> b = r.of(body);
    ZEBMathTransformation t;
    b->GetPosition(t);
    EXPECT_EQ(t, placement());
    ZEBMathVector l, a;
    ASSERT_EQ(b->GetVelocity(l, a), S_OK) << "a non-zero component, negative or not, marks a set velocity";
    EXPECT_EQ(l, ZEBMathVector(-1, 0, 0));
    EXPECT_EQ(a, ZEBMathVector(0, 0, 0.5));
    b->GetAcceleration(l, a);
    EXPECT_EQ(a, ZEBMathVector(0, -4, 0));
    double mass = 0;
    b->GetMass(mass);
    EXPECT_EQ(mass, 12.5);
    ZEBMath3x3Matrix inertia;
    b->GetInertiaMatrix(inertia);
    EXPECT_EQ(inertia, ZEBMath3x3Matrix(1, 0.5, 0, 0.5, 2, 0, 0, 0, 3));
    EXPECT_TRUE(b->IsFixed());
    bool out = false;
    b->IsOutOfWorld(out);
    EXPECT_TRUE(out);
    ASSERT_EQ(b->GetGeometryCount(), 2);
    QELSharedHandle<ZEBTQGeometry> g;
    b->GetGeometry(1, g);
    // Index 1 must still be the second geometry: reading keeps the written order.
    EXPECT_EQ(g, r.of(g2));
    EXPECT_EQ(b->GetLinkedShapeCount(), 1);
    EXPECT_EQ(b->GetLinkedJointCount(), 1);
    EXPECT_EQ(b->GetLinkedConnectorCount(), 1);
    QELSharedHandle<ZEBTQDisplacementSensor> s;
    ASSERT_EQ(b->GetDisplacementSensor(s), S_OK);
    EXPECT_EQ(s, r.of(sensor));
    ZEBMathTransformation d;
    s->GetDisplacement(d);
    EXPECT_EQ(d, placement());
    QELSharedHandle<ZEBTQBody> sensed;
    EXPECT_EQ(s->GetBody(sensed), S_OK);
    EXPECT_EQ(sensed, b);
    QELSharedHandle<ZEBTQBody> c;
    b->GetImpactedChildBody(0, c);
    EXPECT_EQ(c, r.of(child));
    QELSharedHandle<ZEBTQBody> carried;
    EXPECT_EQ(QELSharedHandle<ZEBTQGeometry>(r.of(g1))->GetBody(carried), S_OK);
    EXPECT_EQ(carried, b);
    EXPECT_EQ(QELSharedHandle<ZEBTQShape>(r.of(shape))->GetLinkedBodyCount(), 1);
    // Writing the entities read back must give the same tree. This also covers what is not
    // compared one by one above, such as the centre of gravity.
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));
}

TEST(BodyRead, ReadingGoesThroughSetPositionAndFix) {
    auto body = ZEBTQBody::create(u"B");
    body->SetPosition(placement(), 0);
    auto root = writeAll({body});
    // The written tree is copied into the reader's form, as Deserialize takes a reader.
    auto reader = copyTree(*root);
    ZEBTQDeserializer* all = nullptr;
    reader->GetElement(u"All", all);
    auto fresh = ZEBTQBody::create(u"");
    // The loader is attached before reading, and the new body stands at the identity. The
    // transformation the loader receives is therefore the whole placement read from the tree.
    auto* loader = new RecordingBodyLoader;
    auto log = loader->log();
    fresh->SetLoader(loader);
    ASSERT_EQ(fresh->Deserialize(all, {}), S_OK);
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"ApplyTransfo " + RecordingBodyLoader::text(placement()), "Unfix"}));
}

// A body element built by hand, for the keys that a written body always has.
struct HandBody {
    MemoryReader plural;
    // Points into the tree held by plural, which must stay declared first because this initialiser
    // uses it. A copied HandBody would still point into the original's tree.
    MemoryReader* body = plural.addChild(u"Body");
    // Sets the attributes only. Child elements are left to each test, and those not added are the
    // missing keys.
    HandBody(const std::u16string& fixed = u"yes") {
        body->addAttribute(u"id", u"b");
        body->addAttribute(u"name", u"B");
        body->addAttribute(u"isActive", u"yes");
        body->addAttribute(u"is_fixed", fixed);
    }
    static void vector(MemoryReader* parent, const char16_t* name, double x, double y, double z) {
        MemoryReader* v = parent->addChild(name);
        v->addChild(u"Vx")->setValue(x);
        v->addChild(u"Vy")->setValue(y);
        v->addChild(u"Vz")->setValue(z);
    }
};

TEST(BodyRead, FixedOnlyForExactlyYes) {
    for (const auto& [text, fixed] :
         std::vector<std::pair<std::u16string, bool>>{{u"yes", true}, {u"YES", false}}) {
        HandBody hand(text);
        auto b = ZEBTQBody::create(u"");
        // Fixed beforehand, so the case "YES" shows that reading really clears the flag and does
        // not just leave it.
        b->Fix();
        EXPECT_EQ(b->Deserialize(&hand.plural, {}), S_OK);
        EXPECT_EQ(b->IsFixed(), fixed) << ZEBToUTF8(text);
    }
}

TEST(BodyRead, VelocityFlagAndMissingWeightKeys) {
    // A velocity counts as set when a component is not zero. The -2 catches a test for positive
    // values, the 0.5 one that looks at the linear part alone, and all zeros must read as not set.
    struct Case {
        double linear[3], angular[3];
        bool set;
    };
    for (const Case& c : {Case{{0, -2, 0}, {0, 0, 0}, true}, Case{{0, 0, 0}, {0, 0, 0.5}, true},
                          Case{{0, 0, 0}, {0, 0, 0}, false}}) {
        HandBody hand;
        MemoryReader* velocity = hand.body->addChild(u"Velocity");
        HandBody::vector(velocity, u"LinearVelocity", c.linear[0], c.linear[1], c.linear[2]);
        HandBody::vector(velocity, u"AngularVelocity", c.angular[0], c.angular[1], c.angular[2]);
        // Weight lacks its mass, and COG lacks Py.
        MemoryReader* weight = hand.body->addChild(u"Weight");
        MemoryReader* cog = weight->addChild(u"COG");
        cog->addChild(u"Px")->setValue(1.0);
        cog->addChild(u"Pz")->setValue(3.0);
        auto b = ZEBTQBody::create(u"");
        b->SetMass(7);
        // The starting values tell the two rules apart: the missing mass leaves 7 in place, while
        // the missing Py does not leave 9 but gives 0.
        b->SetCenterOfGravity(ZEBMathPoint(9, 9, 9));
        ReportCapture reports;
        EXPECT_EQ(b->Deserialize(&hand.plural, {}), S_OK);
        EXPECT_GT(reports.count(), 0) << "the missing keys are reported";
        ZEBMathVector l, a;
        EXPECT_EQ(SUCCEEDED(b->GetVelocity(l, a)), c.set);
        double mass = 0;
        b->GetMass(mass);
        EXPECT_EQ(mass, 7.0) << "a missing mass keeps its value";
        ZEBMathPoint centre;
        b->GetCenterOfGravity(centre);
        EXPECT_EQ(centre, ZEBMathPoint(1, 0, 3)) << "a missing coordinate counts as 0";
    }
}

TEST(BodyRead, ReferencesOutsideTheMapAreSkippedSilently) {
    HandBody hand;
    MemoryReader* geometries = hand.body->addChild(u"Geometries");
    geometries->addChild(u"Geometry")->addAttribute(u"id", u"g");
    geometries->addChild(u"Geometry")->addAttribute(u"id", u"g");
    geometries->addChild(u"Geometry")->addAttribute(u"id", u"missing");
    // Only "g" can be resolved; "missing" has no entry and must be passed over without a link or a
    // report.
    ZEBTQIdentifierMap map{{u"g", ZEBTQTestGeometry::create(u"G")}};
    auto b = ZEBTQBody::create(u"");
    ReportCapture reports;
    b->Deserialize(&hand.plural, map);
    EXPECT_EQ(b->GetGeometryCount(), 1) << "an identifier listed twice is linked once";
    // Only the absent "Position", "Velocity", "Acceleration", "Weight" and "OutOfWorld" report.
    for (const Report& r : reports.reports())
        EXPECT_EQ(r.message.find("Geometr"), std::string::npos);
}

// Both bodies lie under the same plural element, so each has to find its own Body child; taking
// the first one would give both the name A.
TEST(BodyRead, TwoBodiesFromOnePluralElement) {
    auto a = ZEBTQBody::create(u"A");
    auto b = ZEBTQBody::create(u"B");
    auto r = roundTrip({a, b});
    EXPECT_EQ(r.of(a)->getEntityName(0), u"A");
    EXPECT_EQ(r.of(b)->getEntityName(0), u"B");
}

TEST(BodyWrite, NullNodeAndFailedElement) {
    ReportCapture reports;
    auto b = ZEBTQBody::create(u"B");
    EXPECT_EQ(b->Serialize(nullptr), E_FAIL);
    EXPECT_EQ(b->Deserialize(nullptr, {}), E_FAIL);
    // A writer that cannot make children: the "Body" element cannot be added.
    struct Barren : MemoryWriter {
        // Without a child node there is nowhere to write, and Serialize must answer E_FAIL.
        ZEBTQSerializer* CreateChild() override { return nullptr; }
    } barren;
    EXPECT_EQ(b->Serialize(&barren), E_FAIL);
}

} // namespace
