/*
 * Checks how a 3D body stores its placement and how bodies form a tree. The placement tests write
 * through SetPosition and read back through GetPosition, once with a test body whose result code
 * can be chosen. The tree tests add bodies to one another and read the child lists and path names.
 * Tests that compare liveObjectCount take the count before an inner scope and again after it, so
 * the handles must be gone by the closing brace.
 */
#include "MathPrinting.h"

#include "Testing/QELTestBody3D.h"
#include "WorldModel/QELBasicBody3D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A quarter turn about z together with a shift of (1, 2, 3). Both parts differ from the identity,
// so a body that kept only one of them would fail the comparisons.
const ZEBMathTransformation Placed(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(1, 2, 3));

TEST(BasicBody3D, PlacementRoundTrip) {
    auto body = QELBasicBody3D::create(u"Crank");
    EXPECT_EQ(body->getEntityName(), u"Crank");
    // Starts from a value that is not the identity, so the check below passes only if GetPosition
    // writes to its argument even for a body that was never placed.
    ZEBMathTransformation placement = Placed;
    EXPECT_EQ(body->GetPosition(placement), S_OK);
    EXPECT_TRUE(placement.IsIdentity());

    EXPECT_EQ(body->SetPosition(Placed), S_OK);
    EXPECT_EQ(body->GetPosition(placement), S_OK);
    EXPECT_EQ(placement, Placed);
}

TEST(BasicBody3D, SetPositionAnswersTheResultItWasGiven) {
    auto body = QELTestBody3D::create(u"B");
    // Reached as the library reaches a world-model body: through the base class.
    QELBasicBody3D& basic = *body;
    EXPECT_EQ(basic.SetPosition(Placed), S_OK);
    ZEBMathTransformation placement;
    body->GetPosition(placement);
    EXPECT_EQ(placement, Placed);
    EXPECT_EQ(body->getSetPositionCallCount(), 1);

    // The chosen result stays in force for later calls until it is set again. E_FAIL is negative
    // and stops the store; S_FALSE is a success code with a value other than zero, so testing for
    // S_OK alone would wrongly drop the new placement.
    body->setSetPositionResult(E_FAIL);
    EXPECT_EQ(basic.SetPosition(ZEBMathTransformation()), E_FAIL);
    body->GetPosition(placement);
    EXPECT_EQ(placement, Placed); // a failure stores nothing
    // A success other than S_OK stores.
    body->setSetPositionResult(S_FALSE);
    EXPECT_EQ(basic.SetPosition(ZEBMathTransformation()), S_FALSE);
    body->GetPosition(placement);
    EXPECT_TRUE(placement.IsIdentity());
    // S_OK, E_FAIL and S_FALSE make three calls: a failing call is counted as well.
    EXPECT_EQ(body->getSetPositionCallCount(), 3);
}

TEST(BasicBody3D, TheTestBodyIsABasicBodyToTheObjectModel) {
    const auto liveBefore = QELDynamicObject::liveObjectCount();
    {
        auto body = QELTestBody3D::create(u"Steered");
        EXPECT_EQ(body->getEntityName(), u"Steered");
        // The test body reports the class information of its base and adds none of its own, so
        // code that looks at the class treats both alike.
        EXPECT_STREQ(body->getClassName(), "QELBasicBody3D");
        EXPECT_TRUE(body->isInstanceOf(QELBasicBody3D::ClassInfo_));
        auto parent = QELBasicBody3D::create(u"Parent");
        EXPECT_TRUE(parent->addBody(body));
        EXPECT_EQ(parent->getBodies(), (std::vector<QELSharedHandle<QELBasicBody3D>>{body}));
        // Two objects, body and parent: the parent's list refers to the same body and makes no
        // copy.
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), liveBefore + 2);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), liveBefore);
}

TEST(BasicBody3D, FloatingFlagAndClassInformation) {
    auto body = QELBasicBody3D::create(u"B");
    EXPECT_FALSE(body->isFloating());
    body->setFloating(true);
    EXPECT_TRUE(body->isFloating());
    body->setFloating(false);
    EXPECT_FALSE(body->isFloating());

    EXPECT_STREQ(body->getClassName(), "QELBasicBody3D");
    EXPECT_TRUE(body->isInstanceOf(QELBasicBody3D::ClassInfo_));
    // isInstanceOf matches the exact class only, while isDerivedFrom also accepts the ancestors
    // reached through getParent.
    EXPECT_FALSE(body->isInstanceOf(QELBasicEntity3D::ClassInfo_));
    EXPECT_TRUE(body->isDerivedFrom(QELBasicEntity3D::ClassInfo_));
    EXPECT_TRUE(body->isDerivedFrom(QELBasicEntity::ClassInfo_));
    EXPECT_EQ(QELBasicBody3D::ClassInfo_.getParent(), &QELBasicEntity3D::ClassInfo_);
    EXPECT_EQ(QELBasicEntity3D::ClassInfo_.getParent(), &QELBasicEntity::ClassInfo_);
    EXPECT_FALSE(QELBasicBody3D::ClassID_ == QELBasicEntity3D::ClassID_);
    EXPECT_FALSE(QELBasicEntity3D::ClassID_ == QELBasicEntity::ClassID_);
    EXPECT_FALSE(QELBasicBody3D::ClassID_ == QELBasicWorld::ClassID_);
}

TEST(BasicBody3D, ChildBodiesAreLogicalChildren) {
    auto parent = QELBasicBody3D::create(u"Parent");
    auto child = QELBasicBody3D::create(u"Child");
    auto other = QELBasicBody3D::create(u"Other");

    EXPECT_FALSE(parent->addBody(QELSharedHandle<QELBasicBody3D>()));
    EXPECT_EQ(parent->getLogicalChildCount(), 0);

    EXPECT_TRUE(parent->addBody(child));
    EXPECT_TRUE(parent->addBody(other));
    EXPECT_FALSE(parent->addBody(child)); // already there
    // The refused second add changes neither the length nor the order of the list, which is the
    // order of adding.
    EXPECT_EQ(parent->getBodies(), (std::vector<QELSharedHandle<QELBasicBody3D>>{child, other}));
    EXPECT_EQ(child->getLogicalParent(), QELSharedHandle<QELBasicEntity>(parent));
    EXPECT_EQ(child->getEntityName(1, QELBasicEntity::ExternalNameSeparator), u"Parent/Child");

    // No cycle: neither the body itself nor an ancestor can become a child.
    EXPECT_FALSE(child->addBody(parent));
    EXPECT_FALSE(parent->addBody(parent));

    // A child added elsewhere leaves its first parent.
    EXPECT_TRUE(other->addBody(child));
    EXPECT_EQ(parent->getBodies(), (std::vector<QELSharedHandle<QELBasicBody3D>>{other}));
    EXPECT_EQ(other->getBodies(), (std::vector<QELSharedHandle<QELBasicBody3D>>{child}));
    // Other is still a child of Parent, so moving Child under Other lengthens its path by one name
    // instead of replacing the first one.
    EXPECT_EQ(child->getEntityName(1, QELBasicEntity::ExternalNameSeparator), u"Parent/Other/Child");
}

TEST(BasicBody3D, DroppingATreeOfBodiesFreesEveryBody) {
    const auto liveBefore = QELDynamicObject::liveObjectCount();
    {
        auto root = QELBasicBody3D::create(u"Root");
        for (int i = 0; i < 3; ++i) {
            auto child = QELBasicBody3D::create(u"Child");
            root->addBody(child);
            for (int j = 0; j < 4; ++j) {
                auto grandChild = QELBasicBody3D::create(u"GrandChild");
                grandChild->SetPosition(Placed);
                child->addBody(grandChild);
            }
        }
        // The root alone keeps the whole tree.
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), liveBefore + 1 + 3 + 12);
        // The local handles child and grandChild end with each pass of their loops, so by now the
        // lists in the tree are what keeps the 3 children and 12 grandchildren alive.
        ASSERT_EQ(root->getBodies().size(), 3u);
        EXPECT_EQ(root->getBodies()[2]->getBodies().size(), 4u);
    }
    // Back to the starting count, which also shows that the link from child to parent keeps no
    // parent alive; a counted link both ways would form a loop that is not freed.
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), liveBefore);
}

} // namespace
