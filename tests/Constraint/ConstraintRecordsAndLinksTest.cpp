// The records a constraint owns (how they are listed, copied and freed) and the undoing of its links
// when it or a partner is destroyed.
#include "support/Constraints.h"
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// A record that counts its destructions.
struct CountedRecord : ZEBTQConstraintParameter {
    // The counter is kept by reference, so the int has to outlive the records; the tests declare
    // it before the constraint that frees them.
    explicit CountedRecord(int& freed) : m_freed(freed) {}
    ~CountedRecord() override { ++m_freed; }
    int& m_freed;
};

// The list is positional: the four calls give once at 0, twice at 1, null at 2 and twice again at
// 3. Neither the null nor the repeat is refused or merged.
TEST(ConstraintRecords, AreListedAsGivenNullAndRepeatedOnesIncluded) {
    int freed = 0;
    {
        QELSharedHandle<ZEBTQConstraint> constraint = ZEBTQ0DoF::create(u"C");
        ZEBTQConstraintParameter* once = new CountedRecord(freed);
        ZEBTQConstraintParameter* twice = new CountedRecord(freed);
        // The cast gives the null the type of the other entries; a plain nullptr in the braces
        // would leave the loop's list without one element type, and it would not compile.
        for (ZEBTQConstraintParameter* record :
             {once, twice, static_cast<ZEBTQConstraintParameter*>(nullptr), twice})
            EXPECT_EQ(constraint->AddConstraintParameter(record), S_OK);
        EXPECT_EQ(constraint->GetConstraintParameterCount(), 4);
        ZEBTQConstraintParameter* record = nullptr;
        EXPECT_EQ(constraint->GetConstraintParameter(3, record), S_OK);
        EXPECT_EQ(record, twice);
        // record still points to twice here, so the null that comes back was written by this
        // successful call and is no leftover.
        EXPECT_EQ(constraint->GetConstraintParameter(2, record), S_OK);
        EXPECT_EQ(record, nullptr);
        ReportCapture reports;
        // The nearest indices outside 0 to 3. A refused index must leave the out-parameter
        // untouched, hence the known value put into record before each call, and it must raise no
        // report.
        for (int index : {-1, 4}) {
            record = once;
            EXPECT_EQ(constraint->GetConstraintParameter(index, record), E_FAIL);
            EXPECT_EQ(record, once) << "left as it was";
        }
        EXPECT_EQ(reports.count(), 0);
        // The count is read after the scope has closed, when no handle is left. Four entries hold
        // two distinct records, so freeing entry by entry would delete twice two times over.
        ZEBTQConstraint::destroy(constraint);
    }
    // Each distinct record once, the repeated one included.
    EXPECT_EQ(freed, 2);
}

TEST(ConstraintRecords, StayUntilTheConstraintsLastHandleGoes) {
    int freed = 0;
    bool loaderFreed = false;
    QELSharedHandle<ZEBTQConstraint> constraint = ZEBTQ6DoF::create(u"C");
    // The constraint takes over the raw loader pointer. The flag's address goes with it, so the
    // flag is declared ahead of both handles.
    constraint->SetLoader(new RecordingConstraintLoader(std::make_shared<CallLog>(), &loaderFreed));
    constraint->AddConstraintParameter(new CountedRecord(freed));
    // The second handle has to be taken before destroy. Without it the constraint would go at once
    // and the state between orphaned and freed could not be looked at.
    QELSharedHandle<ZEBTQConstraint> kept = constraint;
    ZEBTQConstraint::destroy(constraint);
    EXPECT_TRUE(kept->isOrphaned());
    EXPECT_EQ(kept->GetConstraintParameterCount(), 1);
    EXPECT_EQ(freed, 0);
    EXPECT_FALSE(loaderFreed);
    // Dropping the last handle is what frees the record and the loader, not the destroy above.
    kept = nullptr;
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(loaderFreed);
}

// A copy owns copies of the records, entry for entry (a repeated record is one copy, listed where
// the original was), and none of the links.
TEST(ConstraintRecords, CopiesOwnCopiesOfTheRecords) {
    // The unary plus turns each lambda into a plain function pointer. The lambdas have different
    // types of their own, and the braced list needs one common type.
    for (const auto& make :
         {+[] { return QELSharedHandle<ZEBTQConstraint>(ZEBTQ0DoF::create(u"A")); },
          +[] { return QELSharedHandle<ZEBTQConstraint>(ZEBTQConcentricity::create(u"B")); }}) {
        QELSharedHandle<ZEBTQConstraint> original = make();
        auto joint = ZEBTQTestJoint::create(u"J");
        auto geometry = ZEBTQTestGeometry::create(u"G");
        // A failed ASSERT returns from the test body at once, so the clean-up hangs on a scope
        // object and not on calls at the end.
        DestroyOnExit cleanup{original, joint, geometry};
        // Each link is made from both ends, since each side keeps its own list.
        original->SetJoint(joint);
        joint->AddConstraint(original);
        original->LinkToGeometry(geometry);
        geometry->LinkToConstraint(original);
        addSampleRecords(*original);
        ZEBTQConstraintParameter* repeated = nullptr;
        // The sample records fill indices 0 to 2. The null then lands at 3 and the record of index
        // 1 is listed again at 4, which makes the five entries expected below.
        original->GetConstraintParameter(1, repeated);
        original->AddConstraintParameter(nullptr);
        original->AddConstraintParameter(repeated);

        QELSharedHandle<ZEBTQConstraint> copy = ZEBTQConstraint::clone(original, QELDynamicObject::DeepCopy);
        ASSERT_TRUE(copy);
        cleanup.add(copy);
        EXPECT_TRUE(copy->isInstanceOf(original->getClassInfo()));
        ASSERT_EQ(copy->GetConstraintParameterCount(), 5);
        std::vector<ZEBTQConstraintParameter*> copies;
        for (int i = 0; i < 5; ++i) {
            ZEBTQConstraintParameter *mine = nullptr, *theirs = nullptr;
            copy->GetConstraintParameter(i, mine);
            original->GetConstraintParameter(i, theirs);
            // Stored before the null check, so that positions in copies match the list's indices
            // even for the null entry at 3.
            copies.push_back(mine);
            if (!theirs) {
                EXPECT_EQ(mine, nullptr);
                continue;
            }
            ASSERT_TRUE(mine);
            // A different address with equal contents is what tells a copy from a shared record;
            // sharing would have both constraints free it.
            EXPECT_NE(mine, theirs);
            EXPECT_EQ(mine->IsInitialized(), theirs->IsInitialized());
            int a[2], b[2];
            unsigned int ta[3], tb[3];
            mine->GetTypes(a);
            theirs->GetTypes(b);
            mine->GetTags(ta);
            theirs->GetTags(tb);
            EXPECT_TRUE(std::equal(a, a + 2, b));
            EXPECT_TRUE(std::equal(ta, ta + 3, tb));
        }
        // The repetition survives as identity: entries 1 and 4 of the copy are one object, not two
        // equal ones.
        EXPECT_EQ(copies[4], copies[1]);
        QELSharedHandle<ZEBTQJoint> none;
        EXPECT_EQ(copy->GetJoint(none), E_FAIL);
        EXPECT_EQ(copy->GetLinkedGeometryCount(), 0);
        // The joint still lists just the original, so cloning did not enter the copy on the
        // partner's side either.
        EXPECT_EQ(joint->GetConstraintCount(), 1);
        // Both write the same records.
        const RoundTripResult left = roundTrip({original});
        const RoundTripResult right = roundTrip({copy});
        // child(0) is the one constraint written under "All". The pointers lead into the trees of
        // left and right, which must stay alive while they are used.
        const auto* a = left.written->findChild(u"All")->child(0)->findChild(u"ConstraintParameters");
        const auto* b = right.written->findChild(u"All")->child(0)->findChild(u"ConstraintParameters");
        ASSERT_TRUE(a && b);
        // Five listed entries come out as four child elements, for the original and for the copy
        // alike.
        EXPECT_EQ(a->childCount(), 4u);
        EXPECT_EQ(b->childCount(), 4u);
    }
}

// Destroying a constraint asks every partner to drop it: a partner that does not hold it answers
// S_FALSE and the walk goes on. Its own lists are emptied; its records stay.
TEST(ConstraintLinks, DestroyingAConstraintLeavesNoPartnerWithIt) {
    auto constraint = ZEBTQ0DoF::create(u"C");
    auto joint = ZEBTQTestJoint::create(u"J");
    auto stranger = ZEBTQTestGeometry::create(u"G0"); // the constraint's side only
    auto first = ZEBTQTestGeometry::create(u"G1");
    auto second = ZEBTQTestGeometry::create(u"G2");
    auto loose = ZEBTQVariable::create(u"V0"); // the constraint's side only
    auto variable = ZEBTQVariable::create(u"V1");
    auto sensor = ZEBTQDisplacementSensor::create(u"S");
    // The constraint is left out because the test destroys it itself.
    DestroyOnExit cleanup{joint, stranger, first, second, loose, variable, sensor};
    constraint->SetJoint(joint); // the joint does not list it
    for (const auto& g : {stranger, first, second})
        constraint->LinkToGeometry(g);
    first->LinkToConstraint(constraint);
    second->LinkToConstraint(constraint);
    constraint->LinkToVariable(loose);
    constraint->LinkToVariable(variable);
    variable->LinkToConstraint(constraint);
    constraint->LinkToSensor(sensor);
    addSampleRecords(*constraint);

    // Capturing starts after the links are made, so the count covers the destruction alone.
    ReportCapture reports;
    QELSharedHandle<ZEBTQConstraint> kept = constraint;
    // destroy clears the handle it is given, so it gets one of its own, while kept still reaches
    // the orphaned constraint for the checks.
    QELSharedHandle<ZEBTQConstraint> doomed = constraint;
    ZEBTQConstraint::destroy(doomed);
    // The joint, stranger, loose and the sensor were linked from the constraint's side only, and
    // none of them causes a report.
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(first->GetLinkedConstraintCount(), 0);
    EXPECT_EQ(second->GetLinkedConstraintCount(), 0);
    EXPECT_EQ(variable->GetLinkedConstraintCount(), 0);
    QELSharedHandle<ZEBTQJoint> none;
    EXPECT_EQ(kept->GetJoint(none), E_FAIL);
    EXPECT_EQ(kept->GetLinkedGeometryCount(), 0);
    EXPECT_EQ(kept->GetLinkedVariableCount(), 0);
    EXPECT_EQ(kept->GetLinkedSensorCount(), 0);
    EXPECT_EQ(kept->GetConstraintParameterCount(), 3);
}

TEST(ConstraintLinks, DestroyingAPartnerLeavesTheConstraintWithoutIt) {
    auto constraint = ZEBTQConcentricity::create(u"C");
    auto joint = ZEBTQTestJoint::create(u"J");
    auto first = ZEBTQTestGeometry::create(u"G1");
    auto second = ZEBTQTestGeometry::create(u"G2");
    auto variable = ZEBTQVariable::create(u"V");
    auto other = ZEBTQVariable::create(u"W");
    // Only what the test does not destroy itself is listed; first, variable and joint go below.
    DestroyOnExit cleanup{constraint, second, other};
    linkConstraint(constraint, joint, {first, second}, {variable, other});
    ReportCapture reports;
    // One handle of the base type serves for all three. Destroying through ZEBTQEntity shows that
    // the unlinking does not depend on the static type, and first stays set for the checks at the
    // end.
    QELSharedHandle<ZEBTQEntity> doomed = first;
    ZEBTQEntity::destroy(doomed);
    doomed = variable;
    ZEBTQEntity::destroy(doomed);
    doomed = joint;
    ZEBTQEntity::destroy(doomed);
    EXPECT_EQ(reports.count(), 0);
    using C = ZEBTQConstraint;
    // The whole list is compared, not its length, so dropping the wrong partner would fail as
    // well.
    EXPECT_EQ(entries<ZEBTQGeometry>(*constraint, &C::GetLinkedGeometryCount, &C::GetLinkedGeometry),
              (std::vector<QELSharedHandle<ZEBTQGeometry>>{second}));
    EXPECT_EQ(entries<ZEBTQVariable>(*constraint, &C::GetLinkedVariableCount, &C::GetLinkedVariable),
              (std::vector<QELSharedHandle<ZEBTQVariable>>{other}));
    QELSharedHandle<ZEBTQJoint> none;
    EXPECT_EQ(constraint->GetJoint(none), E_FAIL);
    // The destroyed partners are still held by their own handles, and their side of the link must
    // be empty too.
    EXPECT_EQ(first->GetLinkedConstraintCount(), 0);
    EXPECT_EQ(variable->GetLinkedConstraintCount(), 0);
    EXPECT_EQ(joint->GetConstraintCount(), 0);
}

// Built with every link, three records and a loader per constraint, then destroyed entity by entity:
// nothing stays.
TEST(ConstraintLinks, AModelBuiltAndDestroyedReturnsTheLiveCount) {
    // Read before anything is created; the inner scope then releases every handle before the
    // second reading.
    const auto before = QELDynamicObject::liveObjectCount();
    int loadersFreed = 0;
    {
        std::vector<QELSharedHandle<ZEBTQEntity>> everything;
        for (int i = 0; i < 10; ++i) {
            auto joint = ZEBTQTestJoint::create(u"J");
            auto geometry = ZEBTQTestGeometry::create(u"G");
            auto variable = ZEBTQVariable::create(u"V");
            auto sensor = ZEBTQDisplacementSensor::create(u"S");
            everything.insert(everything.end(), {joint, geometry, variable, sensor});
            for (QELSharedHandle<ZEBTQConstraint> c :
                 {QELSharedHandle<ZEBTQConstraint>(ZEBTQ0DoF::create(u"A")),
                  QELSharedHandle<ZEBTQConstraint>(ZEBTQ6DoF::create(u"B")),
                  QELSharedHandle<ZEBTQConstraint>(ZEBTQConcentricity::create(u"C"))}) {
                linkConstraint(c, joint, {geometry}, {variable}, {sensor});
                addSampleRecords(*c);
                // Counts its destructions; the constraint that receives it by SetLoader has to
                // free it.
                struct Loader : RecordingConstraintLoader {
                    explicit Loader(int& count) : m_count(count) {}
                    ~Loader() override { ++m_count; }
                    int& m_count;
                };
                c->SetLoader(new Loader(loadersFreed));
                // Even rounds put their constraints behind their partners, odd rounds at the very
                // front, so both orders of destruction occur: partner first and constraint first.
                everything.insert(i % 2 ? everything.begin() : everything.end(), c);
            }
        }
        for (auto& entity : everything)
            ZEBTQEntity::destroy(entity);
    }
    // Ten rounds of three constraints, one loader each.
    EXPECT_EQ(loadersFreed, 30);
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

} // namespace
