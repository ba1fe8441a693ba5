/*
 * Checks the class information and the creation by name of the entity classes against tables
 * written out by hand. One helper walks from a class through its parents to the root, and another
 * builds the list of names such a walk should give, so a wrong, missing or extra level shows up as
 * a difference. The factory tests look at the status, the handle and the number of reports
 * together, which is why the capture of reports has to exist before the calls it counts. Tests
 * that compare the number of live objects read it before creating anything and again when their
 * handles are gone.
 */
#include "support/ClassMap.h"
#include "support/JointKinds.h"
#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

using namespace zebtq_test;

namespace {

// Lists the names from the class itself up to its root, the most derived first. The walk ends at
// the class whose parent is null, and that class is still included.
std::vector<std::string> chain(const QELClassInfo& info) {
    std::vector<std::string> out;
    for (const QELClassInfo* at = &info; at; at = at->getParent())
        out.push_back(at->getClassName());
    return out;
}

// The levels above ZEBTQEntity, nearest base first, as chain() meets them. The world cannot use
// this tail: it reaches QELNotificationAgent through QELExtensionObject, so its row spells out the
// whole chain.
const std::vector<std::string> platformChain{"QELBasicEntity",  "QELExtendibleObject", "QELNotificationAgent",
                                             "QELSharedObject", "QELCountedObject",    "QELDynamicObject"};

// Takes the levels below ZEBTQEntity, most derived first, and adds the rest. For {"ZEBTQ0DoF",
// "ZEBTQConstraint"} that makes 2 + 1 + 6 = 9 names; an empty list gives the seven of the entity
// itself.
std::vector<std::string> entityChain(std::initializer_list<std::string> top) {
    std::vector<std::string> out(top);
    out.push_back("ZEBTQEntity");
    out.insert(out.end(), platformChain.begin(), platformChain.end());
    return out;
}

TEST(ClassChain, EveryClassLeadsToItsBases) {
    // One class and the full list of names expected from it, its own name first and the root last.
    struct Case {
        const QELClassInfo* info;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {&ZEBTQEntity::ClassInfo(), entityChain({})},
        {&ZEBTQAttribute::ClassInfo(), entityChain({"ZEBTQAttribute"})},
        {&ZEBTQParameter::ClassInfo(), entityChain({"ZEBTQParameter", "ZEBTQAttribute"})},
        {&ZEBTQState::ClassInfo(), entityChain({"ZEBTQState", "ZEBTQAttribute"})},
        {&ZEBTQBody2D::ClassInfo(), entityChain({"ZEBTQBody2D", "ZEBTQBody"})},
        {&ZEBTQ0DoF::ClassInfo(), entityChain({"ZEBTQ0DoF", "ZEBTQConstraint"})},
        {&ZEBTQ6DoF::ClassInfo(), entityChain({"ZEBTQ6DoF", "ZEBTQConstraint"})},
        {&ZEBTQConcentricity::ClassInfo(), entityChain({"ZEBTQConcentricity", "ZEBTQConstraint"})},
        {&ZEBTQWorld::ClassInfo(),
         {"ZEBTQWorld", "QELExtensionObject", "QELNotificationAgent", "QELSharedObject", "QELCountedObject",
          "QELDynamicObject"}},
    };
    for (const Case& c : cases) {
        // Comparing the full lists catches a level that is skipped or out of order, which a mere
        // test for derivation would let through.
        EXPECT_EQ(chain(*c.info), c.expected);
        EXPECT_EQ(c.info->getClassName(), c.expected.front());
    }
    // The class identifiers are all distinct.
    EXPECT_EQ(ZEBTQEntity::ClassID(), QELUUID("980325BD-374E-4168-93FB-710D2C2E14A2"));
    // A new class identifier joins the comparison only when it is added here.
    const QELUUID ids[] = {ZEBTQEntity::ClassID(), ZEBTQAttribute::ClassID(),    ZEBTQParameter::ClassID(),
                           ZEBTQState::ClassID(),  ZEBTQWorld::ClassID(),        ZEBTQBody::ClassID(),
                           ZEBTQBody2D::ClassID(), ZEBTQConstraint::ClassID(),   ZEBTQ0DoF::ClassID(),
                           ZEBTQ6DoF::ClassID(),   ZEBTQConcentricity::ClassID()};
    // Compares each pair once: j starts behind i, so no identifier meets itself. Eleven
    // identifiers make 55 comparisons.
    for (std::size_t i = 0; i < std::size(ids); ++i)
        for (std::size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_NE(ids[i], ids[j]);
    // Only the world's class information carries a creation function.
    EXPECT_EQ(ZEBTQParameter::ClassInfo().getCreateFunction(), nullptr);
    // The factory does make a ZEBTQBody2D by name, as a test below shows. A null creation function
    // therefore does not mean that the class cannot be created there.
    EXPECT_EQ(ZEBTQBody2D::ClassInfo().getCreateFunction(), nullptr);
    // Being distinct is not enough, since two swapped identifiers would still pass. The literals
    // pin which class has which value.
    EXPECT_EQ(ZEBTQBody2D::ClassID(), QELUUID("51C80380-5151-4C27-AD17-9CB525818264"));
    EXPECT_EQ(ZEBTQConstraint::ClassID(), QELUUID("7F1E045F-4F56-4db2-9392-3DA8A5FC2990"));
    EXPECT_EQ(ZEBTQ0DoF::ClassID(), QELUUID("9360C18A-CD02-400A-BAB8-46A77772E1F7"));
    EXPECT_EQ(ZEBTQ6DoF::ClassID(), QELUUID("176BF2B8-53E8-403b-99E3-38D09FEA994B"));
    EXPECT_EQ(ZEBTQConcentricity::ClassID(), QELUUID("EE3F37A0-85CC-475a-9B6A-63AFE2E066B3"));
    EXPECT_NE(ZEBTQWorld::ClassInfo().getCreateFunction(), nullptr);
}

// Each row checks one step upwards by address, then the whole walk for its end. A class with a
// wrong direct base fails here even if it still reaches the entity by another way.
TEST(ClassChain, EveryClassNamesItsDirectBaseAndReachesTheEntity) {
    struct Case {
        // The class under test, and below it the base that getParent() has to return: the very
        // same object, not one with an equal name.
        const QELClassInfo* info;
        const QELClassInfo* parent;
    };
    const Case cases[] = {
        {&ZEBTQAttribute::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQParameter::ClassInfo(), &ZEBTQAttribute::ClassInfo()},
        {&ZEBTQState::ClassInfo(), &ZEBTQAttribute::ClassInfo()},
        {&ZEBTQValue::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQConstant::ClassInfo(), &ZEBTQValue::ClassInfo()},
        {&ZEBTQBoolean::ClassInfo(), &ZEBTQValue::ClassInfo()},
        {&ZEBTQString::ClassInfo(), &ZEBTQValue::ClassInfo()},
        {&ZEBTQExpression::ClassInfo(), &ZEBTQValue::ClassInfo()},
        {&ZEBTQSupport::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQMaterial::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQVariable::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQBody::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQBody2D::ClassInfo(), &ZEBTQBody::ClassInfo()},
        {&ZEBTQGeometry::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQGeometry2D::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQSketch::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQPoint2D::ClassInfo(), &ZEBTQGeometry2D::ClassInfo()},
        {&ZEBTQLine2D::ClassInfo(), &ZEBTQGeometry2D::ClassInfo()},
        {&ZEBTQCircle2D::ClassInfo(), &ZEBTQGeometry2D::ClassInfo()},
        {&ZEBTQAxisSystem::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQPoint::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQLine::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQPlane::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQCircle::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQCirline::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQEllipse::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQHyperbola::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQParabola::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQCone::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQCylicone::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQCylinder::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQSphere::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQTorus::ClassInfo(), &ZEBTQGeometry::ClassInfo()},
        {&ZEBTQShape::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQShape2D::ClassInfo(), &ZEBTQShape::ClassInfo()},
        {&ZEBTQJoint::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQJoint2D::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQCylindrical::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQPlanar::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQPointCurve::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQPointSurface::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQPrismatic::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQRevolute::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQRigid::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQRollCurve::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQSlideCurve::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQSpherical::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQSymmetric::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQUniversal::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQUserDefined::ClassInfo(), &ZEBTQJoint::ClassInfo()},
        {&ZEBTQConstraint::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQ0DoF::ClassInfo(), &ZEBTQConstraint::ClassInfo()},
        {&ZEBTQ6DoF::ClassInfo(), &ZEBTQConstraint::ClassInfo()},
        {&ZEBTQConcentricity::ClassInfo(), &ZEBTQConstraint::ClassInfo()},
        {&ZEBTQConnector::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQActuator::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQSensor::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQDisplacementSensor::ClassInfo(), &ZEBTQSensor::ClassInfo()},
        {&ZEBTQDisplacementSensor2D::ClassInfo(), &ZEBTQSensor::ClassInfo()},
        {&ZEBTQInteraction::ClassInfo(), &ZEBTQEntity::ClassInfo()},
        {&ZEBTQObserver::ClassInfo(), &QELNotificationAgent::ClassInfo_},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.info->getParent(), c.parent) << c.info->getClassName();
        const std::vector<std::string> names = chain(*c.info);
        // Whatever lies between, the walk has to end at the common root. A chain cut short by a
        // null parent would end in some other name.
        EXPECT_EQ(names.back(), "QELDynamicObject") << c.info->getClassName();
        // The observer is the one row that does not descend from the entity; its base is the
        // notification agent. Another row of that sort has to be excepted here too, or the next
        // check expects the wrong answer.
        const bool entity = c.info != &ZEBTQObserver::ClassInfo();
        EXPECT_EQ(c.info->isDerivedFrom(ZEBTQEntity::ClassInfo()), entity) << c.info->getClassName();
    }
}

// isDerivedFrom accepts the class and every level above it, isInstanceOf the class alone.
// ZEBTQParameter is a sibling of the state under ZEBTQAttribute, so sharing a base must not count
// as derivation.
TEST(ClassChain, TypeTestsFollowTheChain) {
    auto state = ZEBTQState::create(u"S");
    EXPECT_TRUE(state->isDerivedFrom(ZEBTQAttribute::ClassInfo()));
    EXPECT_TRUE(state->isDerivedFrom(ZEBTQEntity::ClassInfo()));
    EXPECT_TRUE(state->isDerivedFrom(QELBasicEntity::ClassInfo_));
    EXPECT_FALSE(state->isDerivedFrom(ZEBTQParameter::ClassInfo()));
    EXPECT_TRUE(state->isInstanceOf(ZEBTQState::ClassInfo()));
    EXPECT_FALSE(state->isInstanceOf(ZEBTQAttribute::ClassInfo()));
    // Compared as text; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(state->getClassName(), "ZEBTQState");
    EXPECT_STREQ(ZEBTQState::ClassName(), "ZEBTQState");
    EXPECT_EQ(state->getClassID(), ZEBTQState::ClassID());
    QELSharedHandle<ZEBTQEntity> asEntity = state;
    // Asked through a handle of the base type, the object still answers with its own class. The
    // addresses are compared, so the information has to be one shared object per class.
    EXPECT_EQ(&asEntity->getClassInfo(), &ZEBTQState::ClassInfo());
}

// The creatable classes of the foundation, the bodies, shapes and geometries and the world's
// kinds, each by its name: 33, and the two displacement sensors. (The kinds of joints, constraints,
// actuators and the rest register beside them.)
TEST(Factory, MakesEveryCreatableClassOfTheLibraryByName) {
    // A list kept by hand on purpose: a class that drops out of the factory fails here, whereas a
    // test that goes over the registered classes would just pass it by.
    const char* const names[] = {"ZEBTQParameter",
                                 "ZEBTQState",
                                 "ZEBTQConstant",
                                 "ZEBTQBoolean",
                                 "ZEBTQString",
                                 "ZEBTQExpression",
                                 "ZEBTQVariable",
                                 "ZEBTQSupport",
                                 "ZEBTQBody",
                                 "ZEBTQBody2D",
                                 "ZEBTQSketch",
                                 "ZEBTQPoint2D",
                                 "ZEBTQLine2D",
                                 "ZEBTQCircle2D",
                                 "ZEBTQCurve",
                                 "ZEBTQCurve2D",
                                 "ZEBTQSurface",
                                 "ZEBTQ3DRep",
                                 "ZEBTQShapeBody",
                                 "ZEBTQAxisSystem",
                                 "ZEBTQPoint",
                                 "ZEBTQLine",
                                 "ZEBTQPlane",
                                 "ZEBTQCircle",
                                 "ZEBTQCirline",
                                 "ZEBTQEllipse",
                                 "ZEBTQHyperbola",
                                 "ZEBTQParabola",
                                 "ZEBTQCylinder",
                                 "ZEBTQCone",
                                 "ZEBTQCylicone",
                                 "ZEBTQSphere",
                                 "ZEBTQTorus",
                                 "ZEBTQDisplacementSensor",
                                 "ZEBTQDisplacementSensor2D"};
    // The length and the number of distinct names are checked separately: a name entered twice in
    // place of another keeps the length at 35 but leaves the set with 34.
    EXPECT_EQ(std::size(names), 35u);
    const std::vector<std::string> registered = creatableClasses();
    EXPECT_EQ(std::set<std::string>(std::begin(names), std::end(names)).size(), 35u);
    for (const char* name : names) {
        QELSharedHandle<ZEBTQEntity> entity;
        // Checked in one direction only. The factory may know more classes than are listed here,
        // the joints for example.
        EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
        // An assertion that ends the test, because the next line uses the entity and a failed
        // creation leaves the handle null.
        ASSERT_EQ(ZEBTQFactory::Create(name, entity), S_OK) << name;
        EXPECT_STREQ(entity->getClassName(), name);
        ZEBTQEntity::destroy(entity);
    }
}

// Creating every registered class by name, and cloning it, is the conformance test's; here, the
// names that the factory refuses.
TEST(Factory, RefusesNamesOfNoCreatableClass) {
    ReportCapture reports;
    // The list mixes bases, a class outside the entity chain, a name without its prefix and one in
    // the wrong case. ZEBTQWorld is refused although its class information has a creation
    // function, so the factory does not go by that.
    for (const char* name : {"ZEBTQEntity", "ZEBTQAttribute", "ZEBTQWorld", "ZEBTQMaterial",
                             "ZEBTQConstraint", "ZEBTQZeroDoF", "Parameter", "zebtqparameter", ""}) {
        // The handle starts out filled, so finding it null afterwards shows that a refusal clears
        // it and does not merely leave it alone.
        QELSharedHandle<ZEBTQEntity> entity = ZEBTQState::create(u"old");
        // Reset for each name, so that exactly one report per refusal is required and not a total
        // over the loop.
        reports.reset();
        EXPECT_EQ(ZEBTQFactory::Create(name, entity), E_FAIL) << name;
        EXPECT_TRUE(entity.isNull()) << name;
        EXPECT_EQ(reports.count(), 1) << name;
    }
}

TEST(Factory, ThePlanarBasesAreNotCreatable) {
    // The null creation function alone would not settle it, as ZEBTQBody2D has none either and is
    // still creatable. The calls to the factory further down complete the check.
    for (const QELClassInfo* base :
         {&ZEBTQGeometry2D::ClassInfo(), &ZEBTQShape2D::ClassInfo(), &ZEBTQJoint2D::ClassInfo()})
        EXPECT_EQ(base->getCreateFunction(), nullptr) << base->getClassName();
    EXPECT_EQ(ZEBTQGeometry2D::ClassID(), QELUUID("6022510F-CB60-4C97-AF2B-7B467469472E"));
    EXPECT_EQ(ZEBTQShape2D::ClassID(), QELUUID("4F69F836-7402-47C0-B4F8-27FF45E4039F"));
    EXPECT_EQ(ZEBTQJoint2D::ClassID(), QELUUID("6B6E2CD1-F7E2-401C-89D6-8E633D75DDF1"));
    ReportCapture reports;
    for (const char* name : {"ZEBTQGeometry2D", "ZEBTQShape2D", "ZEBTQJoint2D"}) {
        // This handle is empty from the start, so the check shows only that no object is handed
        // out; clearing a filled one is covered by the test above.
        QELSharedHandle<ZEBTQEntity> entity;
        EXPECT_EQ(ZEBTQFactory::Create(name, entity), E_FAIL) << name;
        EXPECT_TRUE(entity.isNull()) << name;
    }
}

// Every joint kind is made by name with an empty name and no links, leads through the joint to the
// entity, carries its class identifier and writes its own element; the joint base is not made.
TEST(Factory, MakesEveryJointKindButNotTheJointBase) {
    // Taken before the loop. No joint is destroyed explicitly: both handles of a pass go out of
    // scope at its end, and with no links or parent that has to free it.
    const auto before = QELDynamicObject::liveObjectCount();
    ReportCapture reports;
    for (const JointKindInfo& kind : JointKinds) {
        // Adds the class name to each failure in this pass, which the messages would otherwise not
        // show.
        SCOPED_TRACE(kind.className);
        QELSharedHandle<ZEBTQEntity> made;
        ASSERT_EQ(ZEBTQFactory::Create(kind.className, made), S_OK);
        // Narrows the entity handle to a joint handle. The assertion after it stops the test if
        // the object turns out not to be a joint, before anything is called on it.
        const QELSharedHandle<ZEBTQJoint> joint(made);
        ASSERT_TRUE(joint);
        EXPECT_EQ(joint->getEntityName(0), u"");
        EXPECT_EQ(joint->GetLinkedBodyCount(), 0);
        EXPECT_EQ(joint->GetConstraintCount(), 0);
        EXPECT_EQ(chain(joint->getClassInfo()), entityChain({kind.className, "ZEBTQJoint"}));
        EXPECT_EQ(joint->getClassID(), QELUUID(kind.classId));
        MemoryWriter root;
        EXPECT_EQ(joint->Serialize(&root), S_OK);
        // Has to hold before child(0) is used. It also rules out a kind that writes its base's
        // element beside its own.
        ASSERT_EQ(root.childCount(), 1u);
        EXPECT_EQ(root.child(0)->name(), kind.element);
    }
    EXPECT_EQ(ZEBTQJoint::ClassID(), QELUUID("30EACC4A-72AF-49ac-828E-B6822908F37F"));
    EXPECT_EQ(ZEBTQJoint::ClassInfo().getCreateFunction(), nullptr);
    // Must come before the refusal below. The capture is not reset in between, so the later count
    // of 1 belongs to that refusal alone.
    EXPECT_EQ(reports.count(), 0);
    QELSharedHandle<ZEBTQEntity> none;
    EXPECT_EQ(ZEBTQFactory::Create("ZEBTQJoint", none), E_FAIL);
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

TEST(Boilerplate, NullHandlesAreHarmless) {
    QELSharedHandle<ZEBTQParameter> none;
    // Cloning nothing gives nothing. Like destroy on the next line, it is called through the class
    // and not through the object, so a null handle can be passed.
    EXPECT_TRUE(ZEBTQParameter::clone(none, QELDynamicObject::ShallowCopy).isNull());
    ZEBTQParameter::destroy(none);
    EXPECT_TRUE(none.isNull());
}

TEST(Boilerplate, DestroyOrphansAndClearsOnlyTheCallersHandle) {
    // The inner scope releases the world and the remaining handle before the second reading;
    // without it both would still be counted.
    const auto before = QELDynamicObject::liveObjectCount();
    {
        auto basic = QELBasicWorld::create(u"BasicWorld");
        auto p = ZEBTQParameter::create(u"P");
        basic->addLogicalChild(p);
        // A second handle, taken before the destruction, keeps the object alive so that its state
        // can be looked at afterwards.
        auto other = p;
        ZEBTQParameter::destroy(p);
        EXPECT_TRUE(p.isNull());
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->isOrphaned());
        // Destroying takes the object out of its parent as well, so the world no longer leads to
        // an orphan.
        EXPECT_FALSE(basic->hasLogicalChild(other));
        // p is cleared and the world has let go, which leaves other as the single holder. A higher
        // count would mean that someone kept a reference and the object would outlive the scope.
        EXPECT_EQ(other->getRefCount(), 1);
        // Destroying it again does nothing.
        ZEBTQParameter::destroy(other);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

} // namespace
