// Every two-sided link of the model, destroyed from each side in turn.
#include "support/ClassMap.h"
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "Common/ZEBTQRoleInfo.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// A link between two entities: how to make both sides, and how many entries each side holds. The
// rows are the two-sided links of the link roles: a role whose partner names it back, both sides
// unlinking when orphaned.
struct LinkKind {
    std::string name;
    std::function<std::pair<QELSharedHandle<ZEBTQEntity>, QELSharedHandle<ZEBTQEntity>>()> make;
    std::function<int(const QELSharedHandle<ZEBTQEntity>&)> firstSide;  // entries of the second on the first
    std::function<int(const QELSharedHandle<ZEBTQEntity>&)> secondSide; // entries of the first on the second
};

const std::vector<LinkKind>& kinds() {
    static const std::vector<LinkKind> all = [] {
        std::vector<LinkKind> out;
        for (const ZEBTQRoleInfo& first : ZEBTQLinkRoleInfos()) {
            const ZEBTQRoleInfo* second = zebtq_test::oppositeRole(first);
            // Each pair once, from the side whose name sorts first.
            if (!second || first.unlink == ZEBTQUnlink::No || second->unlink == ZEBTQUnlink::No ||
                zebtq_test::roleName(*second) < zebtq_test::roleName(first))
                continue;
            out.push_back({zebtq_test::roleName(first) + " - " + zebtq_test::roleName(*second),
                           [&first, second] {
                               auto a = zebtq_test::createDerived(*first.owner);
                               auto b = zebtq_test::createDerived(*first.partner);
                               first.Link(*a, b);
                               second->Link(*b, a);
                               return std::pair(a, b);
                           },
                           [&first](const auto& a) { return first.Count(*a); },
                           [second](const auto& b) { return second->Count(*b); }});
        }
        return out;
    }();
    return all;
}

TEST(DestroyLinks, EitherSideLeavesBothSidesEmpty) {
    zebtq_test::ReportCapture reports;
    ASSERT_FALSE(kinds().empty());
    for (const LinkKind& kind : kinds()) {
        for (int destroyed = 0; destroyed < 2; ++destroyed) {
            auto [first, second] = kind.make();
            ASSERT_EQ(kind.firstSide(first), 1) << kind.name;
            ASSERT_EQ(kind.secondSide(second), 1) << kind.name;
            auto keepFirst = first;
            auto keepSecond = second;
            ZEBTQEntity::destroy(destroyed == 0 ? first : second);
            EXPECT_EQ(kind.firstSide(keepFirst), 0) << kind.name << ", destroying side " << destroyed;
            EXPECT_EQ(kind.secondSide(keepSecond), 0) << kind.name << ", destroying side " << destroyed;
        }
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(DestroyLinks, ThePlanarLinksAreAmongThePairs) {
    std::set<std::string> names;
    for (const LinkKind& kind : kinds())
        names.insert(kind.name);
    for (const char* pair :
         {"ZEBTQBody2D.geometries2D - ZEBTQGeometry2D.body2D", "ZEBTQBody2D.joints2D - ZEBTQJoint2D.bodies2D",
          "ZEBTQBody2D.shapes2D - ZEBTQShape2D.bodies2D",
          "ZEBTQBody2D.displacementSensor2D - ZEBTQDisplacementSensor2D.body"})
        EXPECT_TRUE(names.count(pair)) << pair;
}

// The joint's links, with its bodies and its constraints, are among the pairs; every concrete joint
// kind holds them through the joint's roles (tests/Joint destroys each kind's links from each side).
TEST(DestroyLinks, TheJointLinksAreAmongThePairs) {
    std::set<std::string> names;
    for (const LinkKind& kind : kinds())
        names.insert(kind.name);
    for (const char* pair :
         {"ZEBTQBody.joints - ZEBTQJoint.bodies", "ZEBTQConstraint.joint - ZEBTQJoint.constraints"})
        EXPECT_TRUE(names.count(pair)) << pair;
    for (const char* kind : {"ZEBTQRevolute", "ZEBTQUserDefined"}) {
        QELSharedHandle<ZEBTQEntity> joint;
        ASSERT_EQ(ZEBTQFactory::Create(kind, joint), S_OK);
        auto body = ZEBTQBody::create(u"B");
        auto constraint = ZEBTQTestConstraint::create(u"C");
        for (const ZEBTQRoleInfo& role : ZEBTQLinkRoleInfos()) {
            if (role.owner == &ZEBTQJoint::ClassInfo()) {
                const QELSharedHandle<ZEBTQEntity> partner = role.partner == &ZEBTQBody::ClassInfo()
                                                                 ? QELSharedHandle<ZEBTQEntity>(body)
                                                                 : QELSharedHandle<ZEBTQEntity>(constraint);
                EXPECT_EQ(role.Link(*joint, partner), S_OK) << kind << " " << role.name;
                EXPECT_EQ(role.Count(*joint), 1) << kind << " " << role.name;
            }
        }
        body->LinkToJoint(QELSharedHandle<ZEBTQJoint>(joint));
        constraint->SetJoint(QELSharedHandle<ZEBTQJoint>(joint));
        ZEBTQEntity::destroy(joint);
        EXPECT_EQ(body->GetLinkedJointCount(), 0) << kind;
        QELSharedHandle<ZEBTQJoint> held;
        EXPECT_EQ(constraint->GetJoint(held), E_FAIL) << kind;
    }
}

// A constraint's geometry role names the geometry base's list back, so the pairs above link a
// constraint with a 3D geometry; a planar geometry keeps its constraints in a list of its own.
TEST(DestroyLinks, APlanarGeometryAndAConstraintFromEitherSide) {
    zebtq_test::ReportCapture reports;
    for (int destroyed = 0; destroyed < 2; ++destroyed) {
        auto g = ZEBTQCircle2D::create(u"G");
        auto c = ZEBTQTestConstraint::create(u"C");
        ASSERT_EQ(g->LinkToConstraint(c), S_OK);
        ASSERT_EQ(c->LinkToGeometry(g), S_OK);
        if (destroyed == 0) {
            QELSharedHandle<ZEBTQCircle2D> doomed = g;
            ZEBTQCircle2D::destroy(doomed);
        } else {
            QELSharedHandle<ZEBTQConstraint> doomed = c;
            ZEBTQConstraint::destroy(doomed);
        }
        EXPECT_EQ(g->GetLinkedConstraintCount(), 0) << destroyed;
        EXPECT_EQ(c->GetLinkedGeometryCount(), 0) << destroyed;
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(DestroyLinks, OneSidedLinksAreLeftToTheirOwner) {
    // A connector keeps its bodies when it goes; the body drops the connector when the body goes.
    auto body = ZEBTQBody::create(u"B");
    auto connector = ZEBTQTestConnector::create(u"K");
    body->LinkToConnector(connector);
    connector->SetFirstBody(body);
    connector->SetSecondBody(body);
    QELSharedHandle<ZEBTQConnector> keep = connector;
    ZEBTQConnector::destroy(keep);
    EXPECT_EQ(body->GetLinkedConnectorCount(), 1);
    ZEBTQBody::destroy(body);
    QELSharedHandle<ZEBTQBody> b;
    EXPECT_EQ(connector->GetFirstBody(b), E_FAIL);
    EXPECT_EQ(connector->GetSecondBody(b), S_OK) << "one RemoveBody clears one slot";

    // An impacted child stays in its parent's list when the child goes; the parent empties its own.
    auto parent = ZEBTQBody::create(u"P");
    auto child = ZEBTQBody::create(u"C");
    parent->AddImpactedChildBody(child);
    auto childCopy = child;
    ZEBTQBody::destroy(childCopy);
    EXPECT_EQ(parent->GetImpactedChildBodyCount(), 1);
    ZEBTQBody::destroy(parent);
}

TEST(DestroyLinks, PlanarImpactedChildrenAreLeftToTheirParent) {
    // The child does not point back: destroying it leaves the parent's list, and destroying the
    // parent empties its own.
    auto parent = ZEBTQBody2D::create(u"P");
    auto child = ZEBTQBody2D::create(u"C");
    auto other = ZEBTQBody2D::create(u"O");
    parent->AddImpactedChildBody(child);
    parent->AddImpactedChildBody(other);
    auto childCopy = child;
    ZEBTQBody2D::destroy(childCopy);
    EXPECT_EQ(parent->GetImpactedChildBodyCount(), 2);
    auto keep = parent;
    ZEBTQBody2D::destroy(keep);
    EXPECT_EQ(parent->GetImpactedChildBodyCount(), 0);
    EXPECT_TRUE(parent->isOrphaned());
    EXPECT_FALSE(other->isOrphaned());
    ZEBTQBody2D::destroy(other);
}

// Destroying a planar body undoes its planar links only: the partners it holds through the body
// level's lists keep their side, and its own 3D lists stay as they were.
TEST(DestroyLinks, APlanarBodyLeavesItsInheritedLinks) {
    auto body = ZEBTQBody2D::create(u"B");
    auto planar = ZEBTQPoint2D::create(u"P");
    auto spatial = ZEBTQTestGeometry::create(u"G");
    auto joint = ZEBTQTestJoint::create(u"J");
    auto joint2D = ZEBTQTestJoint2D::create(u"J2");
    auto sensor = ZEBTQDisplacementSensor::create(u"D");
    auto sketch = ZEBTQSketch::create(u"K");
    body->AddGeometry(planar);
    planar->SetBody(body);
    body->ZEBTQBody::AddGeometry(spatial);
    spatial->SetBody(body);
    body->ZEBTQBody::LinkToJoint(joint);
    joint->LinkToBody(body, ZEBTQBodyOrientation::Out);
    body->LinkToJoint(joint2D);
    joint2D->LinkToBody(body, ZEBTQBodyOrientation::Out);
    body->ZEBTQBody::SetDisplacementSensor(sensor);
    sensor->SetBody(body);
    body->SetSketch(sketch);
    auto keep = body;
    ZEBTQBody2D::destroy(keep);
    QELSharedHandle<ZEBTQBody2D> planarBody;
    EXPECT_EQ(planar->GetBody(planarBody), E_FAIL);
    EXPECT_EQ(joint2D->GetLinkedBodyCount(), 0);
    EXPECT_EQ(body->GetGeometryCount(), 0);
    EXPECT_EQ(body->GetLinkedJointCount(), 0);
    QELSharedHandle<ZEBTQBody> carrier;
    EXPECT_EQ(spatial->GetBody(carrier), S_OK);
    EXPECT_EQ(carrier, body);
    EXPECT_EQ(joint->GetLinkedBodyCount(), 1);
    EXPECT_EQ(sensor->GetBody(carrier), S_OK);
    EXPECT_EQ(body->ZEBTQBody::GetGeometryCount(), 1);
    EXPECT_EQ(body->ZEBTQBody::GetLinkedJointCount(), 1);
    QELSharedHandle<ZEBTQSketch> held;
    EXPECT_EQ(body->GetSketch(held), S_OK) << "the sketch is held, never unlinked";
    EXPECT_FALSE(sketch->isOrphaned());
    // The 3D partners go by their own destruction, which undoes both sides.
    for (QELSharedHandle<ZEBTQEntity> partner :
         std::initializer_list<QELSharedHandle<ZEBTQEntity>>{spatial, joint, sensor, planar, joint2D})
        ZEBTQEntity::destroy(partner);
    EXPECT_EQ(body->ZEBTQBody::GetGeometryCount(), 0);
    EXPECT_EQ(body->ZEBTQBody::GetLinkedJointCount(), 0);
    QELSharedHandle<ZEBTQDisplacementSensor> noSensor;
    EXPECT_EQ(body->ZEBTQBody::GetDisplacementSensor(noSensor), E_FAIL);
}

TEST(DestroyLinks, ABodyWithManyPartners) {
    auto body = ZEBTQBody::create(u"B");
    auto g1 = ZEBTQTestGeometry::create(u"G1");
    auto g2 = ZEBTQTestGeometry::create(u"G2");
    auto stranger = ZEBTQTestGeometry::create(u"G3"); // refers to the body, not in its list
    auto joint = ZEBTQTestJoint::create(u"J");
    auto sensor = ZEBTQDisplacementSensor::create(u"D");
    for (const auto& g : {g1, g2}) {
        body->AddGeometry(g);
        g->SetBody(body);
    }
    stranger->SetBody(body);
    body->LinkToJoint(joint);
    joint->LinkToBody(body, ZEBTQBodyOrientation::Out);
    body->SetDisplacementSensor(sensor);
    sensor->SetBody(body);
    auto keep = body;
    ZEBTQBody::destroy(keep);
    QELSharedHandle<ZEBTQBody> b;
    EXPECT_EQ(g1->GetBody(b), E_FAIL);
    EXPECT_EQ(g2->GetBody(b), E_FAIL);
    EXPECT_EQ(stranger->GetBody(b), S_OK);
    EXPECT_EQ(joint->GetLinkedBodyCount(), 0);
    EXPECT_EQ(sensor->GetBody(b), E_FAIL);
    EXPECT_EQ(body->GetGeometryCount(), 0);
    EXPECT_EQ(body->GetLinkedJointCount(), 0);
    EXPECT_TRUE(body->isOrphaned());
}

TEST(DestroyLinks, AModelBuiltAndDestroyedReturnsTheLiveCount) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        std::vector<QELSharedHandle<ZEBTQEntity>> everything;
        for (int i = 0; i < 20; ++i) {
            auto body = ZEBTQBody::create(u"B");
            auto g = ZEBTQTestGeometry::create(u"G");
            auto s = ZEBTQTestShape::create(u"S");
            auto j = ZEBTQTestJoint::create(u"J");
            auto c = ZEBTQTestConstraint::create(u"C");
            auto v = ZEBTQVariable::create(u"V");
            auto d = ZEBTQDisplacementSensor::create(u"D");
            body->AddGeometry(g);
            g->SetBody(body);
            body->LinkToShape(s);
            s->LinkToBody(body);
            body->LinkToJoint(j);
            j->LinkToBody(body, ZEBTQBodyOrientation::Out);
            j->AddConstraint(c);
            c->SetJoint(j);
            g->LinkToConstraint(c);
            c->LinkToGeometry(g);
            v->LinkToConstraint(c);
            c->LinkToVariable(v);
            body->SetDisplacementSensor(d);
            d->SetBody(body);
            everything.insert(everything.end(), {body, g, s, j, c, v, d});
        }
        // Entity by entity, in an order that leaves links on the later ones.
        for (auto& entity : everything)
            ZEBTQEntity::destroy(entity);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

} // namespace
