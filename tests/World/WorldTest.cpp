/*
 * Exercises one world through its whole life: default settings and registered globals, ownership
 * of loader and table, destruction, cloning, and the registry with its key lookup. Most tests
 * start from a fixture that pairs a basic world with a world and destroys the latter on the way
 * out. Registration, logical children of the basic world and the handles to the globals are
 * separate pieces of state, and several tests change one and check that the others stay put.
 * Reference counts are compared exactly, so each extra handle or getter call in those tests
 * matters.
 */
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "Equations/ZEBHXFactory.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// The global body and the global axis system hold each other: a world is destroyed, not just
// dropped, so that they go.
struct Fixture {
    // Declaration order matters: members are initialised top down, and the world is created from
    // this basic world.
    QELSharedHandle<QELBasicWorld> basic = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basic);
    // Runs also after a test has destroyed or detached the handle itself, so destroy must accept a
    // null handle.
    ~Fixture() { ZEBTQWorld::destroy(world); }
};

template <class T> int count(const ZEBTQWorld& w) {
    return w.Count<T>();
}

TEST(World, AsConstructed) {
    Fixture f;
    ZEBTQWorld& w = *f.world;
    EXPECT_EQ(w.GetLinearTolerance(), 0.001);
    EXPECT_EQ(w.GetAngularTolerance(), 1e-9);
    // Starts away from the expected zero, so a getter that writes nothing fails the test; gravity
    // below does the same.
    ZEBMathPoint origin(1, 1, 1);
    w.GetOrigin(origin);
    EXPECT_EQ(origin, ZEBMathPoint(0, 0, 0));
    double x, y, z;
    w.GetSize(x, y, z);
    EXPECT_TRUE(x == 1e6 && y == 1e6 && z == 1e6);
    ZEBMathVector gravity(1, 1, 1);
    w.GetGravity(gravity);
    EXPECT_EQ(gravity, ZEBMathVector(0, 0, 0));

    // Exactly the three globals are registered.
    const int counts[] = {count<ZEBTQActuator>(w),   count<ZEBTQBody>(w),     count<ZEBTQConnector>(w),
                          count<ZEBTQConstraint>(w), count<ZEBTQGeometry>(w), count<ZEBTQInteraction>(w),
                          count<ZEBTQJoint>(w),      count<ZEBTQMaterial>(w), count<ZEBTQSensor>(w),
                          count<ZEBTQValue>(w),      count<ZEBTQVariable>(w), count<ZEBTQShape>(w),
                          count<ZEBTQAttribute>(w),  count<ZEBTQSupport>(w)};
    // The ones stand at the body, geometry and variable positions: global body, global axis system
    // and global time.
    EXPECT_EQ(std::vector<int>(std::begin(counts), std::end(counts)),
              (std::vector<int>{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    QELSharedHandle<ZEBTQBody> body, registeredBody;
    QELSharedHandle<ZEBTQAxisSystem> axes;
    QELSharedHandle<ZEBTQVariable> time, registeredTime;
    w.GetGlobalBody(body);
    w.GetGlobalAxisSystem(axes);
    w.GetGlobalTime(time);
    w.Get<ZEBTQBody>(0, registeredBody);
    w.Get<ZEBTQVariable>(0, registeredTime);
    EXPECT_EQ(body, registeredBody);
    EXPECT_EQ(time, registeredTime);
    EXPECT_EQ(body->getEntityName(0), u"GlobalBody");
    EXPECT_EQ(axes->getEntityName(0), u"GlobalAxisSystem");
    EXPECT_EQ(time->getEntityName(0), u"GlobalTime");
    EXPECT_TRUE(body->IsFixed());
    // Asserted, not just expected, because the next step reads geometry 0. The link is then
    // checked from both ends, body to axes and axes to body.
    ASSERT_EQ(body->GetGeometryCount(), 1);
    QELSharedHandle<ZEBTQGeometry> geometry;
    body->GetGeometry(0, geometry);
    EXPECT_EQ(geometry, axes);
    QELSharedHandle<ZEBTQBody> carrier;
    axes->GetBody(carrier);
    EXPECT_EQ(carrier, body);
    EXPECT_EQ(time->GetPhysicalQuantity(), ZEBTQPhysicalQuantity::Time);

    ZEBBaseUnknown* loader = nullptr;
    int number = 0;
    EXPECT_EQ(w.GetLoader(loader, number), S_FALSE);
    ZEBBaseUnknown* table = nullptr;
    EXPECT_EQ(w.GetTable(table), S_FALSE);
    ZEBHXFactory* factory = nullptr;
    EXPECT_EQ(w.GetHXFactory(factory), S_OK);
    EXPECT_NE(factory, nullptr);
    // The world is found from an entity of its basic world.
    QELSharedHandle<ZEBTQWorld> found;
    // Being registered does not make the body a logical child of the basic world, so it is added
    // here before GetWorld can lead back to the world.
    f.basic->addLogicalChild(body);
    EXPECT_EQ(body->GetWorld(found), S_OK);
    EXPECT_EQ(found, f.world);
}

TEST(World, LoaderIsStoredTableIsCounted) {
    Fixture f;
    auto* loader = new CountingUnknown;
    // The world keeps the bare pointer, so the count stays at the 1 that the creator holds, and
    // the caller must keep the loader alive while it is set.
    EXPECT_EQ(f.world->SetLoader(loader, 7), S_OK);
    EXPECT_EQ(loader->GetRefCount(), 1u) << "the loader is not referenced";
    // A null loader with a nonzero number is refused and leaves the stored pair, loader and 7, as
    // it was. Null with 0 is what clears it, further down.
    EXPECT_EQ(f.world->SetLoader(nullptr, 5), S_FALSE);
    ZEBBaseUnknown* got = nullptr;
    int number = 0;
    EXPECT_EQ(f.world->GetLoader(got, number), S_OK);
    EXPECT_TRUE(got == loader && number == 7);
    EXPECT_EQ(f.world->SetLoader(nullptr, 0), S_OK);
    EXPECT_EQ(f.world->GetLoader(got, number), S_FALSE);
    loader->Release();

    auto* t1 = new CountingUnknown;
    auto* t2 = new CountingUnknown;
    f.world->SetTable(t1);
    // Setting the same table again must not add a reference: t1 goes from 1 to 2 at the first call
    // and stays at 2.
    f.world->SetTable(t1);
    EXPECT_EQ(t1->GetRefCount(), 2u) << "one reference of the caller, one of the world";
    f.world->SetTable(t2);
    EXPECT_EQ(t1->GetRefCount(), 1u);
    // Null does not clear the table: t2 stays set, and the two reads that follow still return it.
    EXPECT_EQ(f.world->SetTable(nullptr), S_FALSE);
    ZEBBaseUnknown* table = nullptr;
    f.world->GetTable(table);
    f.world->GetTable(table);
    // One reference of the creator, one of the world and one for each GetTable call make 4; the
    // two releases below bring it back to 2.
    EXPECT_EQ(t2->GetRefCount(), 4u) << "two references handed to the caller";
    table->Release();
    table->Release();
    ZEBTQWorld::destroy(f.world);
    // Destroy empties only the handle passed to it, so this last holder has to go before the
    // table's count can drop from 2 to 1.
    f.basic.detach(); // the basic world held the world
    EXPECT_EQ(t2->GetRefCount(), 1u) << "the world released its table";
    t1->Release();
    t2->Release();
    // Asked of the class, not of one object: the loader and both tables must be gone by now.
    EXPECT_EQ(CountingUnknown::liveCount(), 0);
}

TEST(World, GlobalsAreOnlyHandles) {
    Fixture f;
    auto other = ZEBTQBody::create(u"Other");
    QELSharedHandle<ZEBTQBody> old, now, registered;
    f.world->GetGlobalBody(old);
    // Replaces the handle alone: the new body is not registered, and the old one keeps index 0, so
    // the count stays 1.
    f.world->SetGlobalBody(other);
    f.world->GetGlobalBody(now);
    EXPECT_EQ(now, other);
    EXPECT_EQ(f.world->GetBodyCount(), 1);
    f.world->Get<ZEBTQBody>(0, registered);
    EXPECT_EQ(registered, old);
}

TEST(World, DestroyRemovesTheGlobalAxisSystemOnly) {
    Fixture f;
    QELSharedHandle<ZEBTQBody> body;
    QELSharedHandle<ZEBTQAxisSystem> axes;
    f.world->GetGlobalBody(body);
    f.world->GetGlobalAxisSystem(axes);
    // A second handle to the same world: destroy nulls the one it is given, while f.world still
    // allows a look at the destroyed world.
    auto keep = f.world;
    ZEBTQWorld::destroy(keep);
    EXPECT_TRUE(keep.isNull());
    EXPECT_EQ(body->GetGeometryCount(), 0) << "the global body dropped the axis system";
    QELSharedHandle<ZEBTQBody> carrier;
    EXPECT_EQ(axes->GetBody(carrier), E_FAIL);
    QELSharedHandle<ZEBTQAxisSystem> none;
    f.world->GetGlobalAxisSystem(none);
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(f.world->Count<ZEBTQGeometry>(), 1) << "it stays registered";
    EXPECT_FALSE(body->isOrphaned());
    EXPECT_FALSE(f.basic->hasExtension(ZEBTQWorld::ClassID_));
}

TEST(World, CloneSharesEntitiesAndTheFactory) {
    Fixture f;
    f.world->SetLinearTolerance(0.5);
    // The creator's reference and the world's make 2, and GetTable makes 3; the two releases leave
    // 1, so the world is the sole owner.
    f.world->SetTable(new CountingUnknown);
    ZEBBaseUnknown* table = nullptr;
    f.world->GetTable(table);
    table->Release();
    table->Release(); // the world's reference alone is left
    auto otherBasic = QELBasicWorld::create(u"Other");
    auto copy = ZEBTQWorld::clone(f.world, QELDynamicObject::DeepCopy, otherBasic);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetLinearTolerance(), 0.5);
    QELSharedHandle<ZEBTQBody> a, b;
    f.world->Get<ZEBTQBody>(0, a);
    copy->Get<ZEBTQBody>(0, b);
    EXPECT_EQ(a, b);
    ZEBHXFactory *fa = nullptr, *fb = nullptr;
    f.world->GetHXFactory(fa);
    copy->GetHXFactory(fb);
    EXPECT_EQ(fa, fb);
    ZEBBaseUnknown* none = nullptr;
    // The table is not carried over to the copy, unlike the tolerance, the entities and the
    // factory.
    EXPECT_EQ(copy->GetTable(none), S_FALSE);
    QELSharedHandle<ZEBTQWorld> found =
        QELSharedHandle<QELExtensionObject>(otherBasic->getExtension(ZEBTQWorld::ClassID_));
    EXPECT_EQ(found, copy);
    // The source goes; the copy keeps the factory.
    f.world.detach();
    // The basic world also holds the source as its extension, so dropping f.world alone would not
    // let it go.
    f.basic.detach();
    // The copy is outside the fixture and needs its own destroy. Declared after the copy's handle,
    // this guard runs before that handle is destructed.
    struct DestroyCopy {
        QELSharedHandle<ZEBTQWorld>& world;
        ~DestroyCopy() { ZEBTQWorld::destroy(world); }
    } destroyCopy{copy};
    ZEBHXFactory* still = nullptr;
    EXPECT_EQ(copy->GetHXFactory(still), S_OK);
    EXPECT_EQ(still, fb);
}

TEST(WorldAccess, AddCountRemoveAndValues) {
    Fixture f;
    auto body = ZEBTQBody::create(u"B");
    EXPECT_EQ(f.world->Add<ZEBTQBody>(body), S_OK);
    // A duplicate is answered with S_FALSE and not stored twice; the count of 2 below is the
    // global body plus this one.
    EXPECT_EQ(f.world->Add<ZEBTQBody>(body), S_FALSE);
    EXPECT_EQ(f.world->GetBodyCount(), 2);
    auto constant = ZEBTQConstant::create(u"C");
    EXPECT_EQ(f.world->Add<ZEBTQValue>(constant), S_OK);
    EXPECT_EQ(f.world->Add<ZEBTQValue>(constant), S_FALSE);
    EXPECT_TRUE(f.basic->hasLogicalChild(constant));
    // Still 1 after two calls with the constant, and the registered bodies are not among the
    // children: here only the value was attached to the basic world.
    EXPECT_EQ(f.basic->getLogicalChildCount(), 1);
    QELSharedHandle<ZEBTQWorld> found;
    EXPECT_EQ(constant->GetWorld(found), S_OK);
    EXPECT_EQ(f.world->Remove<ZEBTQValue>(constant), S_OK);
    EXPECT_EQ(f.world->Count<ZEBTQValue>(), 0);
    EXPECT_TRUE(f.basic->hasLogicalChild(constant)) << "removal only unregisters";
    QELSharedHandle<ZEBTQSensor> sensor;
    EXPECT_EQ(f.world->Get<ZEBTQSensor>(0, sensor), S_FALSE);
    // Takes out the global body as well, so the count falls from 2 to 0.
    EXPECT_EQ(f.world->EmptyRegistry<ZEBTQBody>(), S_OK);
    EXPECT_EQ(f.world->GetBodyCount(), 0);
}

TEST(WorldAccess, ValueWithoutABasicWorldIsReportedAndStillRegistered) {
    // Set up before the world is created, so the single report expected below covers construction
    // too.
    ReportCapture reports;
    auto world = ZEBTQWorld::create(nullptr);
    EXPECT_EQ(world->Add<ZEBTQValue>(ZEBTQConstant::create(u"C")), S_OK);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(world->Count<ZEBTQValue>(), 1);
    ZEBTQWorld::destroy(world);
}

// Adds nothing to its base; the tests tell keys apart by which object they point to.
struct IdentityKey : ZEBBaseUnknown {};

TEST(WorldAccess, KeysOfAnyKindThroughABasicEntity) {
    Fixture f;
    ZEBBaseUnknown_var k1(new IdentityKey), k2(new IdentityKey);
    // The holder has its own reference, so the creator's is given up here and the key lives as
    // long as its holders.
    k1->Release();
    k2->Release();
    std::vector<QELSharedHandle<QELBasicEntity>> filed;
    // Files the entity under its kind through the given call, then keeps it as a plain basic
    // entity, so that GetKeys later has to find the kind by itself. All seven share one key pair,
    // which entries of different kinds may do.
    auto file = [&](auto entity, auto add) {
        EXPECT_EQ(add(entity), S_OK);
        filed.push_back(entity);
    };
    file(ZEBTQTestJoint::create(u"J"), [&](auto e) { return f.world->Add<ZEBTQJoint>(k1, k2, e); });
    file(ZEBTQBody::create(u"B"), [&](auto e) { return f.world->Add<ZEBTQBody>(k1, k2, e); });
    file(ZEBTQTestConstraint::create(u"C"), [&](auto e) { return f.world->Add<ZEBTQConstraint>(k1, k2, e); });
    file(ZEBTQParameter::create(u"P"), [&](auto e) { return f.world->Add<ZEBTQAttribute>(k1, k2, e); });
    file(ZEBTQConstant::create(u"K"), [&](auto e) { return f.world->Add<ZEBTQValue>(k1, k2, e); });
    file(ZEBTQSupport::create(u"S"), [&](auto e) { return f.world->Add<ZEBTQSupport>(k1, k2, e); });
    file(ZEBTQDisplacementSensor::create(u"D"), [&](auto e) { return f.world->Add<ZEBTQSensor>(k1, k2, e); });
    for (const auto& entity : filed) {
        ZEBBaseUnknown_var a, b;
        EXPECT_EQ(f.world->GetKeys(entity, a, b), S_OK) << entity->getClassName();
        EXPECT_TRUE(a == k1 && b == k2);
    }
    ZEBBaseUnknown_var a, b;
    // A variable that was never filed is of a known kind, hence S_FALSE; the basic world below is
    // of no such kind, hence E_FAIL, with the first key left unwritten.
    EXPECT_EQ(f.world->GetKeys(QELSharedHandle<QELBasicEntity>(ZEBTQVariable::create(u"V")), a, b), S_FALSE);
    ZEBBaseUnknown_var untouched = k1;
    auto stranger = QELBasicWorld::create(u"Not an entity of the model");
    EXPECT_EQ(f.world->GetKeys(QELSharedHandle<QELBasicEntity>(stranger), untouched, b), E_FAIL);
    EXPECT_TRUE(untouched == k1);
}

// A null basic entity is not filed: S_FALSE, and keys that held something are reset.
TEST(WorldAccess, KeysOfANullBasicEntity) {
    Fixture f;
    ZEBBaseUnknown_var key(new IdentityKey);
    key->Release();
    // Both start out holding a key, so that a reset can be told from a key that was left alone.
    ZEBBaseUnknown_var a = key, b = key;
    EXPECT_EQ(f.world->GetKeys(QELSharedHandle<QELBasicEntity>(), a, b), S_FALSE);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

} // namespace
