// The trees that reference models write, compared with texts kept beside this test. They are the
// written form of the model: a change to how entities write themselves must leave them as they are.
//
// For every version of the format each text holds the written tree (support's `dump`), then the
// status and report count of loading it into a fresh world, and whether writing the loaded world
// again gives the same tree (or, when it does not, the tree it gives).
//
// A text that differs is written to the build folder as <name>.actual, for comparison.
#include "support/Constraints.h"
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#ifdef ZEBTQ_WITH_DEMO
#include "DemoMechanism.h"
#endif

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace zebtq_test;

namespace {

// Below, at and above every version gate of the landed kinds.
const char16_t* const Versions[] = {u"V1.0", u"V2.0", u"V2.1", u"V3.0", u"V3.1", u"V4.0", u"V4.1"};

// The status of writing the world into `root` at that version, and the tree.
std::string write(const ZEBTQWorld& world, const std::u16string& version, MemoryWriter& root) {
    root.SetVersion(version);
    const HRESULT status = world.Serialize(&root);
    return "written: status " + std::to_string(status) + "\n" + dump(root);
}

using Loaded = LoadedModel;

// The text of a model at every version: written, loaded, written again.
std::string textOf(const ZEBTQWorld& world) {
    std::string out;
    for (const char16_t* version : Versions) {
        out += "== " + ZEBToUTF8(version) + "\n";
        MemoryWriter root;
        const std::string written = write(world, version, root);
        out += written;
        const std::unique_ptr<MemoryReader> reader = copyTree(root);
        Loaded loaded;
        ReportCapture reports;
        const HRESULT status = loaded.world->Deserialize(reader.get());
        out += "loaded: status " + std::to_string(status) + ", reports " + std::to_string(reports.count()) +
               "\n";
        MemoryWriter rewritten;
        const std::string again = write(*loaded.world, version, rewritten);
        out += again == written ? "rewritten: same\n" : "rewritten:\n" + again;
    }
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void expectFixture(const std::string& name, const std::string& actual) {
    const std::string expected = readFile(std::string(ZEBTQ_FIXTURE_DIR) + "/" + name + ".txt");
    if (actual == expected)
        return;
    const std::string out = std::string(ZEBTQ_FIXTURE_OUT) + "/" + name + ".actual";
    std::ofstream(out, std::ios::binary) << actual;
    ADD_FAILURE() << "the tree of " << name << " changed; it is written to " << out;
}

#ifdef ZEBTQ_WITH_DEMO
TEST(WrittenTree, TheDemoMechanism) {
    zebtq_demo::Mechanism mechanism;
    zebtq_demo::build(mechanism);
    expectFixture("demo", textOf(*mechanism.world));
}
#endif

TEST(WrittenTree, TheBuilderChain) {
    Model model;
    buildChain(model, 3);
    model.numberIdentifiers();
    expectFixture("chain", textOf(*model.world));
}

// What the two models above leave out: every other landed kind and link that the world writes, and
// the values of fields that they leave at their defaults.
TEST(WrittenTree, EveryWrittenKindAndLink) {
    Model model;
    buildChain(model, 2);
    ZEBTQWorld& world = *model.world;
    auto keep = [&](const QELSharedHandle<ZEBTQEntity>& entity) { model.entities.push_back(entity); };

    QELSharedHandle<ZEBTQBody> first, second;
    world.Get<ZEBTQBody>(1, first);
    world.Get<ZEBTQBody>(2, second);
    second->SetVelocity(ZEBMathVector(0, -1.5, 0), ZEBMathVector(0, 0, 0.25));
    second->SetAcceleration(ZEBMathVector(2, 0, 0), ZEBMathVector(0, 0, -0.125));
    second->Fix();
    second->SetOutOfWorld(true);
    second->Deactivate();

    auto line = ZEBTQLine::create(u"Slot");
    line->SetLine(ZEBMathLine(ZEBMathPoint(1, 2, 3), ZEBMathVector(0, 0, 1)));
    auto plane = ZEBTQPlane::create(u"Floor");
    plane->SetPlane(ZEBMathPlane(ZEBMathPoint(0, 0, -1), ZEBMathVector(0, 1, 0)));
    for (const QELSharedHandle<ZEBTQGeometry>& g :
         {QELSharedHandle<ZEBTQGeometry>(line), QELSharedHandle<ZEBTQGeometry>(plane)}) {
        world.Add<ZEBTQGeometry>(g);
        keep(g);
    }
    line->SetBody(first);
    first->AddGeometry(line);

    auto shape = ZEBTQTestShape::create(u"Hull");
    world.Add<ZEBTQShape>(shape);
    keep(shape);
    shape->LinkToBody(first);
    shape->LinkToBody(second);
    first->LinkToShape(shape);

    auto joint = ZEBTQTestJoint::create(u"Hinge");
    auto constraint = ZEBTQTestConstraint::create(u"Coincidence");
    world.Add<ZEBTQJoint>(joint);
    world.Add<ZEBTQConstraint>(constraint);
    keep(joint);
    keep(constraint);
    joint->LinkToBody(first, ZEBTQBodyOrientation::In);
    first->LinkToJoint(joint);
    joint->AddConstraint(constraint);
    constraint->SetJoint(joint);
    constraint->LinkToGeometry(line);
    line->LinkToConstraint(constraint);

    auto sensor = ZEBTQDisplacementSensor::create(u"Travel");
    world.Add<ZEBTQSensor>(sensor);
    keep(sensor);
    sensor->SetBody(second);
    second->SetDisplacementSensor(sensor);
    sensor->SetDisplacement(
        ZEBMathTransformation(ZEBMath3x3Matrix(0, 0, 1, 0, 1, 0, -1, 0, 0), ZEBMathVector(0.5, 0, 0)));

    QELSharedHandle<ZEBTQVariable> angle;
    world.Get<ZEBTQVariable>(1, angle);
    angle->LinkToConstraint(constraint);
    constraint->LinkToVariable(angle);
    angle->SetRestitutionOnMinLimit(0.25);
    angle->SetRestitutionOnMaxLimit(0.75);
    angle->SetType(ZEBTQVariableType::Constant);

    ZEBHXFactory* factory = nullptr;
    ASSERT_EQ(world.GetHXFactory(factory), S_OK);
    ZEBHXEquation* equation = nullptr;
    ASSERT_EQ(ZEBTQSerializationServices::ParseHXEquation(u"y = 2 * x", factory, equation), S_OK);
    auto expression = ZEBTQExpression::create(u"Doubled");
    expression->SetValue(equation);
    expression->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Angle);
    expression->LinkToVariable(angle);
    expression->SetVariableMapping({{0, 3}, {-2, 7}});
    world.Add<ZEBTQValue>(expression);
    keep(expression);

    auto status = ZEBTQState::create(u"Phase");
    auto substate = ZEBTQState::create(u"Subphase");
    for (const auto& s : {status, substate}) {
        world.Add<ZEBTQAttribute>(s);
        keep(s);
    }
    status->AddChild(substate);
    first->AddState(status);
    first->AddAggregatedElement(line);

    // Last, so that the identifiers above stay: a plain constraint kind with every link and three records,
    // one of them initialised.
    auto weld = ZEBTQ0DoF::create(u"Weld");
    world.Add<ZEBTQConstraint>(weld);
    keep(weld);
    linkConstraint(weld, joint, {line}, {angle}, {sensor});
    addSampleRecords(*weld);

    model.numberIdentifiers();
    expectFixture("every-kind", textOf(world));
}

} // namespace
