// The world's list of kinds and its three orders: the tables themselves, then what a world does
// with them when it holds an entity of every kind.
#include "support/MemoryTree.h"
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "World/ZEBTQWorldKinds.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zebtq_test;

namespace {

using Names = std::vector<std::string>;
using WideNames = std::vector<std::u16string>;

const Names RegistryOrder = {"ZEBTQActuator",  "ZEBTQBody",        "ZEBTQConnector", "ZEBTQConstraint",
                             "ZEBTQGeometry",  "ZEBTQInteraction", "ZEBTQJoint",     "ZEBTQMaterial",
                             "ZEBTQSensor",    "ZEBTQValue",       "ZEBTQVariable",  "ZEBTQShape",
                             "ZEBTQAttribute", "ZEBTQSupport"};
const WideNames DocumentOrder = {u"Bodies",     u"Shapes",       u"Joints",     u"Constraints", u"Geometries",
                                 u"Variables",  u"Values",       u"Actuators",  u"Sensors",     u"Materials",
                                 u"Connectors", u"Interactions", u"Attributes", u"Supports"};
const Names DocumentKinds = {"ZEBTQBody",      "ZEBTQShape",    "ZEBTQJoint",     "ZEBTQConstraint",
                             "ZEBTQGeometry",  "ZEBTQVariable", "ZEBTQValue",     "ZEBTQActuator",
                             "ZEBTQSensor",    "ZEBTQMaterial", "ZEBTQConnector", "ZEBTQInteraction",
                             "ZEBTQAttribute", "ZEBTQSupport"};
const Names RegistrationOrder = {"ZEBTQJoint",     "ZEBTQBody",     "ZEBTQConstraint",  "ZEBTQVariable",
                                 "ZEBTQGeometry",  "ZEBTQMaterial", "ZEBTQInteraction", "ZEBTQActuator",
                                 "ZEBTQConnector", "ZEBTQSensor",   "ZEBTQShape",       "ZEBTQValue",
                                 "ZEBTQAttribute", "ZEBTQSupport"};

TEST(WorldKinds, TheThreeOrders) {
    Names registry;
    ZEBTQWorldKinds::forEach([&]<class T>(ZEBTQKindTag<T>) { registry.push_back(T::ClassName()); });
    EXPECT_EQ(registry, RegistryOrder);

    WideNames plurals;
    Names documentKinds;
    ZEBTQVisitInOrder<ZEBTQDocumentOrder>([&]<class T>(ZEBTQKindTag<T>, const ZEBTQPluralElement& plural) {
        plurals.push_back(plural.name);
        documentKinds.push_back(T::ClassName());
    });
    EXPECT_EQ(plurals, DocumentOrder);
    EXPECT_EQ(documentKinds, DocumentKinds);

    Names registration;
    ZEBTQVisitInOrder<ZEBTQRegistrationOrder>(
        [&]<class T>(ZEBTQKindTag<T>, std::size_t) { registration.push_back(T::ClassName()); });
    EXPECT_EQ(registration, RegistrationOrder);

    // A visit that answers true ends the walk there.
    Names upToBody;
    EXPECT_TRUE(ZEBTQVisitInOrder<ZEBTQRegistrationOrder>([&]<class T>(ZEBTQKindTag<T>, std::size_t) {
        upToBody.push_back(T::ClassName());
        return std::is_same_v<T, ZEBTQBody>;
    }));
    EXPECT_EQ(upToBody, (Names{"ZEBTQJoint", "ZEBTQBody"}));
}

// The library has no concrete actuator, interaction or material: these add nothing to their base.
template <class Base> class Plain : public Base {
public:
    Plain() = default;
};

// One entity of each kind, creatable ones by the factory's names.
template <class T> QELSharedHandle<T> oneOf() {
    if constexpr (std::is_same_v<T, ZEBTQActuator> || std::is_same_v<T, ZEBTQInteraction> ||
                  std::is_same_v<T, ZEBTQMaterial>)
        return QELSharedHandle<T>(new Plain<T>());
    else if constexpr (std::is_same_v<T, ZEBTQBody> || std::is_same_v<T, ZEBTQVariable> ||
                       std::is_same_v<T, ZEBTQSupport>)
        return T::create(u"E");
    else if constexpr (std::is_same_v<T, ZEBTQConnector>)
        return ZEBTQTestConnector::create(u"E");
    else if constexpr (std::is_same_v<T, ZEBTQConstraint>)
        return ZEBTQTestConstraint::create(u"E");
    else if constexpr (std::is_same_v<T, ZEBTQGeometry>)
        return ZEBTQPoint::create(u"E");
    else if constexpr (std::is_same_v<T, ZEBTQJoint>)
        return ZEBTQTestJoint::create(u"E");
    else if constexpr (std::is_same_v<T, ZEBTQSensor>)
        return ZEBTQDisplacementSensor::create(u"E");
    else if constexpr (std::is_same_v<T, ZEBTQValue>)
        return ZEBTQConstant::create(u"E");
    else if constexpr (std::is_same_v<T, ZEBTQShape>)
        return ZEBTQTestShape::create(u"E");
    else
        return ZEBTQParameter::create(u"E");
}

struct IdentityKey : ZEBBaseUnknown {};

// A world and everything registered in it, destroyed with it.
struct World {
    QELSharedHandle<QELBasicWorld> basic = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basic);
    ~World() {
        std::vector<QELSharedHandle<ZEBTQEntity>> entities;
        ZEBTQWorldKinds::forEach([&]<class T>(ZEBTQKindTag<T>) {
            for (int i = 0; i < world->Count<T>(); ++i) {
                QELSharedHandle<T> entity;
                world->Get<T>(i, entity);
                entities.push_back(entity);
            }
        });
        for (auto& entity : entities)
            ZEBTQEntity::destroy(entity);
        ZEBTQWorld::destroy(world);
    }
};

std::unique_ptr<MemoryWriter> write(const ZEBTQWorld& world) {
    auto root = std::make_unique<MemoryWriter>();
    root->SetVersion(u"V4.1");
    EXPECT_EQ(world.Serialize(root.get()), S_OK);
    return root;
}

WideNames pluralsOf(const MemoryWriter& root) {
    WideNames out;
    const MemoryWriter* world = root.child(0);
    for (std::size_t i = 4; i < world->childCount(); ++i) // after Origin, Size, Gravity, Globals
        out.push_back(world->child(i)->name());
    return out;
}

// With one entity of every kind filed under keys: every kind is found through a basic entity, the
// model writes every plural element in document order, and loading it back registers each
// creatable entity in its own kind's registry.
TEST(WorldKinds, OneEntityOfEveryKind) {
    World source;
    ZEBBaseUnknown_var k1(new IdentityKey), k2(new IdentityKey);
    k1->Release();
    k2->Release();
    ZEBTQWorldKinds::forEach([&]<class T>(ZEBTQKindTag<T>) {
        ASSERT_EQ(source.world->Add<T>(k1, k2, oneOf<T>()), S_OK) << T::ClassName();
    });
    ZEBTQWorldKinds::forEach([&]<class T>(ZEBTQKindTag<T>) {
        QELSharedHandle<T> entity;
        ASSERT_EQ(source.world->Get<T>(k1, k2, entity), S_OK) << T::ClassName();
        ZEBBaseUnknown_var a, b;
        EXPECT_EQ(source.world->GetKeys(QELSharedHandle<QELBasicEntity>(entity), a, b), S_OK)
            << T::ClassName();
        EXPECT_TRUE(a == k1 && b == k2) << T::ClassName();
    });

    ReportCapture reports; // the plain kinds have no element of their own
    const auto written = write(*source.world);
    EXPECT_EQ(pluralsOf(*written), DocumentOrder);

    World target;
    const auto reader = copyTree(*written);
    ASSERT_EQ(target.world->Deserialize(reader.get()), S_OK);
    // The globals, and one more of each kind that the factory can make.
    const auto expected = [](const char* kind) {
        const std::string name = kind;
        if (name == "ZEBTQActuator" || name == "ZEBTQInteraction" || name == "ZEBTQMaterial")
            return 0;
        return name == "ZEBTQBody" || name == "ZEBTQGeometry" || name == "ZEBTQVariable" ? 2 : 1;
    };
    ZEBTQWorldKinds::forEach([&]<class T>(ZEBTQKindTag<T>) {
        EXPECT_EQ(target.world->Count<T>(), expected(T::ClassName())) << T::ClassName();
        for (int i = 0; i < target.world->Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            target.world->Get<T>(i, entity);
            ASSERT_TRUE(entity);
            EXPECT_TRUE(entity->isDerivedFrom(T::ClassInfo_)) << T::ClassName();
        }
    });
}

} // namespace
