// Which side of a link holds the other: every link role of every level is built, everything is
// destroyed, and nothing may stay alive (LeakSanitizer checks the same). Two-sided links are undone
// by destroying either side; one-sided links that nothing undoes must not keep a loop alive, so a
// support only points at its target and an entity that lists itself keeps no count on itself.
#include "support/ClassMap.h"
#include "support/MemoryTree.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// The class of an entity that can be both owner and partner of the role, or null.
const QELClassInfo* ownerAndPartner(const ZEBTQRoleInfo& role) {
    if (role.partner->isDerivedFrom(*role.owner))
        return role.partner;
    if (role.owner->isDerivedFrom(*role.partner))
        return role.owner;
    return nullptr;
}

TEST(Lifetimes, EveryRoleOfEveryLevelBuiltThenDestroyed) {
    const auto before = QELDynamicObject::liveObjectCount();
    ASSERT_FALSE(ZEBTQLinkRoleInfos().empty());
    {
        std::vector<QELSharedHandle<ZEBTQEntity>> made;
        auto make = [&](const QELClassInfo& info) {
            QELSharedHandle<ZEBTQEntity> entity = createDerived(info);
            made.push_back(entity);
            return entity;
        };
        for (const ZEBTQRoleInfo& role : ZEBTQLinkRoleInfos()) {
            SCOPED_TRACE(roleName(role));
            // Another entity as partner, linked from both sides when its classes name the owner back.
            const QELSharedHandle<ZEBTQEntity> owner = make(*role.owner);
            const QELSharedHandle<ZEBTQEntity> partner = make(*role.partner);
            ASSERT_TRUE(owner && partner);
            EXPECT_EQ(role.Link(*owner, partner), S_OK);
            EXPECT_EQ(role.Count(*owner), 1);
            if (const ZEBTQRoleInfo* back = oppositeRole(role)) {
                EXPECT_EQ(back->Link(*partner, owner), S_OK) << roleName(*back);
            }

            // The owner as its own partner, where the classes allow it (a level may refuse it).
            const QELClassInfo* both = ownerAndPartner(role);
            if (!both)
                continue;
            const QELSharedHandle<ZEBTQEntity> self = make(*both);
            if (role.Link(*self, self) == S_OK) {
                EXPECT_EQ(role.Count(*self), 1);
            }
            // Two entities, each the other's partner, through a link that only points.
            if (role.hold != ZEBTQHold::Points)
                continue;
            const QELSharedHandle<ZEBTQEntity> a = make(*both);
            const QELSharedHandle<ZEBTQEntity> b = make(*both);
            EXPECT_EQ(role.Link(*a, b), S_OK);
            EXPECT_EQ(role.Link(*b, a), S_OK);
        }
        for (auto& entity : made)
            ZEBTQEntity::destroy(entity);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

TEST(Lifetimes, ABodyItsParameterAndASupportOfTheBody) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        auto body = ZEBTQBody::create(u"B");
        auto parameter = ZEBTQParameter::create(u"P");
        auto support = ZEBTQSupport::create(u"S");
        body->AddParameter(parameter);
        parameter->AddSupport(support);
        support->SetTarget(body);
        ZEBTQBody::destroy(body);
        ZEBTQParameter::destroy(parameter);
        ZEBTQSupport::destroy(support);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

TEST(Lifetimes, ATargetFreedReadsAsNone) {
    auto support = ZEBTQSupport::create(u"S");
    QELSharedHandle<ZEBTQEntity> target = ZEBTQConstant::create(u"T");
    support->SetTarget(target);
    QELSharedHandle<ZEBTQEntity> got;
    EXPECT_EQ(support->GetTarget(got), S_OK);
    EXPECT_EQ(got, target);
    got = nullptr;
    target = nullptr;
    EXPECT_EQ(support->GetTarget(got), E_FAIL);
    EXPECT_TRUE(got.isNull());
    // Nothing is written for it.
    zebtq_test::MemoryWriter root;
    ASSERT_EQ(support->Serialize(&root), S_OK);
    EXPECT_EQ(root.findChild(u"Support")->findChild(u"Target"), nullptr);
}

TEST(Lifetimes, AnEntityThatListsItselfStillListsItself) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        auto p = ZEBTQParameter::create(u"P");
        auto other = ZEBTQParameter::create(u"Q");
        EXPECT_EQ(p->AddParameter(other), S_OK);
        EXPECT_EQ(p->AddParameter(p), S_OK);
        EXPECT_EQ(p->AddParameter(p), S_FALSE);
        EXPECT_EQ(p->AddAggregatedElement(p), S_OK);
        EXPECT_EQ(p->AddAggregatedElement(p), S_FALSE);
        EXPECT_EQ(p->getRefCount(), 1) << "the entries naming itself hold no count";
        ASSERT_EQ(p->GetParameterCount(), 2);
        QELSharedHandle<ZEBTQParameter> got;
        EXPECT_EQ(p->GetParameter(1, got), S_OK);
        EXPECT_EQ(got, p);
        QELSharedVector<ZEBTQParameter> forest;
        p->GetAllParameters(forest);
        ASSERT_EQ(forest.size(), 2u);
        EXPECT_EQ(forest[1], p);
        QELSharedHandle<ZEBTQEntity> element;
        EXPECT_EQ(p->GetAggregatedElement(0, element), S_OK);
        EXPECT_EQ(element, p);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

} // namespace
