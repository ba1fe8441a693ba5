// Every class that the factory can create, taken through what every entity class must do: be made by
// name, lead through its class chain to ZEBTQEntity, clone, and write, read back and write again the
// same tree at every version of the format. The tests go over the factory's class map, so a class
// that registers is checked without being named here; the samples must then name it too.
#include "support/ClassMap.h"
#include "support/Constraints.h"
#include "support/JointKinds.h"
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace zebtq_test;

namespace {

// Below, at and above every version gate of the landed kinds.
const char16_t* const Versions[] = {u"V1.0", u"V2.0", u"V2.1", u"V3.0", u"V3.1", u"V4.0", u"V4.1"};

struct Written {
    HRESULT status;
    std::string tree;
};

Written write(const ZEBTQEntity& entity, const std::u16string& version) {
    MemoryWriter root;
    root.SetVersion(version);
    const HRESULT status = entity.Serialize(&root);
    return {status, dump(root)};
}

TEST(Conformance, EveryCreatableClassByName) {
    const auto before = QELDynamicObject::liveObjectCount();
    const std::vector<std::string> entityChain = classChain(ZEBTQEntity::ClassInfo());
    ASSERT_FALSE(creatableClasses().empty());
    for (const std::string& name : creatableClasses()) {
        SCOPED_TRACE(name);
        QELSharedHandle<ZEBTQEntity> entity;
        ASSERT_EQ(ZEBTQFactory::Create(name, entity), S_OK);
        ASSERT_TRUE(entity);
        EXPECT_EQ(entity->getClassName(), name);
        EXPECT_EQ(entity->getEntityName(0), u"");

        // The chain leads to ZEBTQEntity and then goes on as the entity's does; the entity is an
        // instance of its own class only, and derived from every class of its chain.
        const QELClassInfo& info = entity->getClassInfo();
        const std::vector<std::string> chain = classChain(info);
        EXPECT_EQ(chain.front(), name);
        const auto at = std::find(chain.begin(), chain.end(), "ZEBTQEntity");
        ASSERT_NE(at, chain.end());
        EXPECT_EQ(std::vector<std::string>(at, chain.end()), entityChain);
        EXPECT_EQ(std::set<std::string>(chain.begin(), chain.end()).size(), chain.size());
        for (const QELClassInfo* level = &info; level; level = level->getParent()) {
            EXPECT_TRUE(entity->isDerivedFrom(*level)) << level->getClassName();
            EXPECT_EQ(entity->isInstanceOf(*level), level == &info) << level->getClassName();
        }

        // A clone through the base class keeps the class, and has an identifier of its own.
        entity->SetIdentifier(u"original");
        QELSharedHandle<ZEBTQEntity> copy = ZEBTQEntity::clone(entity, QELDynamicObject::DeepCopy);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, entity);
        EXPECT_TRUE(copy->isInstanceOf(info));
        std::u16string copyId;
        copy->GetIdentifier(copyId);
        EXPECT_NE(copyId, u"original");

        // Written, read back into a fresh one (in a world, as a load reads), written again.
        for (const char16_t* version : Versions) {
            SCOPED_TRACE(ZEBToUTF8(version));
            Model world;
            MemoryWriter root;
            root.SetVersion(version);
            const HRESULT written = entity->Serialize(&root);
            const std::unique_ptr<MemoryReader> reader = copyTree(root);
            QELSharedHandle<ZEBTQEntity> fresh;
            ASSERT_EQ(ZEBTQFactory::Create(name, fresh), S_OK);
            world.basicWorld->addLogicalChild(QELSharedHandle<QELBasicEntity>(fresh));
            world.entities.push_back(fresh);
            fresh->Deserialize(reader.get(), ZEBTQIdentifierMap{{u"original", fresh}});
            const Written again = write(*fresh, version);
            EXPECT_EQ(firstDifference(dump(root), again.tree), "");
            EXPECT_EQ(again.status, written);
        }
        ZEBTQEntity::destroy(entity);
        ZEBTQEntity::destroy(copy);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

// One entity of every creatable class with data and links, registered in the world: what defaults
// leave out (a hook's content, a flag that only a value raises, a reference) is then written and
// read back too.
void buildSamples(Model& model) {
    buildChain(model, 2);
    ZEBTQWorld& world = *model.world;
    auto keep = [&](const auto& entity, auto add) {
        add(entity);
        model.entities.push_back(entity);
    };
    QELSharedHandle<ZEBTQBody> body, other;
    world.Get<ZEBTQBody>(1, body);
    world.Get<ZEBTQBody>(2, other);
    body->SetVelocity(ZEBMathVector(0, 0, -2), ZEBMathVector(1, 0, 0));
    body->SetAcceleration(ZEBMathVector(0, 4, 0), ZEBMathVector(0, 0, 0.5));
    body->SetOutOfWorld(true);
    body->Fix();

    auto line = ZEBTQLine::create(u"Slot");
    line->SetLine(ZEBMathLine(ZEBMathPoint(0, 1, 0), ZEBMathVector(1, 0, 0)));
    auto plane = ZEBTQPlane::create(u"Floor");
    plane->SetPlane(ZEBMathPlane(ZEBMathPoint(0, 0, 1), ZEBMathVector(0, 0, 1)));
    auto geometry = ZEBTQTestGeometry::create(u"Mark");
    for (const QELSharedHandle<ZEBTQGeometry>& g :
         {QELSharedHandle<ZEBTQGeometry>(line), QELSharedHandle<ZEBTQGeometry>(plane),
          QELSharedHandle<ZEBTQGeometry>(geometry)}) {
        keep(g, [&](const auto& e) { world.Add<ZEBTQGeometry>(e); });
        g->SetBody(body);
        body->AddGeometry(g);
    }
    auto shape = ZEBTQTestShape::create(u"Hull");
    keep(shape, [&](const auto& e) { world.Add<ZEBTQShape>(e); });
    shape->LinkToBody(body);
    body->LinkToShape(shape);
    auto joint = ZEBTQTestJoint::create(u"Hinge");
    keep(joint, [&](const auto& e) { world.Add<ZEBTQJoint>(e); });
    joint->LinkToBody(body, ZEBTQBodyOrientation::In);
    body->LinkToJoint(joint);
    auto constraint = ZEBTQTestConstraint::create(u"Coincidence");
    keep(constraint, [&](const auto& e) { world.Add<ZEBTQConstraint>(e); });
    constraint->LinkToGeometry(line);
    line->LinkToConstraint(constraint);
    // One joint of every kind, on both bodies with two orientations, holding the constraint.
    for (const JointKindInfo& kind : JointKinds) {
        QELSharedHandle<ZEBTQEntity> made;
        ZEBTQFactory::Create(kind.className, made);
        const QELSharedHandle<ZEBTQJoint> kindJoint(made);
        kindJoint->setEntityName(kind.element);
        keep(kindJoint, [&](const auto& e) { world.Add<ZEBTQJoint>(e); });
        kindJoint->LinkToBody(other, ZEBTQBodyOrientation::Out);
        other->LinkToJoint(kindJoint);
        kindJoint->LinkToBody(body, ZEBTQBodyOrientation::In);
        body->LinkToJoint(kindJoint);
        kindJoint->AddConstraint(constraint);
    }
    auto connector = ZEBTQTestConnector::create(u"Spring");
    keep(connector, [&](const auto& e) { world.Add<ZEBTQConnector>(e); });
    body->LinkToConnector(connector);
    auto sensor = ZEBTQDisplacementSensor::create(u"Travel");
    keep(sensor, [&](const auto& e) { world.Add<ZEBTQSensor>(e); });
    sensor->SetBody(other);
    other->SetDisplacementSensor(sensor);
    sensor->SetDisplacement(
        ZEBMathTransformation(ZEBMath3x3Matrix(1, 0, 0, 0, 0, -1, 0, 1, 0), ZEBMathVector(0, 0.5, 0)));
    auto probe = ZEBTQTestSensor::create(u"Probe");
    keep(probe, [&](const auto& e) { world.Add<ZEBTQSensor>(e); });

    QELSharedHandle<ZEBTQVariable> angle;
    world.Get<ZEBTQVariable>(1, angle);
    angle->SetRestitutionOnMaxLimit(0.5);
    angle->LinkToConstraint(constraint);
    constraint->LinkToVariable(angle);
    // Each plain constraint kind with every link (the sensor's side is the constraint's only) and
    // three records, one of them initialised.
    for (const QELSharedHandle<ZEBTQConstraint>& plain :
         {QELSharedHandle<ZEBTQConstraint>(ZEBTQ0DoF::create(u"Weld")),
          QELSharedHandle<ZEBTQConstraint>(ZEBTQ6DoF::create(u"Free")),
          QELSharedHandle<ZEBTQConstraint>(ZEBTQConcentricity::create(u"Coaxial"))}) {
        keep(plain, [&](const auto& e) { world.Add<ZEBTQConstraint>(e); });
        linkConstraint(plain, joint, {line, plane}, {angle}, {sensor});
        addSampleRecords(*plain);
    }

    ZEBHXFactory* factory = nullptr;
    world.GetHXFactory(factory);
    ZEBHXEquation* equation = nullptr;
    ZEBTQSerializationServices::ParseHXEquation(u"z = x + 1", factory, equation);
    auto expression = ZEBTQExpression::create(u"Offset");
    expression->SetValue(equation);
    expression->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    expression->LinkToVariable(angle);
    expression->SetVariableMapping({{0, 5}, {3, -1}});
    keep(QELSharedHandle<ZEBTQValue>(expression), [&](const auto& e) { world.Add<ZEBTQValue>(e); });

    auto phase = ZEBTQState::create(u"Phase");
    auto subphase = ZEBTQState::create(u"Subphase");
    for (const auto& s : {phase, subphase})
        keep(s, [&](const auto& e) { world.Add<ZEBTQAttribute>(e); });
    phase->AddChild(subphase);
    body->AddState(phase);
    body->AddAggregatedElement(plane);
    auto target = ZEBTQSupport::create(u"Anchor");
    keep(target, [&](const auto& e) { world.Add<ZEBTQSupport>(e); });
    target->SetTarget(line);

    // One geometry of each circle, conic and quadric kind; directions of unit length.
    auto circle = ZEBTQCircle::create(u"Path");
    circle->SetCircle(
        ZEBMathCircle(ZEBMathPoint(0, 0.5, 0), ZEBMathVector(1, 0, 0), ZEBMathVector(0, 1, 0), 0.25, 0, 0));
    auto cirline = ZEBTQCirline::create(u"Arc");
    cirline->SetCenter(ZEBMathPoint(0, 0.5, 0));
    cirline->SetMajorDirection(ZEBMathDirection(1, 0, 0));
    cirline->SetNormal(ZEBMathDirection(0, 0, 1));
    cirline->SetCurvature(4);
    auto ellipse = ZEBTQEllipse::create(u"Oval");
    ellipse->SetCenter(ZEBMathPoint(0.25, 0.5, 0));
    ellipse->SetMajorDirection(ZEBMathDirection(1, 0, 0));
    ellipse->SetNormal(ZEBMathDirection(0, 0, 1));
    ellipse->SetMajorRadius(0.5);
    ellipse->SetMinorRadius(0.125);
    auto hyperbola = ZEBTQHyperbola::create(u"Branch");
    hyperbola->SetCenter(ZEBMathPoint(0.5, 0, 0));
    hyperbola->SetMajorDirection(ZEBMathDirection(0, 1, 0));
    hyperbola->SetNormal(ZEBMathDirection(0, 0, 1));
    hyperbola->SetMajorRadius(0.25);
    hyperbola->SetMinorRadius(0.5);
    auto parabola = ZEBTQParabola::create(u"Cam");
    parabola->SetCenter(ZEBMathPoint(0.75, 0, 0));
    parabola->SetMajorDirection(ZEBMathDirection(-1, 0, 0));
    parabola->SetNormal(ZEBMathDirection(0, 0, 1));
    parabola->SetCurvature(2);
    auto cylinder = ZEBTQCylinder::create(u"Bore");
    cylinder->SetOrigin(ZEBMathPoint(0.5, 0.5, 0));
    cylinder->SetAxis(ZEBMathDirection(1, 0, 0));
    cylinder->SetRadius(0.0625);
    auto cone = ZEBTQCone::create(u"Chamfer");
    cone->SetOrigin(ZEBMathPoint(0.625, 0.5, 0));
    cone->SetAxis(ZEBMathDirection(1, 0, 0));
    cone->SetAngle(0.75);
    auto cylicone = ZEBTQCylicone::create(u"Seat");
    cylicone->SetOrigin(ZEBMathPoint(0.625, 0.5, 0));
    cylicone->SetAxis(ZEBMathDirection(-1, 0, 0));
    cylicone->SetAngle(0.5);
    cylicone->SetRadius(0.0625);
    auto sphere = ZEBTQSphere::create(u"Knob");
    sphere->SetCenter(ZEBMathPoint(0, 0.75, 0.125));
    sphere->SetRadius(0.03125);
    auto torus = ZEBTQTorus::create(u"Bearing");
    torus->SetCenter(ZEBMathPoint(0, 0.5, 0));
    torus->SetNormal(ZEBMathDirection(0, 0, 1));
    torus->SetMajorRadius(0.0625);
    torus->SetMinorRadius(0.015625);
    for (const QELSharedHandle<ZEBTQGeometry>& g :
         {QELSharedHandle<ZEBTQGeometry>(circle), QELSharedHandle<ZEBTQGeometry>(cirline),
          QELSharedHandle<ZEBTQGeometry>(ellipse), QELSharedHandle<ZEBTQGeometry>(hyperbola),
          QELSharedHandle<ZEBTQGeometry>(parabola), QELSharedHandle<ZEBTQGeometry>(cylinder),
          QELSharedHandle<ZEBTQGeometry>(cone), QELSharedHandle<ZEBTQGeometry>(cylicone),
          QELSharedHandle<ZEBTQGeometry>(sphere), QELSharedHandle<ZEBTQGeometry>(torus)})
        keep(g, [&](const auto& e) { world.Add<ZEBTQGeometry>(e); });

    // The planar kinds: planar bodies on a sketch with planar points, circles and a planar sensor;
    // then a planar line with a constraint, a planar shape and a planar joint on the first of them.
    buildPlanarChain(model, 2);
    QELSharedHandle<ZEBTQBody2D> slider;
    QELSharedHandle<ZEBTQSketch> sketch;
    for (const auto& e : model.entities) {
        if (!slider && e->isInstanceOf(ZEBTQBody2D::ClassInfo()))
            slider = QELSharedHandle<ZEBTQBody2D>(e);
        if (!sketch && e->isInstanceOf(ZEBTQSketch::ClassInfo()))
            sketch = QELSharedHandle<ZEBTQSketch>(e);
    }
    auto track = ZEBTQLine2D::create(u"Track");
    keep(track, [&](const auto& e) { world.Add<ZEBTQGeometry>(e); });
    track->SetLine(ZEBMathLine2D(ZEBMathPoint2D(0.5, -1), ZEBMathVector2D(0, 1)));
    track->SetBody(slider);
    track->SetSketch(sketch);
    slider->AddGeometry(track);
    track->LinkToConstraint(constraint);
    constraint->LinkToGeometry(track);
    auto outline = ZEBTQTestShape2D::create(u"Outline");
    keep(outline, [&](const auto& e) { world.Add<ZEBTQShape>(e); });
    outline->LinkToBody(slider);
    slider->LinkToShape(outline);
    auto slide = ZEBTQTestJoint2D::create(u"Slide");
    keep(slide, [&](const auto& e) { world.Add<ZEBTQJoint>(e); });
    slide->LinkToBody(slider, ZEBTQBodyOrientation::Out);
    slider->LinkToJoint(slide);
    // Modeller curves and surfaces, representation shapes and modeller-body shapes on the bodies.
    addStreamBacked(model);
    model.numberIdentifiers(u"s");
}

// The text of a written element without what a copy leaves out: the identifier of the entity's
// element and every link (a reference: an element holding only "id" and "name"; a list: an element
// holding only references; a reference may carry attributes of the link after "id" and "name", as a
// joint's "Body" its "bodyOrientation"). `links` counts the references left out.
bool isReference(const MemoryWriter& node) {
    return node.childCount() == 0 && node.type() == ZEBTQSerializationVariable::None &&
           node.attributeCount() >= 2 && node.attributeName(0) == u"id" && node.attributeName(1) == u"name";
}
void printWithoutLinks(const MemoryWriter& node, int depth, std::string& out, int& links) {
    const std::string indent(2 * static_cast<std::size_t>(depth), ' ');
    out += indent + ZEBToUTF8(node.name()) +
           valueText(node.type(), node.valueBool(), node.valueInt(), node.valueDouble(), node.valueString()) +
           "\n";
    for (std::size_t i = 0; i < node.attributeCount(); ++i) {
        if (depth == 0 && node.attributeName(i) == u"id")
            continue;
        out += indent + " @" + ZEBToUTF8(node.attributeName(i)) +
               valueText(node.attributeType(i), node.attributeBool(i), node.attributeInt(i),
                         node.attributeDouble(i), node.attributeString(i)) +
               "\n";
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        const MemoryWriter& child = *node.child(i);
        if (isReference(child)) {
            ++links;
            continue;
        }
        bool list = child.childCount() > 0 && child.attributeCount() == 0 &&
                    child.type() == ZEBTQSerializationVariable::None;
        for (std::size_t j = 0; list && j < child.childCount(); ++j)
            list = isReference(*child.child(j));
        if (list) {
            links += static_cast<int>(child.childCount());
            continue;
        }
        printWithoutLinks(child, depth + 1, out, links);
    }
}
struct Element {
    std::string text;
    int links = 0;
};
Element withoutIdentifierAndLinks(const ZEBTQEntity& entity, const std::u16string& version) {
    MemoryWriter root;
    root.SetVersion(version);
    entity.Serialize(&root);
    Element element;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        printWithoutLinks(*root.child(i), 0, element.text, element.links);
    return element;
}

// A copy carries every value of its entity's element: the clone of each sample (every creatable
// class, with data and links) writes the sample's element but for the identifier and the links,
// and holds no link.
TEST(Conformance, EveryCloneWritesItsSourcesElementWithoutIdentifierOrLinks) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        Model samples;
        buildSamples(samples);
        int linked = 0;
        for (const auto& entity : samples.entities) {
            SCOPED_TRACE(entity->getClassName());
            QELSharedHandle<ZEBTQEntity> copy = ZEBTQEntity::clone(entity, QELDynamicObject::DeepCopy);
            ASSERT_TRUE(copy);
            for (const char16_t* version : Versions) {
                SCOPED_TRACE(ZEBToUTF8(version));
                const Element source = withoutIdentifierAndLinks(*entity, version);
                const Element copied = withoutIdentifierAndLinks(*copy, version);
                EXPECT_EQ(firstDifference(source.text, copied.text), "");
                EXPECT_EQ(copied.links, 0);
                linked += source.links;
            }
            ZEBTQEntity::destroy(copy);
        }
        EXPECT_GT(linked, 0) << "the samples hold links";
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

using Loaded = LoadedModel;

TEST(Conformance, EveryCreatableClassBySample) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        Model samples;
        buildSamples(samples);
        std::set<std::string> sampled;
        for (const auto& entity : samples.entities)
            sampled.insert(entity->getClassName());
        for (const std::string& name : creatableClasses())
            EXPECT_TRUE(sampled.count(name)) << name << " has no sample";

        for (const char16_t* version : Versions) {
            SCOPED_TRACE(ZEBToUTF8(version));
            MemoryWriter root;
            root.SetVersion(version);
            ASSERT_EQ(samples.world->Serialize(&root), S_OK);
            const std::unique_ptr<MemoryReader> reader = copyTree(root);
            Loaded loaded;
            ReportCapture reports;
            EXPECT_EQ(loaded.world->Deserialize(reader.get()), S_OK);
            EXPECT_EQ(reports.count(), 0);
            MemoryWriter again;
            again.SetVersion(version);
            EXPECT_EQ(loaded.world->Serialize(&again), S_OK);
            EXPECT_EQ(firstDifference(dump(root), dump(again)), "");
        }
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

} // namespace
