// Cloning a world into a new one: what each operation copies, files, links and leaves alone.
#include "support/Constraints.h"
#include "support/JointKinds.h"
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "Equations/ZEBHXFactory.h"
#include "Testing/QELWorldModelTesting.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

using namespace zebtq_test;

namespace {

// Makes an object to serve as a registration key. Each call gives a distinct one, so a lookup
// under a key can only succeed if the clone took over that very key.
ZEBBaseUnknown_var makeKey() {
    ZEBBaseUnknown* object = new CountingUnknown;
    ZEBBaseUnknown_var key(object);
    object->Release(); // the smart pointer holds the only reference
    return key;
}

// A clone, destroyed with every entity it registers.
struct Cloned {
    QELSharedHandle<ZEBTQWorld> world;
    explicit Cloned(QELSharedHandle<ZEBTQWorld> made) : world(std::move(made)) {}
    // Copying is ruled out because two objects of this kind would each destroy the same world and
    // its entities.
    Cloned(const Cloned&) = delete;
    Cloned& operator=(const Cloned&) = delete;
    // Runs at the end of the scope, so tests that compare the number of live objects put the clone
    // in an inner block and count after it.
    ~Cloned() { destroyWithEntities(world); }

    // Collects the registered entities of one kind in registration order, which several tests rely
    // on to pair copies with their originals by index. The globals are part of the result.
    template <class T> std::vector<QELSharedHandle<T>> all() const {
        std::vector<QELSharedHandle<T>> entities;
        for (int i = 0; i < world->Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            world->Get<T>(i, entity);
            entities.push_back(entity);
        }
        return entities;
    }
    // The registered copy of the given class named `name`, or null.
    template <class T> QELSharedHandle<T> named(const std::u16string& name) const {
        // Names need not be unique: the first match in registration order wins. A case that
        // expects two copies with one name has to go through all() instead.
        for (const auto& entity : all<T>())
            if (entity && entity->getEntityName(0) == name)
                return entity;
        return {};
    }
};

// Writes the whole world into a tree in memory and gives it as text, so two states of a world can
// be compared, or searched for a name or an equation.
std::string written(const ZEBTQWorld& world) {
    MemoryWriter root;
    world.Serialize(&root);
    return dump(root);
}

using Operation = std::function<QELSharedHandle<ZEBTQWorld>(const ZEBTQWorld&)>;
const Operation CloneAll = [](const ZEBTQWorld& world) { return world.Clone(); };
// With an empty list nothing is selected, so what the clone holds comes from the settings and the
// globals alone.
const Operation CloneNone = [](const ZEBTQWorld& world) { return world.CloneWithFilter({}); };

// A world as constructed, cloned either way: the settings (not the loader or the table), and three
// globals that are registered copies of the source's, the body and axis system linked both ways.
TEST(WorldClone, AWorldAsConstructedGivesRegisteredCopiesOfItsGlobals) {
    for (const auto& [what, operation] :
         {std::pair{"Clone", CloneAll}, std::pair{"CloneWithFilter", CloneNone}}) {
        SCOPED_TRACE(what);
        // Taken before the source is built and compared after the inner block has destroyed both
        // worlds, so an object left over by either of them changes the count.
        const auto before = QELDynamicObject::liveObjectCount();
        {
            Model source;
            // The three sizes, the two tolerances and the coordinates differ from one another, so
            // swapped or mixed-up fields cannot pass.
            source.world->SetSize(1, 2, 3);
            source.world->SetLinearTolerance(0.5);
            source.world->SetAngularTolerance(0.25);
            source.world->SetOrigin(ZEBMathPoint(4, 5, 6));
            source.world->SetGravity(ZEBMathVector(0, 0, -9.75));
            CountingUnknown* table = new CountingUnknown;
            source.world->SetTable(table);
            // Gives up the reference from creation. The use in SetLoader on the next line relies
            // on the one that the world took in SetTable, so these steps cannot be swapped freely.
            table->Release();
            source.world->SetLoader(table, 7);

            ReportCapture reports;
            Cloned clone(operation(*source.world));
            ASSERT_TRUE(clone.world);
            EXPECT_EQ(reports.count(), 0);
            double x = 0, y = 0, z = 0;
            clone.world->GetSize(x, y, z);
            EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{1, 2, 3}));
            EXPECT_EQ(clone.world->GetLinearTolerance(), 0.5);
            EXPECT_EQ(clone.world->GetAngularTolerance(), 0.25);
            ZEBMathPoint origin;
            clone.world->GetOrigin(origin);
            EXPECT_EQ(origin, ZEBMathPoint(4, 5, 6));
            ZEBMathVector gravity;
            clone.world->GetGravity(gravity);
            EXPECT_EQ(gravity, ZEBMathVector(0, 0, -9.75));
            ZEBBaseUnknown* loader = nullptr;
            int number = 0;
            // S_FALSE is the answer for a setting that is absent. The source has both a loader and
            // a table, so this shows that the clone did not take them over.
            EXPECT_EQ(clone.world->GetLoader(loader, number), S_FALSE);
            ZEBBaseUnknown* noTable = nullptr;
            EXPECT_EQ(clone.world->GetTable(noTable), S_FALSE);

            QELSharedHandle<ZEBTQBody> body, sourceBody;
            QELSharedHandle<ZEBTQAxisSystem> axes, sourceAxes;
            QELSharedHandle<ZEBTQVariable> time, sourceTime;
            clone.world->GetGlobalBody(body);
            clone.world->GetGlobalAxisSystem(axes);
            clone.world->GetGlobalTime(time);
            source.world->GetGlobalBody(sourceBody);
            source.world->GetGlobalAxisSystem(sourceAxes);
            source.world->GetGlobalTime(sourceTime);
            ASSERT_TRUE(body && axes && time);
            EXPECT_NE(body, sourceBody);
            EXPECT_NE(QELSharedHandle<ZEBTQEntity>(axes), QELSharedHandle<ZEBTQEntity>(sourceAxes));
            EXPECT_NE(time, sourceTime);
            // Comparing with a list of one handle checks two things at once: there is a single
            // body in the clone, and it is the one that the getter for the global gives. The same
            // goes for the axis system among the geometries and the time among the variables.
            EXPECT_EQ(clone.all<ZEBTQBody>(), std::vector<QELSharedHandle<ZEBTQBody>>{body});
            EXPECT_EQ(clone.all<ZEBTQGeometry>(),
                      std::vector<QELSharedHandle<ZEBTQGeometry>>{QELSharedHandle<ZEBTQGeometry>(axes)});
            EXPECT_EQ(clone.all<ZEBTQVariable>(), std::vector<QELSharedHandle<ZEBTQVariable>>{time});
            EXPECT_EQ(body->getEntityName(0), u"GlobalBody");
            EXPECT_TRUE(body->IsFixed());
            EXPECT_EQ(time->GetPhysicalQuantity(), ZEBTQPhysicalQuantity::Time);
            EXPECT_EQ(body->GetGeometryCount(), 1);
            QELSharedHandle<ZEBTQGeometry> listed;
            body->GetGeometry(0, listed);
            EXPECT_EQ(listed, QELSharedHandle<ZEBTQGeometry>(axes));
            QELSharedHandle<ZEBTQBody> carrier;
            axes->GetBody(carrier);
            EXPECT_EQ(carrier, body);
            // Counts are not negative, so a sum of zero means that each of the four is zero.
            EXPECT_EQ(clone.world->Count<ZEBTQActuator>() + clone.world->Count<ZEBTQConstraint>() +
                          clone.world->Count<ZEBTQValue>() + clone.world->Count<ZEBTQAttribute>(),
                      0);
            // The source keeps its own.
            EXPECT_EQ(sourceBody->GetGeometryCount(), 1);
            EXPECT_EQ(source.world->Count<ZEBTQBody>(), 1);
        }
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), before) << "the constructor's own globals are gone";
    }
}

// The new world is bound to a basic world of its own, which it holds until it is destroyed.
TEST(WorldClone, TheCloneIsBoundToANewBasicWorld) {
    Model source;
    Cloned clone(source.world->Clone());
    ASSERT_TRUE(clone.world);
    // The binding is checked from both ends: the clone leads to its basic world, and asking that
    // basic world for the extension by class leads back to the same clone.
    const QELSharedHandle<QELExtendibleObject> extendible = clone.world->getExtendible();
    ASSERT_TRUE(extendible);
    const QELSharedHandle<QELBasicWorld> basicWorld(extendible);
    EXPECT_EQ(basicWorld->getEntityName(0), u"BasicWorld");
    EXPECT_NE(basicWorld, source.basicWorld);
    EXPECT_EQ(basicWorld->getExtension(ZEBTQWorld::ClassID()),
              QELSharedHandle<QELExtensionObject>(clone.world));
    // The clone has three registered globals by now, so being registered does not make an entity a
    // logical child of the basic world.
    EXPECT_EQ(basicWorld->getLogicalChildCount(), 0);
}

// Clone copies every registered entity, connectors and values included, under its keys; a value is
// no logical child of the new basic world, and an expression's equation lives in the new world's
// factory, so it outlives the source world.
TEST(WorldClone, CloneCopiesEveryKindUnderItsKeys) {
    const auto before = QELDynamicObject::liveObjectCount();
    // Declared outside the block so that the clone outlives the source, its factory and the
    // entities built inside.
    QELSharedHandle<ZEBTQWorld> made;
    {
        Model source;
        // `none` stays null: the connector is filed under two keys, the value under one key and a
        // null second one, and both lookups below have to repeat that exact pair.
        ZEBBaseUnknown_var k1 = makeKey(), k2 = makeKey(), none;
        auto connector = ZEBTQTestConnector::create(u"Spring");
        source.world->Add<ZEBTQConnector>(k1, k2, connector);
        ZEBHXFactory* factory = nullptr;
        source.world->GetHXFactory(factory);
        ZEBHXEquation* equation = nullptr;
        // The equation is parsed by the factory of the source world, so a copy that merely shared
        // the pointer would be bound to the source.
        ZEBTQSerializationServices::ParseHXEquation(u"y = 2 * t", factory, equation);
        auto expression = ZEBTQExpression::create(u"Law");
        expression->SetValue(equation);
        source.world->Add<ZEBTQValue>(k1, none, QELSharedHandle<ZEBTQValue>(expression));
        // Entities made by hand are added to the model's own list so that they go when the source
        // does. The live count at the end of the test depends on it.
        source.entities.insert(source.entities.end(), {connector, expression});
        made = source.world->Clone();
        ASSERT_TRUE(made);
        QELSharedHandle<ZEBTQConnector> copiedConnector;
        EXPECT_EQ(made->Get<ZEBTQConnector>(k1, k2, copiedConnector), S_OK);
        ASSERT_TRUE(copiedConnector);
        EXPECT_NE(copiedConnector, QELSharedHandle<ZEBTQConnector>(connector));
        EXPECT_EQ(copiedConnector->getEntityName(0), u"Spring");
        QELSharedHandle<ZEBTQValue> copiedValue;
        EXPECT_EQ(made->Get<ZEBTQValue>(k1, none, copiedValue), S_OK);
        ASSERT_TRUE(copiedValue);
        EXPECT_NE(copiedValue, QELSharedHandle<ZEBTQValue>(expression));
        bool inWorld = true;
        copiedValue->IsInWorld(inWorld);
        EXPECT_FALSE(inWorld) << "no logical child of the new basic world";
        ZEBHXEquation* copiedEquation = nullptr;
        ASSERT_EQ(QELSharedHandle<ZEBTQExpression>(copiedValue)->GetValue(copiedEquation), S_OK);
        ZEBHXFactory* newFactory = nullptr;
        made->GetHXFactory(newFactory);
        // The copied expression has an equation that belongs to the clone's own factory. This is
        // what allows the second block to read its text after the source world is gone.
        EXPECT_EQ(copiedEquation->GetFactory(), newFactory);
    }
    // The source world and its entities are gone; the clone is still whole.
    {
        // Hands the only remaining handle of the test over to the guard, so the clone is destroyed
        // before the final count.
        Cloned clone(std::move(made));
        QELSharedHandle<ZEBTQValue> value;
        clone.world->Get<ZEBTQValue>(0, value);
        ZEBHXEquation* equation = nullptr;
        ASSERT_EQ(QELSharedHandle<ZEBTQExpression>(value)->GetValue(equation), S_OK);
        EXPECT_EQ(std::string(equation->GetText().CastToCharPtr()), "y = 2 * t");
        EXPECT_NE(written(*clone.world).find("y = 2 * t"), std::string::npos);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

// An expression without an equation is copied without one, and Clone reports it.
TEST(WorldClone, AnExpressionWithoutAnEquationIsCopiedWithoutOne) {
    Model source;
    auto empty = ZEBTQExpression::create(u"Empty");
    source.world->Add<ZEBTQValue>(QELSharedHandle<ZEBTQValue>(empty));
    source.entities.push_back(empty);
    // The capture starts after the source is complete, so the one report counted comes from
    // cloning.
    ReportCapture reports;
    Cloned clone(source.world->Clone());
    EXPECT_EQ(reports.count(), 1);
    ASSERT_EQ(clone.world->Count<ZEBTQValue>(), 1);
    QELSharedHandle<ZEBTQValue> value;
    clone.world->Get<ZEBTQValue>(0, value);
    ZEBHXEquation* equation = nullptr;
    EXPECT_EQ(QELSharedHandle<ZEBTQExpression>(value)->GetValue(equation), E_FAIL);
}

// CloneWithFilter's cases, each on a source world of its own.
struct Scene {
    // The source model already holds its global entities when the scene starts, and each case adds
    // its own after them.
    Model source;
    QELSharedList<ZEBTQEntity> listed;
    // Puts an entity under the model's care and, unless `list` is false, on the list given to
    // CloneWithFilter. Passing false makes a partner that exists in the source but is not
    // selected. Registration is a separate step that some cases leave out on purpose.
    template <class T> QELSharedHandle<T> add(QELSharedHandle<T> entity, bool list = true) {
        source.entities.push_back(entity);
        if (list)
            listed.push_back(entity);
        return entity;
    }
};

// One row of the table test: `build` fills a fresh scene, `check` looks at the clone while the
// source is still alive, and `reports` is the exact number of reports that cloning must file.
struct FilterCase {
    const char* what;
    std::function<void(Scene&)> build;
    std::function<void(const Cloned&, Scene&)> check;
    int reports = 0;
};

TEST(WorldCloneWithFilter, EdgeCases) {
    // Shared by a case's build and check.
    ZEBBaseUnknown_var k1 = makeKey(), k2 = makeKey(), none;
    const FilterCase cases[] = {
        {"keys kept",
         [&](Scene& s) {
             auto body = s.add(ZEBTQBody::create(u"B"));
             auto point = s.add(ZEBTQPoint::create(u"P"));
             s.source.world->Add<ZEBTQBody>(k1, k2, body);
             s.source.world->Add<ZEBTQGeometry>(k1, none, QELSharedHandle<ZEBTQGeometry>(point));
         },
         [&](const Cloned& c, Scene&) {
             QELSharedHandle<ZEBTQBody> body;
             EXPECT_EQ(c.world->Get<ZEBTQBody>(k1, k2, body), S_OK);
             ASSERT_TRUE(body);
             EXPECT_EQ(body->getEntityName(0), u"B");
             QELSharedHandle<ZEBTQGeometry> point;
             EXPECT_EQ(c.world->Get<ZEBTQGeometry>(k1, none, point), S_OK);
             ASSERT_TRUE(point);
             EXPECT_EQ(point->getEntityName(0), u"P");
         },
         // The body has no displacement sensor, the point no body.
         2},
        {"a body and its geometry relinked",
         [](Scene& s) {
             auto body = s.add(ZEBTQBody::create(u"B"));
             auto point = s.add(ZEBTQPoint::create(u"P"));
             body->AddGeometry(point);
             point->SetBody(body);
             s.source.world->Add<ZEBTQBody>(body);
             s.source.world->Add<ZEBTQGeometry>(point);
         },
         [](const Cloned& c, Scene& s) {
             auto body = c.named<ZEBTQBody>(u"B");
             auto point = c.named<ZEBTQGeometry>(u"P");
             ASSERT_TRUE(body && point);
             // Index 3 is the body: the model's list starts with the three globals, and `body` was
             // the first entity added after them. The check has to change if the model starts with
             // more entities.
             EXPECT_NE(QELSharedHandle<ZEBTQEntity>(body), s.source.entities[3]);
             ASSERT_EQ(body->GetGeometryCount(), 1);
             QELSharedHandle<ZEBTQGeometry> listed;
             body->GetGeometry(0, listed);
             EXPECT_EQ(listed, point);
             QELSharedHandle<ZEBTQBody> carrier;
             point->GetBody(carrier);
             EXPECT_EQ(carrier, body);
         },
         1},
        {"a joint, its constraint and two bodies",
         [](Scene& s) {
             auto joint = s.add(ZEBTQTestJoint::create(u"J"));
             auto constraint = s.add(ZEBTQTestConstraint::create(u"C"));
             auto first = s.add(ZEBTQBody::create(u"B1"));
             auto second = s.add(ZEBTQBody::create(u"B2"));
             // None of these four is registered in the source world; being listed is enough. Each
             // link is set from both ends, because setting one side does not fill in the other.
             joint->AddConstraint(constraint);
             constraint->SetJoint(joint);
             joint->LinkToBody(first, ZEBTQBodyOrientation::In);
             joint->LinkToBody(second, ZEBTQBodyOrientation::Out);
             first->LinkToJoint(joint);
             second->LinkToJoint(joint);
         },
         [](const Cloned& c, Scene&) {
             auto joint = c.named<ZEBTQJoint>(u"J");
             auto constraint = c.named<ZEBTQConstraint>(u"C");
             auto first = c.named<ZEBTQBody>(u"B1");
             auto second = c.named<ZEBTQBody>(u"B2");
             ASSERT_TRUE(joint && constraint && first && second);
             // Each body's single joint must be the copy, and the joint's own list is checked
             // further down, so a link rebuilt on one side alone would fail.
             for (const auto& body : {first, second}) {
                 ASSERT_EQ(body->GetLinkedJointCount(), 1);
                 QELSharedHandle<ZEBTQJoint> linked;
                 body->GetLinkedJoint(0, linked);
                 EXPECT_EQ(linked, joint);
             }
             ASSERT_EQ(joint->GetConstraintCount(), 1);
             QELSharedHandle<ZEBTQConstraint> listed;
             joint->GetConstraint(0, listed);
             EXPECT_EQ(listed, constraint);
             QELSharedHandle<ZEBTQJoint> named;
             constraint->GetJoint(named);
             EXPECT_EQ(named, joint);
             // Both sides of the body links, with the orientations of the joint copied.
             ASSERT_EQ(joint->GetLinkedBodyCount(), 2);
             const std::pair<QELSharedHandle<ZEBTQBody>, ZEBTQBodyOrientation::Enum> expected[] = {
                 {first, ZEBTQBodyOrientation::In}, {second, ZEBTQBodyOrientation::Out}};
             for (int i = 0; i < 2; ++i) {
                 QELSharedHandle<ZEBTQBody> body;
                 ZEBTQBodyOrientation::Enum orientation{};
                 joint->GetLinkedBody(i, body);
                 joint->GetLinkedBodyOrientation(i, orientation);
                 EXPECT_EQ(body, expected[i].first);
                 EXPECT_EQ(orientation, expected[i].second);
             }
         },
         // Two bodies without a displacement sensor.
         2},
        {"a geometry whose body is not listed",
         [](Scene& s) {
             // The body is a partner but not selected. The point has a body in the source, so
             // nothing is reported; compare the first case, where the point has none and that
             // counts as a report. The copy ends up without a body rather than pointing at the
             // source's.
             auto body = s.add(ZEBTQBody::create(u"B"), false);
             auto point = s.add(ZEBTQPoint::create(u"P"));
             body->AddGeometry(point);
             point->SetBody(body);
         },
         [](const Cloned& c, Scene&) {
             auto point = c.named<ZEBTQGeometry>(u"P");
             ASSERT_TRUE(point);
             QELSharedHandle<ZEBTQBody> carrier;
             EXPECT_EQ(point->GetBody(carrier), E_FAIL);
             EXPECT_EQ(c.world->Count<ZEBTQBody>(), 1) << "the global body only";
         },
         0},
        {"a listed connector or value",
         [](Scene& s) {
             // The connector and the constant are both listed and registered, yet a filtered clone
             // holds neither. The body is copied, and its link to the connector is dropped without
             // a report of its own.
             auto body = s.add(ZEBTQBody::create(u"B"));
             auto connector = s.add(ZEBTQTestConnector::create(u"Spring"));
             auto constant = s.add(ZEBTQConstant::create(u"K"));
             body->LinkToConnector(connector);
             s.source.world->Add<ZEBTQConnector>(connector);
             s.source.world->Add<ZEBTQValue>(QELSharedHandle<ZEBTQValue>(constant));
         },
         [](const Cloned& c, Scene&) {
             EXPECT_EQ(c.world->Count<ZEBTQConnector>(), 0);
             EXPECT_EQ(c.world->Count<ZEBTQValue>(), 0);
             auto body = c.named<ZEBTQBody>(u"B");
             ASSERT_TRUE(body);
             EXPECT_EQ(body->GetLinkedConnectorCount(), 0);
         },
         1},
        {"a listed entity that is not registered", [](Scene& s) { s.add(ZEBTQPoint::create(u"P")); },
         [&](const Cloned& c, Scene&) {
             auto point = c.named<ZEBTQGeometry>(u"P");
             ASSERT_TRUE(point);
             // The outputs start as the two real keys, so finding both null proves that GetKeys
             // cleared them. S_FALSE tells that the copy is registered but has no keys.
             ZEBBaseUnknown_var key1 = k1, key2 = k2;
             EXPECT_EQ(c.world->GetKeys<ZEBTQGeometry>(point, key1, key2), S_FALSE);
             EXPECT_FALSE(key1 || key2);
         },
         1},
        {"an entity listed twice",
         [](Scene& s) {
             auto body = s.add(ZEBTQBody::create(u"B"));
             auto point = s.add(ZEBTQPoint::create(u"P"));
             // The list is now body, point, point. Two copies of the point are made and
             // registered, and the second one replaces the first as the partner for links, so the
             // first is left without a body.
             s.listed.push_back(point);
             body->AddGeometry(point);
             point->SetBody(body);
         },
         [](const Cloned& c, Scene&) {
             std::vector<QELSharedHandle<ZEBTQGeometry>> copies;
             // The clone's global axis system is a geometry too, so the copies of the point are
             // picked out by name.
             for (const auto& geometry : c.all<ZEBTQGeometry>())
                 if (geometry->getEntityName(0) == u"P")
                     copies.push_back(geometry);
             ASSERT_EQ(copies.size(), 2u) << "both copies registered";
             const auto& earlier = copies[0];
             const auto& later = copies[1];
             EXPECT_NE(earlier, later);
             QELSharedHandle<ZEBTQBody> carrier;
             EXPECT_EQ(earlier->GetBody(carrier), E_FAIL) << "only the later copy is linked";
             later->GetBody(carrier);
             auto body = c.named<ZEBTQBody>(u"B");
             EXPECT_EQ(carrier, body);
             // The body's list holds one entry, not two: the repeated listing does not double the
             // link.
             ASSERT_EQ(body->GetGeometryCount(), 1);
             QELSharedHandle<ZEBTQGeometry> listed;
             body->GetGeometry(0, listed);
             EXPECT_EQ(listed, later);
         },
         1},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = QELDynamicObject::liveObjectCount();
        {
            Scene scene;
            c.build(scene);
            // Opened after the build step, so reports caused by setting up the scene are not
            // counted, and closed before the next case begins.
            ReportCapture reports;
            Cloned clone(scene.source.world->CloneWithFilter(scene.listed));
            ASSERT_TRUE(clone.world);
            EXPECT_EQ(reports.count(), c.reports) << "the missing single partners";
            c.check(clone, scene);
        }
        // The scene and the clone are both gone here, so each case has to free everything that it
        // made, whatever it left out of the list.
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
    }

    // No basic world: null, and nothing reported.
    Model source;
    // The call gives back the earlier setting, which is restored below so that later tests can
    // create worlds again. The checks in between are of the kind that goes on after a failure; one
    // that returned early would skip the restoring.
    const bool refused = QELSetBasicWorldCreationRefused(true);
    ReportCapture reports;
    EXPECT_FALSE(source.world->Clone());
    EXPECT_FALSE(source.world->CloneWithFilter({}));
    QELSetBasicWorldCreationRefused(refused);
    EXPECT_EQ(reports.count(), 0);
}

// A planar shape's 3D bodies are gathered through its own 3D list, not bounded by its planar count:
// both sides of the link are rebuilt, and nothing is reported.
TEST(WorldCloneWithFilter, APlanarShapeRelinksItsBodies) {
    Scene s;
    auto shape = s.add(ZEBTQTestShape2D::create(u"Outline"));
    auto body = s.add(ZEBTQBody::create(u"B"));
    auto sensor = s.add(ZEBTQDisplacementSensor::create(u"S"), false);
    auto planar1 = s.add(ZEBTQBody2D::create(u"P1"), false);
    auto planar2 = s.add(ZEBTQBody2D::create(u"P2"), false);
    // With a displacement sensor the body has its single partner, so no report is due. The sensor
    // is not listed, which does not matter: the zero reports expected below depend on the source
    // having a partner, not on that partner being copied.
    body->SetDisplacementSensor(sensor);
    sensor->SetBody(body);
    // The planar class has a LinkToBody of its own for planar bodies. The qualified name reaches
    // the one of the base class, which fills the list of 3D bodies.
    shape->ZEBTQShape::LinkToBody(body);
    body->LinkToShape(shape);
    // Two planar bodies against one 3D body: the two lists differ in length on purpose, so a loop
    // that took its limit from the wrong one would not go unnoticed.
    for (const auto& planar : {planar1, planar2}) {
        shape->LinkToBody(planar);
        planar->LinkToShape(shape);
    }
    ReportCapture reports;
    Cloned clone(s.source.world->CloneWithFilter(s.listed));
    EXPECT_EQ(reports.count(), 0);
    auto shapeCopy = clone.named<ZEBTQShape>(u"Outline");
    auto bodyCopy = clone.named<ZEBTQBody>(u"B");
    ASSERT_TRUE(shapeCopy && bodyCopy);
    QELSharedHandle<ZEBTQBody> linked;
    EXPECT_EQ(shapeCopy->GetLinkedBody(0, linked), S_OK);
    EXPECT_EQ(linked, bodyCopy);
    ASSERT_EQ(bodyCopy->GetLinkedShapeCount(), 1);
    QELSharedHandle<ZEBTQShape> listed;
    bodyCopy->GetLinkedShape(0, listed);
    EXPECT_EQ(listed, shapeCopy);
    // For a planar shape this count refers to the planar list, so it is 0 here although
    // GetLinkedBody(0) has just given the 3D body. The count is no limit for walking the 3D list.
    EXPECT_EQ(shapeCopy->GetLinkedBodyCount(), 0) << "no planar body was copied";
}

// A linked mechanism: bodies with geometries, shapes, a joint with its constraint, variables,
// parameters, a displacement sensor, a connector and an expression.
void buildMechanism(Model& model) {
    buildChain(model, 3);
    ZEBTQWorld& world = *model.world;
    QELSharedHandle<ZEBTQBody> first, second;
    // Index 0 is the global body, so 1 and 2 are the first two bodies of the chain. The geometry
    // and the variable taken further down use index 1 for the same reason.
    world.Get<ZEBTQBody>(1, first);
    world.Get<ZEBTQBody>(2, second);
    auto keep = [&](const auto& entity) { model.entities.push_back(entity); };
    auto joint = ZEBTQTestJoint::create(u"Hinge");
    auto constraint = ZEBTQTestConstraint::create(u"Axis");
    auto shape = ZEBTQTestShape::create(u"Hull");
    auto connector = ZEBTQTestConnector::create(u"Spring");
    auto sensor = ZEBTQDisplacementSensor::create(u"Travel");
    for (const auto& e :
         std::vector<QELSharedHandle<ZEBTQEntity>>{joint, constraint, shape, connector, sensor})
        keep(e);
    world.Add<ZEBTQJoint>(joint);
    world.Add<ZEBTQConstraint>(constraint);
    world.Add<ZEBTQShape>(shape);
    world.Add<ZEBTQConnector>(connector);
    world.Add<ZEBTQSensor>(sensor);
    joint->AddConstraint(constraint);
    constraint->SetJoint(joint);
    // Every relation here is entered on both partners by hand. A step added to only one side would
    // give a source whose links do not agree, and the clone could not be judged by it.
    joint->LinkToBody(first, ZEBTQBodyOrientation::Out);
    joint->LinkToBody(second, ZEBTQBodyOrientation::In);
    first->LinkToJoint(joint);
    second->LinkToJoint(joint);
    shape->LinkToBody(first);
    first->LinkToShape(shape);
    first->LinkToConnector(connector);
    sensor->SetBody(second);
    second->SetDisplacementSensor(sensor);
    QELSharedHandle<ZEBTQGeometry> geometry;
    world.Get<ZEBTQGeometry>(1, geometry);
    constraint->LinkToGeometry(geometry);
    geometry->LinkToConstraint(constraint);
    QELSharedHandle<ZEBTQVariable> variable;
    world.Get<ZEBTQVariable>(1, variable);
    constraint->LinkToVariable(variable);
    variable->LinkToConstraint(constraint);
    // Comes last so that the entities added above get their identifiers as well.
    model.numberIdentifiers(u"m");
}

QELSharedList<ZEBTQEntity> everyRegistered(const ZEBTQWorld& world) {
    const std::vector<QELSharedHandle<ZEBTQEntity>> entities = registeredEntities(world);
    return QELSharedList<ZEBTQEntity>(entities.begin(), entities.end());
}

// Both operations leave the source as it was (its written tree the same before and after), and a
// clone stays whole once the source world and all its entities are destroyed.
TEST(WorldClone, TheSourceIsUnchangedAndTheCloneOutlivesIt) {
    // Builds the list from the world it is given at the moment of cloning, so the filtered
    // operation covers the same entities as the source holds then.
    const Operation filterAll = [](const ZEBTQWorld& world) {
        return world.CloneWithFilter(everyRegistered(world));
    };
    for (const auto& [what, operation] :
         {std::pair{"Clone", CloneAll}, std::pair{"CloneWithFilter", filterAll}}) {
        SCOPED_TRACE(what);
        const auto before = QELDynamicObject::liveObjectCount();
        QELSharedHandle<ZEBTQWorld> made;
        // Kept outside the block because the source is destroyed before the clone is compared with
        // it.
        int bodies = 0;
        {
            Model source;
            buildMechanism(source);
            const std::string tree = written(*source.world);
            made = operation(*source.world);
            ASSERT_TRUE(made);
            // The source's tree is written before and after cloning; an empty text means no
            // difference, and otherwise the message shows where the two part.
            EXPECT_EQ(firstDifference(tree, written(*source.world)), "");
            bodies = source.world->Count<ZEBTQBody>();
        }
        {
            Cloned clone(std::move(made));
            // The source's count includes its global body. Equal counts therefore show that the
            // global body every world starts with was not added a second time by either operation.
            EXPECT_EQ(clone.world->Count<ZEBTQBody>(), bodies);
            // Every copy is still reached: the tree is written, and each body's links are walked.
            const std::string tree = written(*clone.world);
            EXPECT_NE(tree.find("\"Link2\""), std::string::npos);
            for (const auto& body : clone.all<ZEBTQBody>()) {
                for (int i = 0; i < body->GetGeometryCount(); ++i) {
                    QELSharedHandle<ZEBTQGeometry> geometry;
                    body->GetGeometry(i, geometry);
                    // Reading the name goes through the geometry itself, not just through the
                    // handle or the count, so a link that still led to a destroyed source entity
                    // would be put to use here.
                    EXPECT_FALSE(geometry->getEntityName(0).empty());
                }
            }
        }
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
    }
}

// Joints and constraints of every kind ------------------------------------------------------------

// Records and loaders that count their deletions.
struct CountedRecord : ZEBTQConstraintParameter {
    // The counter belongs to the caller and is held by reference, so it has to outlive the record:
    // it is raised in the destructor.
    explicit CountedRecord(int& freed) : m_freed(freed) {}
    ~CountedRecord() override { ++m_freed; }
    int& m_freed;
};
// Adds the same counting to whatever loader class it is given, keeping that class's behaviour, so
// joints and constraints can each have a loader of their own kind.
template <class Loader> struct Counted : Loader {
    explicit Counted(int& freed) : m_freed(freed) {}
    ~Counted() override { ++m_freed; }
    int& m_freed;
};

// A record's values as a text, for comparisons.
std::string recordText(const ZEBTQConstraintParameter* record) {
    // A null entry becomes a text of its own, so lists can be compared position by position, gaps
    // included.
    if (!record)
        return "null";
    int types[2];
    unsigned int tags[3];
    double params[3];
    record->GetTypes(types);
    record->GetTags(tags);
    record->GetParams(params);
    std::ostringstream text;
    // For the record that makeCounted(2) builds this gives "2 -2 | 4294967295 2 7 | 1 -0.25 0.001
    // set". The word at the end stands for the initialized flag.
    text << types[0] << ' ' << types[1] << " | " << tags[0] << ' ' << tags[1] << ' ' << tags[2] << " | "
         << params[0] << ' ' << params[1] << ' ' << params[2] << (record->IsInitialized() ? " set" : "");
    return text.str();
}
// Turns a constraint's record list into texts in list order. A record listed twice appears twice,
// so this compares contents and positions but cannot tell whether two entries are one object; the
// test does that with pointers.
std::vector<std::string> recordsOf(const ZEBTQConstraint& constraint) {
    std::vector<std::string> texts;
    for (int i = 0; i < constraint.GetConstraintParameterCount(); ++i) {
        ZEBTQConstraintParameter* record = nullptr;
        constraint.GetConstraintParameter(i, record);
        texts.push_back(recordText(record));
    }
    return texts;
}

const char* const PlainConstraintKinds[] = {"ZEBTQ0DoF", "ZEBTQ6DoF", "ZEBTQConcentricity"};

// Makes an entity by class name through the factory, names it and gives it as the wanted type. The
// class name must be one that the factory knows, because the result is used without a check.
template <class T> QELSharedHandle<T> created(const char* className, const std::u16string& name) {
    QELSharedHandle<ZEBTQEntity> made;
    ZEBTQFactory::Create(className, made);
    made->setEntityName(name);
    return QELSharedHandle<T>(made);
}

// A mechanism of every joint kind and every plain constraint kind, each link set on both sides: the
// joint of each kind joins the global body to one of two bodies (in either order, with orientations
// that vary), and holds a constraint
// of each plain kind in turn; each constraint is linked to a geometry of that body and to one of two
// variables. Every joint and constraint has a counted loader, every constraint two counted records
// (one repeated) and a null entry; odd joints and constraints are inactive. Names are unique.
struct JointMechanism {
    // The counters are the caller's, since the deletions they count happen while this object is
    // being destroyed and are read afterwards.
    int& recordsFreed;
    int& loadersFreed;
    // How many records and loaders were made. Each of them must be deleted exactly once, so these
    // are the totals that the counters have to reach, no more and no less.
    int records = 0, loaders = 0;
    Model model;
    std::vector<QELSharedHandle<ZEBTQJoint>> joints;
    std::vector<QELSharedHandle<ZEBTQConstraint>> constraints;

    JointMechanism(int& recordsFreed, int& loadersFreed)
        : recordsFreed(recordsFreed), loadersFreed(loadersFreed) {
        ZEBTQWorld& world = *model.world;
        QELSharedHandle<ZEBTQBody> ground;
        world.GetGlobalBody(ground);
        const QELSharedHandle<ZEBTQBody> bodies[] = {ZEBTQBody::create(u"Crank"), ZEBTQBody::create(u"Rod")};
        const QELSharedHandle<ZEBTQGeometry> geometries[] = {ZEBTQAxisSystem::create(u"CrankAxes"),
                                                             ZEBTQPoint::create(u"RodPin")};
        const QELSharedHandle<ZEBTQVariable> variables[] = {ZEBTQVariable::create(u"Angle"),
                                                            ZEBTQVariable::create(u"Travel")};
        for (int i = 0; i < 2; ++i) {
            keep(bodies[i]);
            world.Add<ZEBTQBody>(bodies[i]);
            keep(geometries[i]);
            world.Add<ZEBTQGeometry>(geometries[i]);
            bodies[i]->AddGeometry(geometries[i]);
            geometries[i]->SetBody(bodies[i]);
            keep(variables[i]);
            world.Add<ZEBTQVariable>(variables[i]);
        }
        int index = 0;
        for (const JointKindInfo& kind : JointKinds) {
            // All choices derive from the index. For index 5: the body is Rod (odd), it is listed
            // before the ground (5 % 3 is 2), the orientations stay as in `ends`, so Rod is In and
            // the ground Out, the constraint is a concentricity, the variable is Angle ((5 / 2) %
            // 2 is 0), and both the joint and the constraint are inactive.
            const int side = index % 2;
            auto joint = created<ZEBTQJoint>(kind.className, kind.element);
            keep(joint);
            world.Add<ZEBTQJoint>(joint);
            joints.push_back(joint);
            // Every third joint lists its body first, the others the ground; the orientations vary.
            const std::pair<QELSharedHandle<ZEBTQBody>, ZEBTQBodyOrientation::Enum> ends[] = {
                {ground, ZEBTQBodyOrientation::Out}, {bodies[side], ZEBTQBodyOrientation::In}};
            for (int end = 0; end < 2; ++end) {
                // `1 - end` walks the two ends backwards, so the position of a body in the list
                // and its orientation vary independently. For index 2 this gives Crank Out and
                // then the ground In.
                const auto& [body, orientation] = ends[index % 3 == 2 ? 1 - end : end];
                const auto flipped = orientation == ZEBTQBodyOrientation::In ? ZEBTQBodyOrientation::Out
                                                                             : ZEBTQBodyOrientation::In;
                joint->LinkToBody(body, index % 2 ? orientation : flipped);
                body->LinkToJoint(joint);
            }
            joint->SetLoader(new Counted<RecordingJointLoader>(loadersFreed));
            const char* constraintKind = PlainConstraintKinds[index % 3];
            // The constraint's name is "C" followed by the joint's element name, as in
            // "CRevolute". The filter cases pick out constraints by these names, so the pattern
            // has to stay.
            auto constraint = created<ZEBTQConstraint>(constraintKind, std::u16string(u"C") + kind.element);
            keep(constraint);
            world.Add<ZEBTQConstraint>(constraint);
            constraints.push_back(constraint);
            // The variable changes after every two joints, while the body and its geometry
            // alternate with each one, so four joints in a row cover all pairings of geometry and
            // variable.
            linkConstraint(constraint, joint, {geometries[side]}, {variables[(index / 2) % 2]});
            constraint->SetLoader(new Counted<RecordingConstraintLoader>(loadersFreed));
            loaders += 2;
            // The list becomes `once`, `twice`, null, `twice`: four entries but two objects.
            // `once` keeps the values of a new record, while `twice` carries values that depend on
            // the index.
            auto* once = new CountedRecord(recordsFreed);
            auto* twice = makeCounted(index);
            constraint->AddConstraintParameter(once);
            constraint->AddConstraintParameter(twice);
            constraint->AddConstraintParameter(nullptr);
            constraint->AddConstraintParameter(twice);
            // Two, not three: the repeated record is one object and must be deleted once.
            records += 2;
            if (side) {
                joint->Deactivate();
                constraint->Deactivate();
            }
            ++index;
        }
        // Done after the loop, when all entities are in the model's list.
        model.numberIdentifiers(u"m");
    }
    void keep(const QELSharedHandle<ZEBTQEntity>& entity) { model.entities.push_back(entity); }
    // Builds a counted record with values at the edges: a negative type, the largest 32-bit
    // unsigned tag, and fractions, so a copy that went through a narrower or signed type would
    // differ. The constraint that the record is added to takes care of deleting it.
    ZEBTQConstraintParameter* makeCounted(int index) {
        auto* record = new CountedRecord(recordsFreed);
        const int types[2] = {index, -index};
        const unsigned int tags[3] = {4294967295u, static_cast<unsigned>(index), 7};
        const double params[3] = {0.5 * index, -0.25, 1e-3};
        record->SetTypes(types);
        record->SetTags(tags);
        record->SetParams(params);
        record->SetInitialized(true);
        return record;
    }
};

// Clone copies each joint and constraint as an object of its own class: a joint's copy carries its
// name and active flag, a constraint's copy those and copies of its records (the repeated one
// copied once, listed at both places); neither gets a link or a loader. Everything built, copied
// and destroyed entity by entity is freed, each record and loader once.
TEST(WorldClone, JointsAndConstraintsAreCopiedOfTheirClassWithoutLinks) {
    const auto before = QELDynamicObject::liveObjectCount();
    int recordsFreed = 0, loadersFreed = 0;
    // Held by a pointer so that the source can be destroyed at a chosen point, after the clone has
    // gone and while the counters are still in scope.
    auto source = std::make_unique<JointMechanism>(recordsFreed, loadersFreed);
    {
        ReportCapture reports;
        Cloned clone(source->model.world->Clone());
        ASSERT_TRUE(clone.world);
        // The plain Clone links nothing, so the partners that an entity lacks are not reported, in
        // contrast to CloneWithFilter.
        EXPECT_EQ(reports.count(), 0);
        const auto joints = clone.all<ZEBTQJoint>();
        const auto constraints = clone.all<ZEBTQConstraint>();
        ASSERT_EQ(joints.size(), source->joints.size());
        ASSERT_EQ(constraints.size(), source->constraints.size());
        // Originals and copies are paired by index, which works only because Clone registers the
        // copies in the order of the source.
        for (std::size_t i = 0; i < joints.size(); ++i) {
            const ZEBTQJoint& original = *source->joints[i];
            const QELSharedHandle<ZEBTQJoint>& copy = joints[i];
            SCOPED_TRACE(original.getClassName());
            ASSERT_TRUE(copy);
            EXPECT_NE(copy.get(), &original);
            // Compares the class of the object itself, not that of the handle, so a copy reduced
            // to a base class would fail.
            EXPECT_STREQ(copy->getClassName(), original.getClassName());
            EXPECT_EQ(copy->getEntityName(0), original.getEntityName(0));
            EXPECT_EQ(copy->IsActive(), original.IsActive());
            EXPECT_EQ(copy->GetLinkedBodyCount(), 0);
            EXPECT_EQ(copy->GetConstraintCount(), 0);
            ZEBITQEntityLoader* loader = nullptr;
            copy->GetLoader(loader);
            EXPECT_EQ(loader, nullptr);
        }
        for (std::size_t i = 0; i < constraints.size(); ++i) {
            const ZEBTQConstraint& original = *source->constraints[i];
            const QELSharedHandle<ZEBTQConstraint>& copy = constraints[i];
            SCOPED_TRACE(original.getClassName());
            ASSERT_TRUE(copy);
            EXPECT_STREQ(copy->getClassName(), original.getClassName());
            EXPECT_EQ(copy->getEntityName(0), original.getEntityName(0));
            EXPECT_EQ(copy->IsActive(), original.IsActive());
            QELSharedHandle<ZEBTQJoint> none;
            EXPECT_EQ(copy->GetJoint(none), E_FAIL);
            // The three counts are added, and a sum of zero means that all three lists are empty.
            EXPECT_EQ(copy->GetLinkedGeometryCount() + copy->GetLinkedVariableCount() +
                          copy->GetLinkedSensorCount(),
                      0);
            ZEBITQEntityLoader* loader = nullptr;
            copy->GetLoader(loader);
            EXPECT_EQ(loader, nullptr);
            EXPECT_EQ(recordsOf(*copy), recordsOf(original));
            // Slots 0 to 3 hold `once`, `twice`, null and `twice`. The texts compared above cover
            // the contents; the pointers show that the copies are new objects, that different
            // records stay apart, and that the repeated one keeps its identity.
            ZEBTQConstraintParameter *mine[4] = {}, *theirs[4] = {};
            for (int r = 0; r < 4; ++r) {
                copy->GetConstraintParameter(r, mine[r]);
                original.GetConstraintParameter(r, theirs[r]);
            }
            EXPECT_TRUE(mine[0] && mine[1] && mine[0] != theirs[0] && mine[1] != theirs[1]);
            EXPECT_NE(mine[0], mine[1]);
            EXPECT_EQ(mine[3], mine[1]) << "a repeated record is one copy";
        }
        // The copies of the partners hold no link to a joint or a constraint either.
        for (const auto& body : clone.all<ZEBTQBody>())
            EXPECT_EQ(body->GetLinkedJointCount(), 0);
        for (const auto& geometry : clone.all<ZEBTQGeometry>())
            EXPECT_EQ(geometry->GetLinkedConstraintCount(), 0);
        for (const auto& variable : clone.all<ZEBTQVariable>())
            EXPECT_EQ(variable->GetLinkedConstraintCount(), 0);
    }
    // The totals are read before the source that holds them is destroyed.
    const int records = source->records, loaders = source->loaders;
    source.reset();
    // The clone was destroyed earlier, and its own copies do not add to these counters. A source
    // record deleted twice because it is listed twice would make the number too high, and one left
    // over would make it too low.
    EXPECT_EQ(recordsFreed, records);
    EXPECT_EQ(loadersFreed, loaders);
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

// Which source entities a case leaves out of the list (never a global).
using Skip = std::function<bool(const ZEBTQEntity&)>;

// Every link of a world's joints, constraints, bodies, geometries and variables, from each side, by
// the partners' names, in list order, passing over the entities that `skip` names wherever they
// stand: a link is two-sided when both partners' lines name each other.
std::string describeLinks(const ZEBTQWorld& world, const Skip& skip = {}) {
    std::ostringstream text;
    // Both conditions are needed: a getter can leave a null partner, and `skip` can be empty, in
    // which case calling it would throw.
    const auto kept = [&](const auto& entity) { return entity && !(skip && skip(*entity)); };
    const auto name = [](const auto& entity) { return ZEBToUTF8(entity->getEntityName(0)); };
    // Prints one partner list, such as " constraints [ CRevolute ]". The partner type is deduced
    // from the getter passed in, so one lambda serves all the kinds. Skipped partners leave no
    // gap, which matches a clone that does not have them in its list.
    const auto list = [&]<class P, class O>(const char* what, const O& owner, int count,
                                            HRESULT (O::*get)(int, QELSharedHandle<P>&) const) {
        text << ' ' << what << " [";
        for (int i = 0; i < count; ++i) {
            QELSharedHandle<P> partner;
            (owner.*get)(i, partner);
            if (kept(partner))
                text << ' ' << name(partner);
        }
        text << " ]";
    };
    // Writes "none" for a missing partner and for a skipped one alike. A source geometry whose
    // body is left out thus gives the same line as its copy, which has no body.
    const auto single = [&](const char* what, const auto& partner) {
        text << ' ' << what << ' ' << (kept(partner) ? name(partner) : "none");
    };
    // The type is passed as an empty tag object because this allows it to be deduced, which is
    // simpler than naming a lambda's template argument in the call. Each kept entity gives one
    // line that starts with its class and name, so a copy of another class shows as well.
    const auto each = [&]<class T>(std::type_identity<T>, const auto& describe) {
        for (int i = 0; i < world.Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            world.Get<T>(i, entity);
            if (!kept(entity))
                continue;
            text << entity->getClassName() << ' ' << name(entity) << ':';
            describe(*entity);
            text << '\n';
        }
    };
    each(std::type_identity<ZEBTQJoint>{}, [&](const ZEBTQJoint& joint) {
        // Bodies do not go through `list` because each one is printed with its orientation, for
        // example " Rod In".
        text << " bodies [";
        for (int i = 0; i < joint.GetLinkedBodyCount(); ++i) {
            QELSharedHandle<ZEBTQBody> body;
            auto orientation = ZEBTQBodyOrientation::Out;
            joint.GetLinkedBody(i, body, orientation);
            if (kept(body))
                text << ' ' << name(body) << (orientation == ZEBTQBodyOrientation::In ? " In" : " Out");
        }
        text << " ]";
        list("constraints", joint, joint.GetConstraintCount(), &ZEBTQJoint::GetConstraint);
    });
    each(std::type_identity<ZEBTQConstraint>{}, [&](const ZEBTQConstraint& constraint) {
        QELSharedHandle<ZEBTQJoint> joint;
        constraint.GetJoint(joint);
        single("joint", joint);
        list("geometries", constraint, constraint.GetLinkedGeometryCount(),
             &ZEBTQConstraint::GetLinkedGeometry);
        list("variables", constraint, constraint.GetLinkedVariableCount(),
             &ZEBTQConstraint::GetLinkedVariable);
    });
    each(std::type_identity<ZEBTQBody>{}, [&](const ZEBTQBody& body) {
        list("joints", body, body.GetLinkedJointCount(), &ZEBTQBody::GetLinkedJoint);
        list("geometries", body, body.GetGeometryCount(), &ZEBTQBody::GetGeometry);
    });
    each(std::type_identity<ZEBTQGeometry>{}, [&](const ZEBTQGeometry& geometry) {
        QELSharedHandle<ZEBTQBody> body;
        geometry.GetBody(body);
        single("body", body);
        list("constraints", geometry, geometry.GetLinkedConstraintCount(),
             &ZEBTQGeometry::GetLinkedConstraint);
    });
    each(std::type_identity<ZEBTQVariable>{}, [&](const ZEBTQVariable& variable) {
        list("constraints", variable, variable.GetLinkedConstraintCount(),
             &ZEBTQVariable::GetLinkedConstraint);
    });
    return text.str();
}

// True if the entity has exactly one of the given names; the cases below use it to leave out
// single entities. It relies on the names in the mechanism being unique.
bool named(const ZEBTQEntity& entity, std::initializer_list<const char16_t*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char16_t* n) { return entity.getEntityName(0) == n; });
}

// CloneWithFilter of the mechanism of every joint and plain constraint kind, with some entities left
// out of the list: among the copies, every link of the source between two listed entities comes
// back on both sides, in list order, a joint's bodies with the orientations of the joint copied, and
// no copy holds a link to an entity that was left out, on either side. Everything is freed, each
// record and loader once.
TEST(WorldCloneWithFilter, AMechanismOfEveryJointAndConstraintKindIsRelinkedOnBothSides) {
    struct Case {
        const char* what;
        Skip skip;
    };
    // An empty `skip` lists everything. The other cases cut through the links at different places:
    // one joint's constraint together with one body, then everything but joints and bodies, then
    // everything but constraints, geometries and variables, so that partners are missing on either
    // side.
    const Case cases[] = {
        {"everything listed", {}},
        {"a constraint and a body left out",
         [](const ZEBTQEntity& e) {
             return named(e, {u"CRevolute", u"Rod"});
         }},
        {"the joints and their bodies only",
         [](const ZEBTQEntity& e) {
             return e.isDerivedFrom(ZEBTQConstraint::ClassInfo()) ||
                    named(e, {u"CrankAxes", u"RodPin", u"Angle", u"Travel"});
         }},
        {"the constraints, their geometries and variables only",
         [](const ZEBTQEntity& e) {
             return e.isDerivedFrom(ZEBTQJoint::ClassInfo()) || named(e, {u"Crank", u"Rod"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = QELDynamicObject::liveObjectCount();
        // The counters stand outside the inner block because they are raised when the source in it
        // is destroyed, and they are read after that.
        int recordsFreed = 0, loadersFreed = 0, records = 0, loaders = 0;
        {
            JointMechanism source(recordsFreed, loadersFreed);
            records = source.records;
            loaders = source.loaders;
            QELSharedList<ZEBTQEntity> listed;
            // The list keeps the order of registration, so the copies and their links can be
            // expected in the order in which the source has them.
            for (const auto& entity : registeredEntities(*source.model.world))
                if (!(c.skip && c.skip(*entity)))
                    listed.push_back(entity);
            // What the clone must show is derived from the source itself, with the left-out
            // entities passed over, so no expected links have to be kept by hand for each case.
            const std::string expected = describeLinks(*source.model.world, c.skip);
            ReportCapture reports; // the partners that a kind has none of (a body's sensor, ...)
            Cloned clone(source.model.world->CloneWithFilter(listed));
            ASSERT_TRUE(clone.world);
            EXPECT_EQ(firstDifference(expected, describeLinks(*clone.world)), "");
            // No global is a joint or a constraint, so the copies of these two kinds must match
            // the listed ones in number, with nothing added by the new world.
            EXPECT_EQ(clone.world->Count<ZEBTQJoint>() + clone.world->Count<ZEBTQConstraint>(),
                      std::count_if(listed.begin(), listed.end(), [](const auto& e) {
                          return e->isDerivedFrom(ZEBTQJoint::ClassInfo()) ||
                                 e->isDerivedFrom(ZEBTQConstraint::ClassInfo());
                      }));
            for (const auto& copy : clone.all<ZEBTQConstraint>()) {
                ZEBITQEntityLoader* loader = nullptr;
                copy->GetLoader(loader);
                EXPECT_EQ(loader, nullptr);
                // Records belong to the constraint and do not depend on what is listed: all four
                // entries, null and repetition included, come along even where the joints are left
                // out.
                EXPECT_EQ(copy->GetConstraintParameterCount(), 4);
            }
        }
        // As in the test of Clone, the totals must match exactly, here with the clone destroyed
        // before the source, since it was created after it.
        EXPECT_EQ(recordsFreed, records);
        EXPECT_EQ(loadersFreed, loaders);
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
    }
}

} // namespace
