// Runs with TQ_USE_NAME_FOR_ID set: identifiers are entity names, so a clone of a model whose
// entities are named apart writes the very tree of its source when it carries everything the
// source's tree holds.
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/TestKinds.h"

#include "Equations/ZEBHXFactory.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// The text of a world as Serialize writes it into a fresh in-memory root. Both tests compare such
// texts, so a property that Serialize leaves out of the tree is not checked by them.
std::string written(const ZEBTQWorld& world) {
    MemoryWriter root;
    world.Serialize(&root);
    return dump(root);
}

// T is deduced from the handle's static type and selects the registry in Add<T>. Deduction applies
// no conversions, so callers turn a handle of a derived class into one of its kind first: a
// ZEBTQPoint has to arrive as a ZEBTQGeometry handle.
template <class T> void add(Model& model, const QELSharedHandle<T>& entity) {
    model.world->Add<T>(entity);
    model.entities.push_back(entity);
}

// Clone rebuilds no link: a model whose only links are the globals' is written again unchanged,
// with every value of bodies, planar bodies, variables, values and geometries.
TEST(CloneTree, CloneOfAModelLinkedOnlyByItsGlobalsWritesItsTree) {
    Model model;
    // Gravity and size belong to the world itself and not to an entity, so they are set apart from
    // the entities added below.
    model.world->SetGravity(ZEBMathVector(0, -9.5, 0));
    model.world->SetSize(10, 20, 30);
    // The two bodies differ in each value that uses i, and in being fixed: Rod has mass 2.5, x
    // position 0 and stays free, Crank has mass 3.5, x position 1, an angular velocity of 1 about
    // z, and is fixed.
    for (int i = 0; i < 2; ++i) {
        auto body = ZEBTQBody::create(i ? u"Crank" : u"Rod");
        // A quarter turn about z. The matrix is not symmetric, so a transposed copy would differ
        // from it, which an identity matrix could not show.
        body->SetPosition(
            ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(i, 0.5, -2)),
            0);
        body->SetMass(2.5 + i);
        body->SetCenterOfGravity(ZEBMathPoint(0, 0.25, 0));
        body->SetVelocity(ZEBMathVector(1, 0, 0), ZEBMathVector(0, 0, i));
        if (i)
            body->Fix();
        add(model, body);
    }
    auto slider = ZEBTQBody2D::create(u"Slider");
    slider->SetPosition(ZEBMathTransformation2D(ZEBMath2x2Matrix(0, -1, 1, 0), ZEBMathVector2D(0.5, 1)));
    slider->SetMass(4);
    slider->Fix2D();
    // A planar body has no kind of its own: it is registered as a ZEBTQBody, beside Rod and Crank.
    add(model, QELSharedHandle<ZEBTQBody>(slider));

    auto angle = ZEBTQVariable::create(u"Angle");
    angle->SetValue(0.75);
    // The lower limit is set but not the upper one, while the restitution is set for the upper
    // limit alone, so values exchanged between the two sides would not match.
    angle->SetMinValue(-1);
    angle->SetRestitutionOnMaxLimit(0.5);
    angle->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Angle);
    add(model, angle);

    auto constant = ZEBTQConstant::create(u"Gain");
    constant->SetValue(3.5);
    auto text = ZEBTQString::create(u"Label");
    text->SetValue(ZEBUnicodeString(u"crank"));
    auto flag = ZEBTQBoolean::create(u"Enabled");
    flag->SetValue(1);
    // The value of Law is a parsed equation, which fixes the order of the calls: the world hands
    // out the factory, ParseHXEquation uses it and returns the equation through its last argument,
    // and only then can SetValue receive it.
    ZEBHXFactory* factory = nullptr;
    model.world->GetHXFactory(factory);
    ZEBHXEquation* equation = nullptr;
    ZEBTQSerializationServices::ParseHXEquation(u"w = 2 * t", factory, equation);
    auto law = ZEBTQExpression::create(u"Law");
    law->SetValue(equation);
    law->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    // The conversions give the braced list a single element type and make add register all four
    // under ZEBTQValue.
    for (const QELSharedHandle<ZEBTQValue>& value :
         {QELSharedHandle<ZEBTQValue>(constant), QELSharedHandle<ZEBTQValue>(text),
          QELSharedHandle<ZEBTQValue>(flag), QELSharedHandle<ZEBTQValue>(law)})
        add(model, value);

    auto point = ZEBTQPoint::create(u"Tip");
    point->SetPoint(ZEBMathPoint(1, 2, 3));
    auto axes = ZEBTQAxisSystem::create(u"Frame");
    // The three vectors form a right-handed frame turned a quarter about z: (0,1,0) x (-1,0,0) =
    // (0,0,1).
    axes->SetAxisSystem(ZEBMathAxis(ZEBMathPoint(0, 1, 0), ZEBMathVector(0, 1, 0), ZEBMathVector(-1, 0, 0),
                                    ZEBMathVector(0, 0, 1)));
    auto line = ZEBTQLine::create(u"Slot");
    line->SetLine(ZEBMathLine(ZEBMathPoint(0, 1, 0), ZEBMathVector(1, 0, 0)));
    auto plane = ZEBTQPlane::create(u"Floor");
    plane->SetPlane(ZEBMathPlane(ZEBMathPoint(0, 0, 1), ZEBMathVector(0, 0, 1)));
    auto circle = ZEBTQCircle::create(u"Path");
    circle->SetCircle(
        ZEBMathCircle(ZEBMathPoint(0, 0.5, 0), ZEBMathVector(1, 0, 0), ZEBMathVector(0, 1, 0), 0.25, 0, 0));
    auto cirline = ZEBTQCirline::create(u"Arc");
    cirline->SetCenter(ZEBMathPoint(0, 0.5, 0));
    cirline->SetCurvature(4);
    auto ellipse = ZEBTQEllipse::create(u"Oval");
    ellipse->SetMajorRadius(0.5);
    ellipse->SetMinorRadius(0.125);
    auto hyperbola = ZEBTQHyperbola::create(u"Branch");
    hyperbola->SetMajorRadius(0.25);
    auto parabola = ZEBTQParabola::create(u"Cam");
    parabola->SetCurvature(2);
    auto cylinder = ZEBTQCylinder::create(u"Bore");
    cylinder->SetRadius(0.0625);
    auto cone = ZEBTQCone::create(u"Chamfer");
    cone->SetAngle(0.75);
    auto cylicone = ZEBTQCylicone::create(u"Seat");
    cylicone->SetRadius(0.0625);
    auto sphere = ZEBTQSphere::create(u"Knob");
    sphere->SetCenter(ZEBMathPoint(0, 0.75, 0.125));
    auto torus = ZEBTQTorus::create(u"Bearing");
    torus->SetMajorRadius(0.0625);
    // The sketch receives no value, so it is compared just as create left it.
    auto sketch = ZEBTQSketch::create(u"Profile");
    auto point2D = ZEBTQPoint2D::create(u"Pin");
    point2D->SetPoint(ZEBMathPoint2D(0.5, -1));
    auto line2D = ZEBTQLine2D::create(u"Track");
    line2D->SetLine(ZEBMathLine2D(ZEBMathPoint2D(0.5, -1), ZEBMathVector2D(0, 1)));
    auto circle2D = ZEBTQCircle2D::create(u"Wheel");
    circle2D->SetRadius(0.5);
    for (const QELSharedHandle<ZEBTQGeometry>& geometry :
         {QELSharedHandle<ZEBTQGeometry>(point), QELSharedHandle<ZEBTQGeometry>(axes),
          QELSharedHandle<ZEBTQGeometry>(line), QELSharedHandle<ZEBTQGeometry>(plane),
          QELSharedHandle<ZEBTQGeometry>(circle), QELSharedHandle<ZEBTQGeometry>(cirline),
          QELSharedHandle<ZEBTQGeometry>(ellipse), QELSharedHandle<ZEBTQGeometry>(hyperbola),
          QELSharedHandle<ZEBTQGeometry>(parabola), QELSharedHandle<ZEBTQGeometry>(cylinder),
          QELSharedHandle<ZEBTQGeometry>(cone), QELSharedHandle<ZEBTQGeometry>(cylicone),
          QELSharedHandle<ZEBTQGeometry>(sphere), QELSharedHandle<ZEBTQGeometry>(torus),
          QELSharedHandle<ZEBTQGeometry>(sketch), QELSharedHandle<ZEBTQGeometry>(point2D),
          QELSharedHandle<ZEBTQGeometry>(line2D), QELSharedHandle<ZEBTQGeometry>(circle2D)})
        add(model, geometry);

    // Taken before cloning, so that the clone is compared with the model as built, even if Clone
    // were to change its source.
    const std::string tree = written(*model.world);
    QELSharedHandle<ZEBTQWorld> clone = model.world->Clone();
    // ASSERT and not EXPECT, because the next statements dereference the clone.
    ASSERT_TRUE(clone);
    EXPECT_EQ(firstDifference(tree, written(*clone)), "");
    // The clone is not part of model, so it is destroyed here along with its own entities.
    destroyWithEntities(clone);
}

// CloneWithFilter of every registered entity of a linked mechanism, listed in registration order,
// rebuilds every link that its tree holds.
TEST(CloneTree, CloneWithFilterOfEveryEntityOfALinkedMechanismWritesItsTree) {
    Model model;
    QELSharedHandle<ZEBTQBody> ground;
    // The ground is the world's own global body: it is fetched and not added, and later serves as
    // one side of the hinge.
    model.world->GetGlobalBody(ground);
    auto crank = ZEBTQBody::create(u"Crank");
    auto rod = ZEBTQBody::create(u"Rod");
    crank->SetMass(2);
    rod->SetPosition(
        ZEBMathTransformation(ZEBMath3x3Matrix(1, 0, 0, 0, 1, 0, 0, 0, 1), ZEBMathVector(1, 0, 0)), 0);
    add(model, crank);
    add(model, rod);
    auto pivot = ZEBTQPoint::create(u"Pivot");
    auto pin = ZEBTQPoint::create(u"Pin");
    auto axis = ZEBTQLine::create(u"Axis");
    pin->SetPoint(ZEBMathPoint(1, 0, 0));
    // Each link is set from both ends, here and below. Pivot and Axis go to the crank, Pin to the
    // rod.
    for (const auto& [geometry, body] : {std::pair{QELSharedHandle<ZEBTQGeometry>(pivot), crank},
                                         std::pair{QELSharedHandle<ZEBTQGeometry>(pin), rod},
                                         std::pair{QELSharedHandle<ZEBTQGeometry>(axis), crank}}) {
        add(model, geometry);
        body->AddGeometry(geometry);
        geometry->SetBody(body);
    }
    auto hull = ZEBTQTestShape::create(u"Hull");
    add(model, QELSharedHandle<ZEBTQShape>(hull));
    // One shape shared by two bodies, so Hull holds two body links.
    for (const auto& body : {crank, rod}) {
        hull->LinkToBody(body);
        body->LinkToShape(hull);
    }
    auto hinge = ZEBTQTestJoint::create(u"Hinge");
    auto coincidence = ZEBTQTestConstraint::create(u"Coincidence");
    auto distance = ZEBTQTestConstraint::create(u"Distance");
    add(model, QELSharedHandle<ZEBTQJoint>(hinge));
    add(model, QELSharedHandle<ZEBTQConstraint>(coincidence));
    add(model, QELSharedHandle<ZEBTQConstraint>(distance));
    // The orientation is given to the joint only; the body is told just which joint it belongs to.
    for (const auto& [body, orientation] :
         {std::pair{ground, ZEBTQBodyOrientation::In}, std::pair{crank, ZEBTQBodyOrientation::Out}}) {
        hinge->LinkToBody(body, orientation);
        body->LinkToJoint(hinge);
    }
    hinge->AddConstraint(coincidence);
    coincidence->SetJoint(hinge);
    // Coincidence links two geometries and no variable, whereas Distance below links one geometry
    // and two variables.
    for (const auto& geometry :
         {QELSharedHandle<ZEBTQGeometry>(pivot), QELSharedHandle<ZEBTQGeometry>(axis)}) {
        coincidence->LinkToGeometry(geometry);
        geometry->LinkToConstraint(coincidence);
    }
    distance->LinkToGeometry(pin);
    pin->LinkToConstraint(distance);
    auto length = ZEBTQVariable::create(u"Length");
    length->SetValue(1.5);
    add(model, length);
    // Time is a global like the ground, so Distance is linked both to an added variable and to one
    // that the world supplies.
    QELSharedHandle<ZEBTQVariable> time;
    model.world->GetGlobalTime(time);
    for (const auto& variable : {length, time}) {
        distance->LinkToVariable(variable);
        variable->LinkToConstraint(distance);
    }

    // Gathered after the last add, since an entity registered later would be missing from the
    // filter.
    const std::vector<QELSharedHandle<ZEBTQEntity>> registered = registeredEntities(*model.world);
    const QELSharedList<ZEBTQEntity> listed(registered.begin(), registered.end());

    const std::string tree = written(*model.world);
    QELSharedHandle<ZEBTQWorld> clone = model.world->CloneWithFilter(listed);
    ASSERT_TRUE(clone);
    EXPECT_EQ(firstDifference(tree, written(*clone)), "");
    destroyWithEntities(clone);
}

} // namespace
