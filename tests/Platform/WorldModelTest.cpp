#include "WorldModel/QELBasicEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

class Thing : public QELBasicEntity {
public:
    static QELSharedHandle<Thing> make(const std::u16string& name) {
        QELSharedHandle<Thing> thing(new Thing);
        thing->setEntityName(name);
        return thing;
    }
    void orphan() { orphanObject(); }
};

TEST(BasicEntity, LogicalChildrenAndWorld) {
    const auto liveBefore = QELDynamicObject::liveObjectCount();
    {
        auto world = QELBasicWorld::create(u"W");
        auto a = Thing::make(u"A");
        auto b = Thing::make(u"B");
        EXPECT_TRUE(a->getWorld().isNull());
        EXPECT_TRUE(world->addLogicalChild(a));
        EXPECT_FALSE(world->addLogicalChild(a));
        EXPECT_TRUE(a->addLogicalChild(b));
        EXPECT_EQ(b->getWorld(), world);
        EXPECT_EQ(world->getWorld(), world);
        EXPECT_EQ(b->getEntityName(0), u"B");
        EXPECT_EQ(b->getEntityName(1, QELBasicEntity::ExternalNameSeparator), u"W/A/B");
        // No cycles: an ancestor cannot become a child.
        EXPECT_FALSE(b->addLogicalChild(a));
        EXPECT_FALSE(b->addLogicalChild(b));
        // Moving a child takes it from its old parent.
        EXPECT_TRUE(world->addLogicalChild(b));
        EXPECT_FALSE(a->hasLogicalChild(b));
        EXPECT_EQ(world->getLogicalChildren(), (std::vector<QELSharedHandle<QELBasicEntity>>{a, b}));
        EXPECT_TRUE(world->removeLogicalChild(a));
        EXPECT_FALSE(world->removeLogicalChild(a));
        EXPECT_TRUE(a->getWorld().isNull());
        // Orphaning leaves the parent; the parent held a reference of its own.
        b->orphan();
        EXPECT_FALSE(world->hasLogicalChild(b));
        EXPECT_TRUE(b->isOrphaned());
        EXPECT_EQ(b->getRefCount(), 1);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), liveBefore);
}

TEST(BasicEntity, ParentOwnsChildrenWithoutCycles) {
    const auto liveBefore = QELDynamicObject::liveObjectCount();
    {
        auto world = QELBasicWorld::create(u"W");
        for (int i = 0; i < 1000; ++i)
            world->addLogicalChild(Thing::make(u"T"));
        EXPECT_EQ(world->getLogicalChildCount(), 1000);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), liveBefore);
}

// Removals leave empty slots that are closed later: a long random mix of additions, removals (first,
// middle, last), moves to another parent and orphaning keeps the order of addition, the count and
// each child's membership, checked against a plain list after every step.
TEST(BasicEntity, ChildrenKeepTheirOrderThroughRemovals) {
    const auto liveBefore = QELDynamicObject::liveObjectCount();
    {
        auto world = QELBasicWorld::create(u"W");
        auto other = Thing::make(u"Other");
        std::vector<QELSharedHandle<QELBasicEntity>> pool;
        for (int i = 0; i < 64; ++i)
            pool.push_back(Thing::make(u"T"));
        std::vector<QELSharedHandle<QELBasicEntity>> expected;
        std::mt19937 random(7);
        for (int step = 0; step < 5000; ++step) {
            const auto& child = pool[random() % pool.size()];
            const bool in = std::find(expected.begin(), expected.end(), child) != expected.end();
            switch (random() % 4) {
            case 0:
            case 1:
                EXPECT_EQ(world->addLogicalChild(child), !in);
                if (!in)
                    expected.push_back(child);
                break;
            case 2:
                EXPECT_EQ(world->removeLogicalChild(child), in);
                std::erase(expected, child);
                break;
            default:
                // Taken by another parent, which removes it here.
                EXPECT_TRUE(other->addLogicalChild(child));
                std::erase(expected, child);
                EXPECT_FALSE(world->hasLogicalChild(child));
                EXPECT_TRUE(other->removeLogicalChild(child));
                break;
            }
            ASSERT_EQ(world->getLogicalChildCount(), static_cast<int>(expected.size()));
            ASSERT_EQ(world->getLogicalChildren(), expected);
        }
        for (const auto& child : expected)
            EXPECT_EQ(child->getLogicalParent(), world);
        // Orphaning a child in the middle leaves the others in order.
        if (expected.size() > 2) {
            static_cast<Thing*>(expected[1].get())->orphan();
            expected.erase(expected.begin() + 1);
            EXPECT_EQ(world->getLogicalChildren(), expected);
        }
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), liveBefore);
}

} // namespace
