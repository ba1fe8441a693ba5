// The planar partners of a planar body: the planar shape, the planar joint and the planar
// displacement sensor, each keeping its planar links apart from the inherited ones.
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Keeps the order of the children, so a comparison with its result checks the sequence of the
// elements as well as their names.
std::vector<std::u16string> childNames(const MemoryWriter& node) {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        names.push_back(node.child(i)->name());
    return names;
}

// Planar shape -------------------------------------------------------------------------------------

TEST(Shape2D, CountsGetsAndRemovesThePlanarList) {
    ReportCapture reports;
    auto shape = ZEBTQTestShape2D::create(u"S");
    auto a = ZEBTQBody2D::create(u"A");
    auto b = ZEBTQBody2D::create(u"B");
    EXPECT_EQ(shape->LinkToBody(a), S_OK);
    EXPECT_EQ(shape->LinkToBody(b), S_OK);
    EXPECT_EQ(shape->LinkToBody(b), S_FALSE);
    // Through a handle of the base type the virtual count still answers for the planar list, while
    // GetLinkedBody with a ZEBTQBody handle looks in the inherited one. Here the count is 2 and
    // index 0 fails, so that count is no bound for the inherited getter.
    const QELSharedHandle<ZEBTQShape> asShape = shape;
    EXPECT_EQ(asShape->GetLinkedBodyCount(), 2) << "the virtual count is the planar one";
    // Filled with a planar body first, to show that the failing getter resets it.
    QELSharedHandle<ZEBTQBody> spatial = a;
    EXPECT_EQ(asShape->GetLinkedBody(0, spatial), E_FAIL) << "the inherited list is bounded by its own size";
    EXPECT_TRUE(spatial.isNull());
    QELSharedHandle<ZEBTQBody2D> planar;
    EXPECT_EQ(shape->GetLinkedBody(1, planar), S_OK);
    EXPECT_EQ(planar, b);
    EXPECT_EQ(shape->GetLinkedBody(2, planar), E_FAIL);
    EXPECT_TRUE(planar.isNull());
    EXPECT_EQ(reports.count(), 0);
    // The empty handle is given a type because the shape takes ZEBTQBody handles as well; the type
    // selects the planar overload.
    EXPECT_EQ(shape->LinkToBody(QELSharedHandle<ZEBTQBody2D>()), E_FAIL);
    EXPECT_EQ(shape->RemoveBody(QELSharedHandle<ZEBTQBody2D>()), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
    EXPECT_EQ(shape->RemoveBody(a), S_OK);
    EXPECT_EQ(shape->RemoveBody(a), S_FALSE);
    // B was at index 1 and has moved up to 0 after A was removed, so indexes held across a removal
    // no longer fit.
    EXPECT_EQ(shape->GetLinkedBody(0, planar), S_OK);
    EXPECT_EQ(planar, b);
}

// Writing covers the planar list alone. References are resolved while reading, against the objects
// that took part in the round trip, and the order of the links is kept.
TEST(Shape2D, WritesAndReadsPlanarBodiesOnly) {
    auto shape = ZEBTQTestShape2D::create(u"S");
    auto bare = ZEBTQTestShape2D::create(u"Bare");
    auto a = ZEBTQBody2D::create(u"A");
    auto b = ZEBTQBody2D::create(u"B");
    auto spatial = ZEBTQBody::create(u"Spatial");
    shape->LinkToBody(a);
    shape->LinkToBody(b);
    shape->LinkToBody(ZEBTQBody2D::create(u"NotWritten"));
    shape->LinkToBody(spatial); // the inherited list: neither written nor read
    DestroyOnExit cleanup{spatial};
    const auto r = roundTrip({shape, bare, a, b});
    ASSERT_EQ(r.results, std::vector<HRESULT>(4, S_OK));
    EXPECT_EQ(r.reports, 0);
    const MemoryWriter* element = r.written->child(0)->child(0);
    EXPECT_EQ(childNames(*element), std::vector<std::u16string>{u"Bodies"});
    // Three references are written, including the one to the body that is not in the round trip.
    // The writer does not filter; the reader drops what it cannot resolve, which is why the count
    // below is 2.
    EXPECT_EQ(childNames(*element->child(0)), (std::vector<std::u16string>(3, u"Body2D")));
    EXPECT_EQ(r.written->child(0)->child(1)->childCount(), 0u) << "no planar body: no \"Bodies\"";
    const QELSharedHandle<ZEBTQShape2D> read = r.of(shape);
    ASSERT_EQ(read->GetLinkedBodyCount(), 2) << "the body outside the map is passed over";
    QELSharedHandle<ZEBTQBody2D> got;
    read->GetLinkedBody(0, got);
    EXPECT_EQ(got, r.of(a));
    read->GetLinkedBody(1, got);
    EXPECT_EQ(got, r.of(b));
    // The qualified name bypasses the virtual call and asks the inherited list itself, which
    // reading has left empty.
    EXPECT_EQ(read->ZEBTQShape::GetLinkedBodyCount(), 0);
    QELSharedHandle<ZEBTQEntity> s = shape;
    ZEBTQEntity::destroy(s);
}

// The identifier "b" can be resolved, but the element is called "Body" and not "Body2D". The
// planar reader passes over it without an error, and it does not end up in the inherited list
// either.
TEST(Shape2D, ABodyReferenceIsNotAPlanarOne) {
    auto shape = ZEBTQTestShape2D::create(u"S");
    auto spatial = ZEBTQBody::create(u"B");
    MemoryReader node;
    MemoryReader* element = node.addChild(u"TestShape2D");
    element->addChild(u"Bodies")->addChild(u"Body")->addAttribute(u"id", u"b");
    EXPECT_EQ(shape->Deserialize(&node, ZEBTQIdentifierMap{{u"b", spatial}}), S_OK);
    EXPECT_EQ(shape->GetLinkedBodyCount(), 0);
    EXPECT_EQ(shape->ZEBTQShape::GetLinkedBodyCount(), 0);
}

// Planar joint -------------------------------------------------------------------------------------

TEST(Joint2D, PlanarBodiesWithTheirOrientations) {
    // Each link carries an orientation next to its body. Counting, lookup and removal keep the two
    // together, and bad indexes answer E_FAIL without a report, unlike null bodies.
    ReportCapture reports;
    auto joint = ZEBTQTestJoint2D::create(u"J");
    auto a = ZEBTQBody2D::create(u"A");
    auto b = ZEBTQBody2D::create(u"B");
    EXPECT_EQ(joint->LinkToBody(a, ZEBTQBodyOrientation::In), S_OK);
    EXPECT_EQ(joint->LinkToBody(b, ZEBTQBodyOrientation::Out), S_OK);
    EXPECT_EQ(joint->LinkToBody(a, ZEBTQBodyOrientation::Out), S_FALSE);
    EXPECT_EQ(joint->GetLinkedBodyCount(), 2);
    EXPECT_EQ(joint->ZEBTQJoint::GetLinkedBodyCount(), 0) << "the joint base's list is not used";
    QELSharedHandle<ZEBTQBody2D> got;
    // Starts as Out, the opposite of what A was linked with, so reading In shows that the getter
    // wrote it.
    ZEBTQBodyOrientation::Enum orientation = ZEBTQBodyOrientation::Out;
    EXPECT_EQ(joint->GetLinkedBody(0, got, orientation), S_OK);
    EXPECT_EQ(got, a);
    EXPECT_EQ(orientation, ZEBTQBodyOrientation::In) << "a second link keeps the first orientation";
    EXPECT_EQ(joint->GetLinkedBodyOrientation(1, orientation), S_OK);
    EXPECT_EQ(orientation, ZEBTQBodyOrientation::Out);
    EXPECT_EQ(joint->GetLinkedBody(2, got), E_FAIL);
    EXPECT_TRUE(got.isNull());
    EXPECT_EQ(joint->GetLinkedBody(-1, got, orientation), E_FAIL);
    EXPECT_EQ(reports.count(), 0);

    EXPECT_EQ(joint->RemoveBody(a), S_OK);
    EXPECT_EQ(joint->RemoveBody(a), S_FALSE);
    // B moves from index 1 to 0 and must bring Out along. If removal dropped the body but not its
    // orientation, index 0 would still answer In.
    EXPECT_EQ(joint->GetLinkedBody(0, got, orientation), S_OK);
    EXPECT_EQ(got, b);
    EXPECT_EQ(orientation, ZEBTQBodyOrientation::Out) << "the orientation goes with its body";
    EXPECT_EQ(joint->LinkToBody(nullptr, ZEBTQBodyOrientation::In), E_FAIL);
    EXPECT_EQ(joint->RemoveBody(QELSharedHandle<ZEBTQBody2D>()), E_FAIL);
    // The two null arguments above account for both reports; removing A a second time gave S_FALSE
    // and no report.
    EXPECT_EQ(reports.count(), 2);
}

// These three classes are bases for concrete kinds such as ZEBTQTestJoint2D. Asking the factory
// for one by name fails and leaves the handle null, and the class information of the joint base
// has no create function.
TEST(Joint2D, FactoryDoesNotMakeTheBase) {
    QELSharedHandle<ZEBTQEntity> made;
    ReportCapture reports;
    for (const char* name : {"ZEBTQJoint2D", "ZEBTQShape2D", "ZEBTQGeometry2D"}) {
        EXPECT_EQ(ZEBTQFactory::Create(name, made), E_FAIL) << name;
        EXPECT_TRUE(made.isNull());
    }
    EXPECT_EQ(ZEBTQJoint2D::ClassInfo().getCreateFunction(), nullptr);
}

// Host loaders of the planar shape and joint: each answers its 3D twin's cast as well.
template <class L> class HostLoader : public L {
public:
    // These two overrides are all the planar shape loader needs to be instantiated; joint loaders
    // need the two further ones in HostJointLoader.
    HRESULT Activate() override { return S_OK; }
    HRESULT Deactivate() override { return S_OK; }
};
template <class L> class HostJointLoader : public HostLoader<L> {
public:
    // Answers S_FALSE and leaves the output as it was, since the tests look at the loader's type
    // and not at its frames.
    HRESULT GetFrames(std::vector<ZEBMathAxis>&) override { return S_FALSE; }
    HRESULT GetSolverEquivalentJointType(ZEBTQSolverEquivalentJointType::Enum&) override { return S_FALSE; }
};

// GetLoader answers S_OK whether or not a loader of the requested kind is there, so a caller has
// to test the pointer and not the status. The same loader object is found through the planar and
// through the inherited interface.
TEST(PlanarLoaders, AnswerThePlanarAndTheInheritedCasts) {
    auto shape = ZEBTQTestShape2D::create(u"S");
    ZEBITQShape2DLoader* planarShape = nullptr;
    EXPECT_EQ(shape->GetLoader(planarShape), S_OK);
    EXPECT_EQ(planarShape, nullptr);
    auto* shapeLoader = new HostLoader<ZEBITQShape2DLoader>;
    ASSERT_EQ(shape->SetLoader(shapeLoader), S_OK);
    EXPECT_EQ(shape->GetLoader(planarShape), S_OK);
    // The comparison converts the loader to the interface type first, so it holds for the same
    // object seen through a base.
    EXPECT_EQ(planarShape, shapeLoader);
    ZEBITQShapeLoader* spatialShape = nullptr;
    EXPECT_EQ(shape->GetLoader(spatialShape), S_OK);
    EXPECT_EQ(spatialShape, shapeLoader);

    auto joint = ZEBTQTestJoint2D::create(u"J");
    auto* jointLoader = new HostJointLoader<ZEBITQJoint2DLoader>;
    ASSERT_EQ(joint->SetLoader(jointLoader), S_OK);
    ZEBITQJoint2DLoader* planarJoint = nullptr;
    EXPECT_EQ(joint->GetLoader(planarJoint), S_OK);
    EXPECT_EQ(planarJoint, jointLoader);
    ZEBITQJointLoader* spatialJoint = nullptr;
    EXPECT_EQ(joint->GetLoader(spatialJoint), S_OK);
    EXPECT_EQ(spatialJoint, jointLoader);

    // A loader of another kind is no planar loader.
    auto other = ZEBTQTestJoint2D::create(u"Other");
    // The planar joint accepts a purely spatial loader. The difference shows in the planar lookup,
    // which finds no match.
    ASSERT_EQ(other->SetLoader(new HostJointLoader<ZEBITQJointLoader>), S_OK);
    // Points at a real loader beforehand, so the null afterwards shows that a failed cast
    // overwrites the pointer.
    planarJoint = jointLoader;
    EXPECT_EQ(other->GetLoader(planarJoint), S_OK);
    EXPECT_EQ(planarJoint, nullptr);
}

// Planar displacement sensor -----------------------------------------------------------------------

const ZEBMathTransformation2D quarterTurn(ZEBMath2x2Matrix(0, -1, 1, 0), ZEBMathVector2D(2, 0));
// Pure translation. Together with quarterTurn it makes a pair whose product depends on the order,
// which the composition test needs.
const ZEBMathTransformation2D shift(ZEBMath2x2Matrix(1, 0, 0, 1), ZEBMathVector2D(0, 3));

// Update answers S_FALSE so that the loader's own status can be told from the S_OK of an inactive
// sensor.
class Sensor2DLoader : public ZEBITQDisplacementSensor2DLoader {
public:
    HRESULT Activate() override { return S_OK; }
    HRESULT Deactivate() override { return S_OK; }
    HRESULT Update() override { return S_FALSE; }
};

// A new sensor starts with the identity and without a body. The local displacement and the body
// handle are filled beforehand, so the checks show that the getters overwrite them, with the
// identity and with null.
TEST(DisplacementSensor2D, BodyLinkAndDisplacement) {
    ReportCapture reports;
    auto sensor = ZEBTQDisplacementSensor2D::create(u"D");
    ZEBMathTransformation2D displacement = quarterTurn;
    sensor->GetDisplacement(displacement);
    EXPECT_TRUE(displacement.IsIdentity());
    QELSharedHandle<ZEBTQBody2D> body = ZEBTQBody2D::create(u"B");
    QELSharedHandle<ZEBTQBody2D> got = body;
    EXPECT_EQ(sensor->GetBody(got), E_FAIL);
    EXPECT_TRUE(got.isNull());
    EXPECT_EQ(sensor->SetBody(body), S_OK);
    // Null does not serve to unlink: it is refused with a report and the earlier body stays.
    // Unlinking goes through RemoveBody, which acts only when given the linked body.
    EXPECT_EQ(sensor->SetBody(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(sensor->GetBody(got), S_OK);
    EXPECT_EQ(got, body) << "a null body keeps the earlier one";
    EXPECT_EQ(sensor->RemoveBody(ZEBTQBody2D::create(u"Other")), S_FALSE);
    EXPECT_EQ(sensor->RemoveBody(body), S_OK);
    EXPECT_EQ(sensor->GetBody(got), E_FAIL);

    sensor->SetDisplacement(quarterTurn);
    sensor->GetDisplacement(displacement);
    EXPECT_EQ(displacement.GetMatrix(), quarterTurn.GetMatrix());
    // Brings the displacement back to the identity.
    EXPECT_EQ(sensor->Reset(), S_OK);
    sensor->GetDisplacement(displacement);
    EXPECT_TRUE(displacement.IsIdentity());
}

// UpdatePosition reaches the sensor through the body's own link, made by SetDisplacementSensor.
// The sensor's link back to the body is set separately, and with both in place the two refer to
// each other, hence the cleanup.
TEST(DisplacementSensor2D, TheBodyComposesItsMotionsOnTheLeft) {
    auto body = ZEBTQBody2D::create(u"B");
    auto sensor = ZEBTQDisplacementSensor2D::create(u"D");
    body->SetDisplacementSensor(sensor);
    sensor->SetBody(body);
    DestroyOnExit cleanup{body, sensor};
    ASSERT_EQ(body->UpdatePosition(quarterTurn, false), S_OK);
    ASSERT_EQ(body->UpdatePosition(shift, false), S_OK);
    ZEBMathTransformation2D displacement;
    sensor->GetDisplacement(displacement);
    // The later motion stands on the left: the turn's translation (2, 0) is shifted by (0, 3) to
    // (2, 3). In the opposite order (0, 3) would first be turned to (-3, 0), and the sum would be
    // (-1, 0).
    const ZEBMathTransformation2D expected = shift * quarterTurn;
    EXPECT_EQ(displacement.GetMatrix(), expected.GetMatrix());
    EXPECT_EQ(displacement.GetVector(), expected.GetVector());
    // The body goes on moving, but from here on its motions no longer enter the sensor.
    // Displacement made while the sensor is inactive is therefore missing from it later.
    sensor->Deactivate();
    body->UpdatePosition(quarterTurn, false);
    ZEBMathTransformation2D still;
    sensor->GetDisplacement(still);
    EXPECT_EQ(still.GetVector(), expected.GetVector()) << "an inactive sensor keeps its displacement";
}

// Update has three outcomes: an active sensor without a loader fails with a report, an active one
// with a loader passes on the loader's status, and an inactive one answers S_OK without the
// loader's S_FALSE coming through.
TEST(DisplacementSensor2D, UpdateAsksTheLoaderOfAnActiveSensor) {
    ReportCapture reports;
    auto sensor = ZEBTQDisplacementSensor2D::create(u"D");
    EXPECT_EQ(sensor->Update(), E_FAIL) << "active without a loader";
    EXPECT_EQ(reports.count(), 1);
    ASSERT_EQ(sensor->SetLoader(new Sensor2DLoader), S_OK);
    EXPECT_EQ(sensor->Update(), S_FALSE) << "the loader's status as it stands";
    sensor->Deactivate();
    EXPECT_EQ(sensor->Update(), S_OK);
}

// The element holds the body reference first and then the displacement, split into translation and
// rotation. The names are compared in order, so moving a child in the writer breaks this test.
TEST(DisplacementSensor2D, ElementRoundTripAndFactory) {
    auto body = ZEBTQBody2D::create(u"B");
    auto sensor = ZEBTQDisplacementSensor2D::create(u"D");
    auto bare = ZEBTQDisplacementSensor2D::create(u"Bare");
    sensor->SetBody(body);
    sensor->SetDisplacement(quarterTurn);
    DestroyOnExit cleanup{sensor};
    const auto r = roundTrip({sensor, bare, body});
    ASSERT_EQ(r.results, std::vector<HRESULT>(3, S_OK));
    EXPECT_EQ(r.reports, 0);
    const MemoryWriter* element = r.written->child(0)->child(0);
    EXPECT_EQ(element->name(), u"DisplacementSensor2D");
    EXPECT_EQ(childNames(*element), (std::vector<std::u16string>{u"Body2D", u"Displacement2D"}));
    const MemoryWriter* displacement = element->findChild(u"Displacement2D");
    EXPECT_EQ(childNames(*displacement), (std::vector<std::u16string>{u"Translation2D", u"Rotation2D"}));
    EXPECT_EQ(childNames(*displacement->child(0)), (std::vector<std::u16string>{u"Vx", u"Vy"}));
    EXPECT_EQ(childNames(*displacement->child(1)),
              (std::vector<std::u16string>{u"M1x", u"M1y", u"M2x", u"M2y"}));
    // The constructor takes the matrix row by row, (0, -1) and (1, 0), while the element lists it
    // by columns. Column 1 is (0, 1), so M1y is 1; written by rows, this place would hold -1.
    EXPECT_EQ(displacement->child(1)->child(1)->valueDouble(), 1.0) << "M1y: column 1, component y";
    // The displacement is written even when it is the identity, whereas a missing body leaves no
    // element at all. Reading depends on this, since an element without "Displacement2D" is an
    // error.
    EXPECT_EQ(childNames(*r.written->child(0)->child(1)), std::vector<std::u16string>{u"Displacement2D"});

    const QELSharedHandle<ZEBTQDisplacementSensor2D> read = r.of(sensor);
    QELSharedHandle<ZEBTQBody2D> got;
    ASSERT_EQ(read->GetBody(got), S_OK);
    EXPECT_EQ(got, r.of(body));
    ZEBMathTransformation2D back;
    read->GetDisplacement(back);
    EXPECT_EQ(back.GetMatrix(), quarterTurn.GetMatrix());
    EXPECT_EQ(back.GetVector(), quarterTurn.GetVector());
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));

    QELSharedHandle<ZEBTQEntity> made;
    // Creation by name works here, unlike for the planar joint, shape and geometry bases.
    ASSERT_EQ(ZEBTQFactory::Create("ZEBTQDisplacementSensor2D", made), S_OK);
    EXPECT_TRUE(made->isInstanceOf(ZEBTQDisplacementSensor2D::ClassInfo()));
    EXPECT_EQ(made->getClassID(), QELUUID("2A3F1D87-50F3-41B0-9C2B-6671CDD9F4B5"));
}

// A missing "Displacement2D" fails the read and changes nothing, while parts missing inside it
// take defaults: no rotation means the identity, no Vy means 0.
TEST(DisplacementSensor2D, ReadingWithoutDisplacementOrRotation) {
    auto sensor = ZEBTQDisplacementSensor2D::create(u"D");
    sensor->SetDisplacement(quarterTurn);
    {
        MemoryReader node;
        node.addChild(u"DisplacementSensor2D");
        ReportCapture reports;
        EXPECT_EQ(sensor->Deserialize(&node, ZEBTQIdentifierMap()), E_FAIL);
        ZEBMathTransformation2D kept;
        sensor->GetDisplacement(kept);
        EXPECT_EQ(kept.GetMatrix(), quarterTurn.GetMatrix()) << "the old displacement stays";
    }
    {
        MemoryReader node;
        MemoryReader* translation =
            node.addChild(u"DisplacementSensor2D")->addChild(u"Displacement2D")->addChild(u"Translation2D");
        translation->addChild(u"Vx")->setValue(4.0);
        ReportCapture reports;
        // The sensor still holds the quarter turn from the start, so the identity matrix and (4,
        // 0) show that reading replaces the displacement as a whole and does not merge the parts
        // it finds into the old one.
        EXPECT_EQ(sensor->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
        ZEBMathTransformation2D translated;
        sensor->GetDisplacement(translated);
        EXPECT_TRUE(translated.GetMatrix().IsIdentity()) << "no \"Rotation2D\": a pure translation";
        EXPECT_EQ(translated.GetVector(), ZEBMathVector2D(4, 0)) << "a missing Vy counts as 0";
    }
}

} // namespace
