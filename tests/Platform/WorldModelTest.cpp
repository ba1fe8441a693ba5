#include "WorldModel/QELBasicEntity.h"

#include <gtest/gtest.h>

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

} // namespace
