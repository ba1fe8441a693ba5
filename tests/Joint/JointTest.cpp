// The joint base and its concrete kinds: links, the joint's part of its kind's element at every
// version, the reader's cursor, orphaning on both sides, and the loader's queries.
#include "support/JointKinds.h"
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace zebtq_test;

namespace {

// The factory hands back an entity handle, which is converted to a joint handle and used at once,
// so className must name a joint kind. Going by class name lets the tests loop over JointKinds.
QELSharedHandle<ZEBTQJoint> makeJoint(const char* className, const std::u16string& name) {
    QELSharedHandle<ZEBTQEntity> made;
    ZEBTQFactory::Create(className, made);
    const QELSharedHandle<ZEBTQJoint> joint(made);
    joint->setEntityName(name);
    return joint;
}

// Both sides of each link.
void linkBody(const QELSharedHandle<ZEBTQJoint>& joint, const QELSharedHandle<ZEBTQBody>& body,
              ZEBTQBodyOrientation::Enum orientation) {
    // The joint and the body each keep their own record of the link, so two calls are needed. A
    // failing ASSERT returns from this helper alone; the calling test runs on with the failure
    // recorded.
    ASSERT_EQ(joint->LinkToBody(body, orientation), S_OK);
    ASSERT_EQ(body->LinkToJoint(joint), S_OK);
}
void linkConstraint(const QELSharedHandle<ZEBTQJoint>& joint,
                    const QELSharedHandle<ZEBTQConstraint>& constraint) {
    // AddConstraint fills the joint's list and SetJoint the constraint's single joint. The halves
    // are independent: a constraint can stand in one joint's list while naming another, which a
    // test below uses.
    ASSERT_EQ(joint->AddConstraint(constraint), S_OK);
    ASSERT_EQ(constraint->SetJoint(joint), S_OK);
}

} // namespace

// A joint whose protected insertion tests can reach.
class InsertingJoint : public ZEBTQJoint {
    ZEBTQ_DECLARE_CLASS(InsertingJoint, ZEBTQJoint)
public:
    // The constructors are protected, so tests get their object through this function, already
    // held by a shared handle.
    static QELSharedHandle<InsertingJoint> make() {
        return QELSharedHandle<InsertingJoint>(new InsertingJoint);
    }
    using ZEBTQJoint::InsertConstraint;

protected:
    InsertingJoint() = default;
    // The class adds no data of its own, so passing the source and the mode on to the base is the
    // whole copy.
    InsertingJoint(const InsertingJoint& other, QELDynamicObject::CopyMode mode) : ZEBTQJoint(other, mode) {}
};

ZEBTQ_DEFINE_CLASS(InsertingJoint, ZEBTQJoint, "7E570000-0000-4000-8000-0000000000A1", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_COPY(InsertingJoint)

namespace {

// Links -------------------------------------------------------------------------------------------

TEST(JointLinks, BodiesKeepTheirOrientationsInLinkOrder) {
    ReportCapture reports;
    auto joint = ZEBTQRevolute::create(u"J");
    auto a = ZEBTQBody::create(u"A"), b = ZEBTQBody::create(u"B"), c = ZEBTQBody::create(u"C");
    DestroyOnExit destroy{joint, a, b, c};
    EXPECT_EQ(joint->LinkToBody(a, ZEBTQBodyOrientation::In), S_OK);
    EXPECT_EQ(joint->LinkToBody(b, ZEBTQBodyOrientation::Out), S_OK);
    EXPECT_EQ(joint->LinkToBody(c, ZEBTQBodyOrientation::In), S_OK);
    // The repeated link asks for Out while the stored orientation is In. S_FALSE means nothing was
    // changed, which the read of entry 0 below confirms.
    EXPECT_EQ(joint->LinkToBody(a, ZEBTQBodyOrientation::Out), S_FALSE) << "already linked";
    // Removing the middle entry makes c move from place 2 to place 1. Its orientation has to move
    // along: if the Out of b stayed behind, entry 1 would read c with Out.
    EXPECT_EQ(joint->RemoveBody(b), S_OK);
    EXPECT_EQ(joint->RemoveBody(b), S_FALSE);

    ASSERT_EQ(joint->GetLinkedBodyCount(), 2);
    QELSharedHandle<ZEBTQBody> got;
    // Set to the opposite of the expected value before the call, so that a call that leaves the
    // argument untouched fails the check.
    auto orientation = ZEBTQBodyOrientation::Out;
    EXPECT_EQ(joint->GetLinkedBody(0, got, orientation), S_OK);
    EXPECT_EQ(got, a);
    EXPECT_EQ(orientation, ZEBTQBodyOrientation::In) << "the first orientation stays";
    orientation = ZEBTQBodyOrientation::Out;
    EXPECT_EQ(joint->GetLinkedBody(1, got, orientation), S_OK);
    EXPECT_EQ(got, c);
    EXPECT_EQ(orientation, ZEBTQBodyOrientation::In);

    // Out of range: null and E_FAIL, the orientation left as it was.
    for (int index : {-1, 2}) {
        // Both arguments are set again for each index: got starts non-null to show that the call
        // clears it, and orientation starts at a known value to show that the call leaves it
        // alone.
        orientation = ZEBTQBodyOrientation::Out;
        got = a;
        EXPECT_EQ(joint->GetLinkedBody(index, got, orientation), E_FAIL) << index;
        EXPECT_TRUE(got.isNull()) << index;
        EXPECT_EQ(orientation, ZEBTQBodyOrientation::Out) << index;
    }
    // Repeated links, repeated removals and bad indices are ordinary answers here, given through
    // the status without a report.
    EXPECT_EQ(reports.count(), 0);
}

TEST(JointLinks, InsertingAConstraintChecksTheHandleAndThePlace) {
    ReportCapture reports;
    auto joint = InsertingJoint::make();
    auto first = ZEBTQTestConstraint::create(u"First"), second = ZEBTQTestConstraint::create(u"Second");
    DestroyOnExit destroy{joint, first, second};
    // The list grows from [second] to [first, second] by the insertion at 0, then to [first,
    // second, first] by the insertion at 2, which equals the count at that moment.
    ASSERT_EQ(joint->AddConstraint(second), S_OK);
    EXPECT_EQ(joint->InsertConstraint(0, first), S_OK);
    EXPECT_EQ(joint->InsertConstraint(2, first), S_OK) << "at the end, no duplicate check";
    EXPECT_EQ(reports.count(), 0);

    // Below 0, above the count, or null: reported, E_FAIL, nothing inserted.
    struct Case {
        int index;
        bool null;
    };
    // With three entries the places 0 to 3 are valid, so 4 is the first one too high. The null
    // case uses the valid place 0, so that the handle alone is the reason for the refusal.
    for (const Case c : {Case{-1, false}, Case{4, false}, Case{0, true}}) {
        reports.reset();
        EXPECT_EQ(joint->InsertConstraint(c.index, c.null ? nullptr : first), E_FAIL) << c.index;
        EXPECT_EQ(reports.count(), 1) << c.index;
        EXPECT_EQ(joint->GetConstraintCount(), 3) << c.index;
    }
    // The order is read back after the refused insertions, so it also shows that none of them
    // moved an entry.
    const QELSharedHandle<ZEBTQConstraint> expected[] = {first, second, first};
    for (int i = 0; i < 3; ++i) {
        QELSharedHandle<ZEBTQConstraint> got;
        EXPECT_EQ(joint->GetConstraint(i, got), S_OK);
        EXPECT_EQ(got, expected[i]) << i;
    }
    // The count of a repeated constraint goes one entry at a time.
    EXPECT_EQ(joint->RemoveConstraint(first), S_OK);
    // AddConstraint serves as a probe here: unlike InsertConstraint it looks for duplicates, so
    // S_FALSE shows that one of the two entries of first is left. After the second removal the
    // list is [second], and the same call succeeds.
    EXPECT_EQ(joint->AddConstraint(first), S_FALSE) << "still there once";
    EXPECT_EQ(joint->RemoveConstraint(first), S_OK);
    EXPECT_EQ(joint->AddConstraint(first), S_OK);
}

// Orphaning, on both sides --------------------------------------------------------------------------

// Each joint kind with two bodies and two constraints linked both ways: destroying the joint, a body
// or a constraint leaves every partner and its own lists without the link.
TEST(JointOrphaning, EveryKindUndoesItsLinksOnBothSides) {
    // Taken before any entity exists, and compared after the loops have let go of their handles.
    const auto before = QELDynamicObject::liveObjectCount();
    ReportCapture reports;
    for (const JointKindInfo& kind : JointKinds) {
        for (int doomed = 0; doomed < 3; ++doomed) {
            // The string literal is indexed by the round: 0 gives J for the joint, 1 gives B for a
            // body, 2 gives C for a constraint.
            SCOPED_TRACE(std::string(kind.className) + " destroying " + "JBC"[doomed]);
            auto joint = makeJoint(kind.className, u"J");
            auto a = ZEBTQBody::create(u"A"), b = ZEBTQBody::create(u"B");
            // Both are declared with the base handle type, because the braced list {c, d} in the
            // loop below needs elements of one type.
            QELSharedHandle<ZEBTQConstraint> c = ZEBTQ0DoF::create(u"C"),
                                             d = ZEBTQConcentricity::create(u"D");
            linkBody(joint, a, ZEBTQBodyOrientation::In);
            linkBody(joint, b, ZEBTQBodyOrientation::Out);
            linkConstraint(joint, c);
            linkConstraint(joint, d);
            if (doomed == 0) {
                // destroy gets a handle of its own, since the checks go on reading the destroyed
                // entity through the first handle. The same is done for the body and the
                // constraint below.
                auto victim = joint;
                ZEBTQJoint::destroy(victim);
                EXPECT_EQ(joint->GetLinkedBodyCount(), 0);
                EXPECT_EQ(joint->GetConstraintCount(), 0);
                for (const auto& body : {a, b})
                    EXPECT_EQ(body->GetLinkedJointCount(), 0);
                for (const auto& constraint : {c, d}) {
                    QELSharedHandle<ZEBTQJoint> held;
                    EXPECT_EQ(constraint->GetJoint(held), E_FAIL);
                }
            } else if (doomed == 1) {
                auto victim = a;
                ZEBTQBody::destroy(victim);
                EXPECT_EQ(a->GetLinkedJointCount(), 0);
                ASSERT_EQ(joint->GetLinkedBodyCount(), 1);
                QELSharedHandle<ZEBTQBody> left;
                // The destroyed body a was linked as In and b as Out. If only the body entry were
                // removed, b would move to place 0 and pick up the In of a; starting from In also
                // catches a call that writes nothing.
                auto orientation = ZEBTQBodyOrientation::In;
                joint->GetLinkedBody(0, left, orientation);
                EXPECT_EQ(left, b);
                EXPECT_EQ(orientation, ZEBTQBodyOrientation::Out) << "the orientation goes with its body";
            } else {
                auto victim = c;
                ZEBTQConstraint::destroy(victim);
                QELSharedHandle<ZEBTQJoint> held;
                // The destroyed constraint gives up its own joint as well, so the link is gone
                // from its side and not just from the joint's list.
                EXPECT_EQ(c->GetJoint(held), E_FAIL);
                ASSERT_EQ(joint->GetConstraintCount(), 1);
                QELSharedHandle<ZEBTQConstraint> left;
                joint->GetConstraint(0, left);
                EXPECT_EQ(left, d);
            }
            // The list names all five entities, including the one destroyed above, so that one is
            // met a second time when the round ends.
            DestroyOnExit rest{joint, a, b, c, d};
        }
    }
    EXPECT_EQ(reports.count(), 0);
    // The handles of all rounds are out of scope here, so an equal count means that no leftover
    // link kept an entity alive.
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

// A constraint that holds another joint answers S_FALSE; the walk still asks every body, and the
// answer is the last body's.
TEST(JointOrphaning, AConstraintOfAnotherJointDoesNotStopTheWalk) {
    ReportCapture reports;
    auto joint = ZEBTQSpherical::create(u"J"), other = ZEBTQSpherical::create(u"Other");
    auto a = ZEBTQBody::create(u"A"), b = ZEBTQBody::create(u"B");
    auto c = ZEBTQTestConstraint::create(u"C");
    // The link is set up unevenly on purpose: joint lists c, while c names other. When joint is
    // destroyed, c must therefore refuse to drop a link that is not to joint.
    ASSERT_EQ(joint->AddConstraint(c), S_OK);
    ASSERT_EQ(c->SetJoint(other), S_OK);
    linkBody(joint, a, ZEBTQBodyOrientation::Out);
    linkBody(joint, b, ZEBTQBodyOrientation::Out);
    QELSharedHandle<ZEBTQJoint> victim = joint;
    ZEBTQJoint::destroy(victim);
    // A walk that stopped at the S_FALSE from c would leave a and b still listing the destroyed
    // joint.
    EXPECT_EQ(a->GetLinkedJointCount(), 0);
    EXPECT_EQ(b->GetLinkedJointCount(), 0);
    QELSharedHandle<ZEBTQJoint> held;
    EXPECT_EQ(c->GetJoint(held), S_OK);
    EXPECT_EQ(held, other) << "the other joint's link stays";
    EXPECT_EQ(reports.count(), 0);
    DestroyOnExit rest{joint, other, a, b, c};
}

// A model of every kind built and destroyed one entity at a time leaves no object behind.
TEST(JointOrphaning, AModelDestroyedEntityByEntityLeavesNothing) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        // The inner block makes this vector and the handles in it end before the count is
        // compared.
        std::vector<QELSharedHandle<ZEBTQEntity>> all;
        auto ground = ZEBTQBody::create(u"Ground");
        // Ground goes in first and so is destroyed first, while a joint of every kind is still
        // linked to it. The later joints then have to cope with a body that has already left their
        // lists.
        all.push_back(ground);
        for (const JointKindInfo& kind : JointKinds) {
            auto joint = makeJoint(kind.className, u"J");
            auto body = ZEBTQBody::create(u"B");
            auto constraint = ZEBTQTestConstraint::create(u"C");
            auto axes = ZEBTQAxisSystem::create(u"Axes");
            // As with joints, geometry links have two sides: the axis system with its body, and
            // the axis system with its constraint. Each pair of calls sets both.
            axes->SetBody(body);
            body->AddGeometry(axes);
            axes->LinkToConstraint(constraint);
            constraint->LinkToGeometry(axes);
            linkBody(joint, ground, ZEBTQBodyOrientation::Out);
            linkBody(joint, body, ZEBTQBodyOrientation::In);
            linkConstraint(joint, constraint);
            // The loader is handed over: the test keeps no pointer to it and does not delete it.
            joint->SetLoader(new RecordingJointLoader);
            all.insert(all.end(), {joint, body, constraint, axes});
        }
        for (auto& entity : all)
            ZEBTQEntity::destroy(entity);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

// Writing and reading ------------------------------------------------------------------------------

struct LinkedJoint {
    QELSharedHandle<ZEBTQJoint> joint;
    QELSharedHandle<ZEBTQBody> in, out;
    QELSharedHandle<ZEBTQConstraint> first, second;
    // The handles are converted to the entity base so that one list can hold all three kinds. The
    // joint comes first, followed by the bodies and constraints in link order.
    std::vector<QELSharedHandle<ZEBTQEntity>> all() const { return {joint, in, out, first, second}; }
};

// A joint of the kind with two bodies of different orientations and two constraints of real kinds,
// every link set on both sides.
LinkedJoint makeLinkedJoint(const char* className) {
    // The initializers follow the order of the members. The name Hinge is fixed here because the
    // checks on read and copied joints look for it.
    LinkedJoint j{makeJoint(className, u"Hinge"), ZEBTQBody::create(u"Crank"), ZEBTQBody::create(u"Frame"),
                  ZEBTQ0DoF::create(u"Axis"), ZEBTQConcentricity::create(u"Plane")};
    // The two orientations differ so that a swapped or shifted list is noticed when it is read
    // back.
    linkBody(j.joint, j.in, ZEBTQBodyOrientation::In);
    linkBody(j.joint, j.out, ZEBTQBodyOrientation::Out);
    linkConstraint(j.joint, j.first);
    linkConstraint(j.joint, j.second);
    return j;
}

using FreshOf = std::function<QELSharedHandle<ZEBTQEntity>(const QELSharedHandle<ZEBTQEntity>&)>;

// The joint's side, from the joint's element: the fresh joint holds the fresh bodies with their
// orientations and the fresh constraints, in order (or nothing when its element was not read).
void expectJointSide(const QELSharedHandle<ZEBTQJoint>& joint, const LinkedJoint& original, const FreshOf& of,
                     bool read) {
    // The ASSERTs in this helper end the helper alone, so callers that use the joint afterwards
    // check it themselves.
    ASSERT_TRUE(joint);
    if (!read) {
        EXPECT_EQ(joint->GetLinkedBodyCount(), 0);
        EXPECT_EQ(joint->GetConstraintCount(), 0);
        return;
    }
    EXPECT_EQ(joint->getEntityName(0), u"Hinge");
    ASSERT_EQ(joint->GetLinkedBodyCount(), 2);
    QELSharedHandle<ZEBTQBody> body;
    // Out is the opposite of what the first body must give. For the second body the variable still
    // holds In from the first call, so again the expected value has to be written by the call.
    auto orientation = ZEBTQBodyOrientation::Out;
    joint->GetLinkedBody(0, body, orientation);
    // The body handle is converted to an entity handle because that is what of returns. Comparing
    // handles asks for the very same object, not for one with equal data.
    EXPECT_EQ(QELSharedHandle<ZEBTQEntity>(body), of(original.in));
    EXPECT_EQ(orientation, ZEBTQBodyOrientation::In);
    joint->GetLinkedBody(1, body, orientation);
    EXPECT_EQ(QELSharedHandle<ZEBTQEntity>(body), of(original.out));
    EXPECT_EQ(orientation, ZEBTQBodyOrientation::Out);
    ASSERT_EQ(joint->GetConstraintCount(), 2);
    QELSharedHandle<ZEBTQConstraint> constraint;
    joint->GetConstraint(0, constraint);
    EXPECT_EQ(QELSharedHandle<ZEBTQEntity>(constraint), of(original.first));
    joint->GetConstraint(1, constraint);
    EXPECT_EQ(QELSharedHandle<ZEBTQEntity>(constraint), of(original.second));
}

// The partners' sides, each from its own element: each fresh body lists the fresh joint and each
// fresh constraint, of its original's class, names it (or none of them does, when their elements
// were not read).
void expectPartnerSides(const QELSharedHandle<ZEBTQJoint>& joint, const LinkedJoint& original,
                        const FreshOf& of, bool read) {
    for (const auto& side : {original.in, original.out}) {
        const QELSharedHandle<ZEBTQBody> fresh(of(side));
        // A count of 0 is demanded when the partners were not read: the joint's own reading must
        // not have linked itself into its bodies.
        ASSERT_EQ(fresh->GetLinkedJointCount(), read ? 1 : 0);
        if (!read)
            continue;
        QELSharedHandle<ZEBTQJoint> back;
        fresh->GetLinkedJoint(0, back);
        EXPECT_EQ(back, joint);
    }
    for (const auto& side : {original.first, original.second}) {
        const QELSharedHandle<ZEBTQConstraint> fresh(of(side));
        ASSERT_TRUE(fresh);
        // The class is compared by name, because both constraint kinds are handled here through
        // the same base handle.
        EXPECT_STREQ(fresh->getClassName(), side->getClassName());
        QELSharedHandle<ZEBTQJoint> back;
        // An unread constraint has no joint, which shows as E_FAIL with a null handle. In the Only
        // reading this proves that the joint's side did not set it.
        EXPECT_EQ(fresh->GetJoint(back), read ? S_OK : E_FAIL);
        EXPECT_EQ(back, read ? joint : QELSharedHandle<ZEBTQJoint>());
    }
}

void expectLinksCameBack(const QELSharedHandle<ZEBTQJoint>& joint, const LinkedJoint& original,
                         const FreshOf& of) {
    expectJointSide(joint, original, of, true);
    expectPartnerSides(joint, original, of, true);
}

// Every fresh entity reads the tree, or only the joint, or all but the joint: each side of each link
// comes back from its own element and from no other.
TEST(JointSerialization, EveryKindComesBackThroughTheTree) {
    for (const JointKindInfo& kind : JointKinds) {
        for (const Reading reading : {Reading::All, Reading::Only, Reading::AllBut}) {
            SCOPED_TRACE(std::string(kind.className) + ", " + readingName(reading));
            const LinkedJoint original = makeLinkedJoint(kind.className);
            DestroyOnExit destroy(original.all());
            // The selecting function is called with its namespace because the loop variable of the
            // same name hides it.
            const RoundTripResult result =
                roundTrip(original.all(), u"V4.1", zebtq_test::reading(reading, original.joint));
            EXPECT_EQ(result.reports, 0);
            // Only E_FAIL counts as a failure here; any other status is accepted.
            for (HRESULT status : result.results)
                EXPECT_NE(status, E_FAIL);
            const QELSharedHandle<ZEBTQJoint> fresh(result.of(original.joint));
            ASSERT_TRUE(fresh);
            EXPECT_TRUE(fresh->isInstanceOf(original.joint->getClassInfo()));
            const auto of = [&](const auto& e) { return result.of(e); };
            // The joint's side depends on the joint's element, which All and Only read; the
            // partners' sides depend on theirs, which All and AllBut read. With Only, for example,
            // the joint lists two bodies whose own joint lists are empty.
            expectJointSide(fresh, original, of, reading != Reading::AllBut);
            expectPartnerSides(fresh, original, of, reading != Reading::Only);
            // The comparison with the rewritten tree needs both sides of the links, so it is left
            // to the full reading. After a partial one the rewritten tree would lack the unread
            // links.
            if (reading != Reading::All)
                continue;
            EXPECT_EQ(firstDifference(dump(*result.written), dump(*result.rewrite())), "");

            // One element of the kind, with one "Bodies" of two "Body" and one "Constraints" of two.
            MemoryWriter* all = result.written->findChild(u"All");
            // The kind's element must occur exactly once; ASSERT is used because the next lines
            // dereference what findChild returns.
            ASSERT_EQ(all->countChildren(kind.element), 1u);
            MemoryWriter* element = all->findChild(kind.element);
            ASSERT_EQ(element->countChildren(u"Bodies"), 1u);
            EXPECT_EQ(element->findChild(u"Bodies")->countChildren(u"Body"), 2u);
            ASSERT_EQ(element->countChildren(u"Constraints"), 1u);
            EXPECT_EQ(element->findChild(u"Constraints")->countChildren(u"Constraint"), 2u);
        }
    }
}

// A world that loads a written model; what loading made goes with it.
struct Loaded : Model {
    // The body of a derived destructor runs before the base's, so the entities that loading made
    // are in the list by the time the destructor of Model starts.
    ~Loaded() {
        for (auto& entity : allOf<ZEBTQJoint>())
            entities.push_back(entity);
        for (auto& entity : allOf<ZEBTQBody>())
            entities.push_back(entity);
        for (auto& entity : allOf<ZEBTQConstraint>())
            entities.push_back(entity);
    }
    // T has to be the base class under which the entities were added, such as ZEBTQBody. The
    // result is a separate list, so adding its handles to entities does not disturb the loop over
    // the world's places.
    template <class T> std::vector<QELSharedHandle<ZEBTQEntity>> allOf() const {
        std::vector<QELSharedHandle<ZEBTQEntity>> out;
        for (int i = 0; i < world->Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            world->Get<T>(i, entity);
            out.push_back(entity);
        }
        return out;
    }
};

TEST(JointSerialization, EveryKindComesBackThroughAWorld) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        Model model;
        std::vector<LinkedJoint> joints;
        for (const JointKindInfo& kind : JointKinds) {
            joints.push_back(makeLinkedJoint(kind.className));
            // This reference is good for the current round only, since the next push_back may move
            // the elements of the vector.
            const LinkedJoint& j = joints.back();
            // The base class is given explicitly, so entities of all concrete kinds go under the
            // type that allOf asks for after loading.
            model.world->Add<ZEBTQJoint>(j.joint);
            model.world->Add<ZEBTQBody>(j.in);
            model.world->Add<ZEBTQBody>(j.out);
            model.world->Add<ZEBTQConstraint>(j.first);
            model.world->Add<ZEBTQConstraint>(j.second);
            const auto all = j.all();
            model.entities.insert(model.entities.end(), all.begin(), all.end());
        }
        // This comes after the last entity is added and before writing, because the identifiers
        // are what pairs a loaded entity with its original below.
        model.numberIdentifiers();
        MemoryWriter root;
        ASSERT_EQ(model.world->Serialize(&root), S_OK);
        const std::unique_ptr<MemoryReader> reader = copyTree(root);
        Loaded loaded;
        ReportCapture reports;
        ASSERT_EQ(loaded.world->Deserialize(reader.get()), S_OK);
        EXPECT_EQ(reports.count(), 0);

        // Loading makes new objects, so originals and loaded entities can't be matched by handle.
        // The map goes from identifier to loaded entity.
        ZEBTQIdentifierMap byId;
        for (const auto& kind :
             {loaded.allOf<ZEBTQJoint>(), loaded.allOf<ZEBTQBody>(), loaded.allOf<ZEBTQConstraint>()})
            for (const auto& entity : kind) {
                std::u16string id;
                entity->GetIdentifier(id);
                byId[id] = entity;
            }
        const auto of = [&](const QELSharedHandle<ZEBTQEntity>& original) {
            std::u16string id;
            original->GetIdentifier(id);
            // An identifier that was not loaded yields a null handle, because operator[] inserts
            // an empty entry. For a joint, the ASSERT_TRUE in the loop below catches this.
            return byId[id];
        };
        // joints was filled by a loop over JointKinds, so the same index gives a joint and its
        // kind.
        for (std::size_t i = 0; i < joints.size(); ++i) {
            SCOPED_TRACE(JointKinds[i].className);
            const QELSharedHandle<ZEBTQJoint> fresh(of(joints[i].joint));
            ASSERT_TRUE(fresh);
            EXPECT_STREQ(fresh->getClassName(), JointKinds[i].className);
            expectLinksCameBack(fresh, joints[i], of);
        }
        MemoryWriter again;
        ASSERT_EQ(loaded.world->Serialize(&again), S_OK);
        // Writing the loaded world again must give the same tree, which covers order and
        // identifiers beyond the links checked one by one above.
        EXPECT_EQ(firstDifference(dump(root), dump(again)), "");
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

TEST(JointSerialization, AJointWithoutLinksWritesNeitherList) {
    ReportCapture reports;
    auto joint = ZEBTQRigid::create(u"Lone");
    MemoryWriter root;
    ASSERT_EQ(joint->Serialize(&root), S_OK);
    MemoryWriter* element = root.findChild(u"Rigid");
    ASSERT_TRUE(element);
    EXPECT_EQ(element->countChildren(u"Bodies"), 0u);
    EXPECT_EQ(element->countChildren(u"Constraints"), 0u);
    const std::unique_ptr<MemoryReader> reader = copyTree(root);
    // The fresh joint starts with an empty name, so Lone can only come from the element. The map
    // may be empty because there are no references to resolve.
    auto fresh = ZEBTQRigid::create(u"");
    EXPECT_EQ(fresh->Deserialize(reader.get(), {}), S_OK);
    EXPECT_EQ(fresh->getEntityName(0), u"Lone");
    EXPECT_EQ(reports.count(), 0);
}

TEST(JointSerialization, ANullNodeOrAMissingElementFails) {
    ReportCapture reports;
    auto joint = ZEBTQRevolute::create(u"J");
    EXPECT_EQ(joint->Serialize(nullptr), E_FAIL);
    EXPECT_EQ(joint->Deserialize(nullptr, {}), E_FAIL);
    MemoryReader node;
    node.addChild(u"Prismatic");
    EXPECT_EQ(joint->Deserialize(&node, {}), E_FAIL) << "no \"Revolute\" child";
    // One report for each of the three failures: writing to null, reading from null, and reading a
    // node that has just another kind's element.
    EXPECT_EQ(reports.count(), 3);
    // The joint's part on its own: a null node is reported too.
    const ZEBTQJoint& base = *joint;
    reports.reset();
    // The qualified name switches off virtual dispatch, so this reaches the base's own null check
    // instead of the one in the concrete kind.
    EXPECT_EQ(base.ZEBTQJoint::Serialize(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
}

// A joint kind's element as a file gives it, with the entity part's attributes.
MemoryReader* jointElement(MemoryReader& parent, const char16_t* name) {
    // The new element is returned so that callers can hang lists and references below it; parent
    // keeps the child.
    MemoryReader* element = parent.addChild(name);
    element->addAttribute(u"id", u"j");
    element->addAttribute(u"name", u"J");
    element->addAttribute(u"isActive", u"yes");
    return element;
}

// The bodies' orientations by version, and what reading makes of a "Body" as a file gives it.
TEST(JointSerialization, BodyOrientationsByVersion) {
    struct Case {
        const char16_t* version;
        const char16_t* orientation; // the attribute of the one "Body", null: none
        bool linked;
        ZEBTQBodyOrientation::Enum expected;
        int reports;
    };
    const Case cases[] = {
        {u"V3.0", nullptr, true, ZEBTQBodyOrientation::Out, 0},
        {u"V3.0", u"In", true, ZEBTQBodyOrientation::Out, 0}, // below V3.1 every body is Out
        {u"V3.1", u"In", true, ZEBTQBodyOrientation::In, 0},
        {u"V3.1", u"Out", true, ZEBTQBodyOrientation::Out, 0},
        {u"V4.1", u"in", true, ZEBTQBodyOrientation::Out, 0}, // the name counts its case
        {u"V4.1", u"Sideways", true, ZEBTQBodyOrientation::Out, 0},
        // A missing attribute: the reader's report and the joint's.
        {u"V3.1", nullptr, false, ZEBTQBodyOrientation::Out, 2},
        {u"V4.1", nullptr, false, ZEBTQBodyOrientation::Out, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ZEBToUTF8(c.version) + " " + (c.orientation ? ZEBToUTF8(c.orientation) : "none"));
        auto body = ZEBTQBody::create(u"B");
        auto joint = ZEBTQRevolute::create(u"");
        MemoryReader root;
        // The version is set on the node that the joint reads from, and it decides whether the
        // orientation attribute is looked at.
        root.SetVersion(c.version);
        MemoryReader* reference = jointElement(root, u"Revolute")->addChild(u"Bodies")->addChild(u"Body");
        reference->addAttribute(u"id", u"b");
        reference->addAttribute(u"name", u"B");
        if (c.orientation)
            reference->addAttribute(u"bodyOrientation", c.orientation);
        ReportCapture reports;
        // S_OK is expected in the rows without a usable orientation too: the body is dropped and
        // reported, but the reading as a whole goes on.
        EXPECT_EQ(joint->Deserialize(&root, {{u"b", body}}), S_OK);
        EXPECT_EQ(reports.count(), c.reports);
        ASSERT_EQ(joint->GetLinkedBodyCount(), c.linked ? 1 : 0);
        if (c.linked) {
            // Starting from In means that the rows expecting Out pass only if the call writes the
            // value.
            auto orientation = ZEBTQBodyOrientation::In;
            EXPECT_EQ(joint->GetLinkedBodyOrientation(0, orientation), S_OK);
            EXPECT_EQ(orientation, c.expected);
        }
        DestroyOnExit destroy{joint, body};
    }
}

// Written at a version below V3.1, the orientation is left out, and the body reads back as Out; from
// V3.1 on it is written and comes back.
TEST(JointSerialization, TheOrientationIsWrittenFromV31) {
    struct Case {
        const char16_t* version;
        bool written;
    };
    for (const Case c :
         {Case{u"V1.0", false}, Case{u"V3.0", false}, Case{u"V3.1", true}, Case{u"V4.1", true}}) {
        SCOPED_TRACE(ZEBToUTF8(c.version));
        // The first body is linked as In. Out is what reading falls back to below V3.1, so an Out
        // body would look the same whether or not its orientation had been written.
        const LinkedJoint original = makeLinkedJoint("ZEBTQUniversal");
        DestroyOnExit destroy(original.all());
        const RoundTripResult result = roundTrip(original.all(), c.version);
        EXPECT_EQ(result.reports, 0);
        MemoryWriter* bodies =
            result.written->findChild(u"All")->findChild(u"Universal")->findChild(u"Bodies");
        ASSERT_TRUE(bodies);
        // findAttribute gives a place, and a negative result means that the element has no such
        // attribute.
        EXPECT_EQ(bodies->findChild(u"Body")->findAttribute(u"bodyOrientation") >= 0, c.written);
        const QELSharedHandle<ZEBTQJoint> fresh(result.of(original.joint));
        auto orientation = ZEBTQBodyOrientation::Out;
        ASSERT_EQ(fresh->GetLinkedBodyOrientation(0, orientation), S_OK);
        EXPECT_EQ(orientation, c.written ? ZEBTQBodyOrientation::In : ZEBTQBodyOrientation::Out);
        // This holds below V3.1 as well, although the first body has changed from In to Out,
        // because the orientation is not written at those versions.
        EXPECT_EQ(firstDifference(dump(*result.written), dump(*result.rewrite())), "");
    }
}

// References that the map does not know are passed over silently; a missing "id" is reported; the
// following references are still read; a reference to an entity of another kind ends the reading.
TEST(JointSerialization, UnknownAndBrokenReferences) {
    auto known = ZEBTQBody::create(u"Known");
    auto constraint = ZEBTQTestConstraint::create(u"C");
    auto joint = ZEBTQRevolute::create(u"");
    DestroyOnExit destroy{known, constraint, joint};
    MemoryReader root;
    MemoryReader* element = jointElement(root, u"Revolute");
    MemoryReader* bodies = element->addChild(u"Bodies");
    // The unusable references come before the good one in both lists, so the good one is found
    // only if reading goes on past them.
    MemoryReader* stranger = bodies->addChild(u"Body");
    stranger->addAttribute(u"id", u"nowhere");
    stranger->addAttribute(u"bodyOrientation", u"In");
    bodies->addChild(u"Body")->addAttribute(u"bodyOrientation", u"In"); // no "id"
    MemoryReader* body = bodies->addChild(u"Body");
    body->addAttribute(u"id", u"k");
    body->addAttribute(u"bodyOrientation", u"In");
    MemoryReader* constraints = element->addChild(u"Constraints");
    constraints->addChild(u"Constraint"); // no "id"
    constraints->addChild(u"Constraint")->addAttribute(u"id", u"c");
    ReportCapture reports;
    EXPECT_EQ(joint->Deserialize(&root, {{u"k", known}, {u"c", constraint}}), S_OK);
    // The two references without an id give two reports each, 2 + 2 = 4. The unknown id nowhere
    // adds none.
    EXPECT_EQ(reports.count(), 4) << "each missing \"id\": the reader's report and the joint's";
    EXPECT_EQ(joint->GetLinkedBodyCount(), 1);
    EXPECT_EQ(joint->GetConstraintCount(), 1);

    // A body reference naming a constraint.
    auto wrong = ZEBTQRevolute::create(u"");
    DestroyOnExit destroyWrong{wrong};
    MemoryReader other;
    MemoryReader* reference = jointElement(other, u"Revolute")->addChild(u"Bodies")->addChild(u"Body");
    reference->addAttribute(u"id", u"c");
    reference->addAttribute(u"bodyOrientation", u"In");
    // The id is found in the map, but the entity there is a constraint and cannot become a body
    // handle. The exception leaves Deserialize instead of being turned into a status.
    EXPECT_THROW(wrong->Deserialize(&other, {{u"c", constraint}}), QELEInvalidCast);
}

// Five revolute joints reading a node with two "Revolute" children, in turn: the reader's cursor
// hands out the first, the second, the first (dropping the cursor), the first again, the second.
TEST(JointSerialization, TheCursorHandsOutTheChildrenInTurn) {
    auto a = ZEBTQBody::create(u"A"), b = ZEBTQBody::create(u"B");
    DestroyOnExit destroyBodies{a, b};
    // The position is kept by this reader, not by the joints, so all five rounds must use the same
    // root and their order matters.
    MemoryReader root;
    for (const char16_t* id : {u"a", u"b"}) {
        MemoryReader* body = jointElement(root, u"Revolute")->addChild(u"Bodies")->addChild(u"Body");
        body->addAttribute(u"id", id);
        body->addAttribute(u"bodyOrientation", u"Out");
    }
    const ZEBTQIdentifierMap map{{u"a", a}, {u"b", b}};
    // The third read finds no further child and starts over without keeping a position. The fourth
    // therefore gets a once more, and the fifth moves on to b.
    const QELSharedHandle<ZEBTQBody> expected[] = {a, b, a, a, b};
    for (int i = 0; i < 5; ++i) {
        auto joint = ZEBTQRevolute::create(u"");
        EXPECT_EQ(joint->Deserialize(&root, map), S_OK) << i;
        QELSharedHandle<ZEBTQBody> got;
        EXPECT_EQ(joint->GetLinkedBody(0, got), S_OK) << i;
        EXPECT_EQ(got, expected[i]) << i;
        QELSharedHandle<ZEBTQJoint> done = joint;
        ZEBTQJoint::destroy(done);
    }
}

// Loaders ------------------------------------------------------------------------------------------

ZEBMathAxis axisAt(double x, double y, double z) {
    // The three directions are fixed and just the origin varies, so frames differ by their point
    // alone. The directions form a right-handed set: (0,1,0) x (-1,0,0) = (0,0,1).
    return ZEBMathAxis(ZEBMathPoint(x, y, z), ZEBMathVector(0, 1, 0), ZEBMathVector(-1, 0, 0),
                       ZEBMathVector(0, 0, 1));
}

TEST(JointLoader, WithoutALoaderTheQueriesAnswerNothing) {
    ReportCapture reports;
    // A loader that serves entities but not joints must be treated by the joint queries as if
    // there were no loader.
    for (bool entityLoaderOnly : {false, true}) {
        SCOPED_TRACE(entityLoaderOnly ? "an entity loader only" : "no loader");
        auto joint = ZEBTQRevolute::create(u"J");
        if (entityLoaderOnly)
            joint->SetLoader(new RecordingEntityLoader);
        EXPECT_EQ(joint->GetFrameCount(), 0);
        ZEBMathAxis frame = axisAt(1, 2, 3);
        // GetFrame answers E_FAIL while GetFrames below answers S_FALSE. Neither touches its
        // argument: the frame keeps its origin and the vector its one entry.
        EXPECT_EQ(joint->GetFrame(0, frame, 0), E_FAIL);
        EXPECT_EQ(frame, axisAt(1, 2, 3));
        std::vector<ZEBMathAxis> frames{axisAt(4, 5, 6)};
        EXPECT_EQ(joint->GetFrames(frames, 1, 0), S_FALSE);
        EXPECT_EQ(frames, std::vector<ZEBMathAxis>{axisAt(4, 5, 6)});
        // The numbers matter only for being different. If the getter fell back to the stored type,
        // it would give 19 instead of leaving the 7.
        auto stored = static_cast<ZEBTQSolverEquivalentJointType::Enum>(19);
        EXPECT_EQ(joint->SetSolverEquivalentJointType(stored), S_OK);
        auto type = static_cast<ZEBTQSolverEquivalentJointType::Enum>(7);
        EXPECT_EQ(joint->GetSolverEquivalentJointType(type), S_FALSE);
        EXPECT_EQ(type, 7) << "the stored type is not consulted";
        QELSharedHandle<ZEBTQJoint> done = joint;
        ZEBTQJoint::destroy(done);
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(JointLoader, TheLoadersStatusesArePassedOnAndItsFramesGivenAsTheyAre) {
    struct Case {
        HRESULT framesResult;
        HRESULT typeResult;
    };
    // The last two pairs hold different statuses in opposite order, so an answer that passed on
    // the wrong one of the two would be noticed.
    for (const Case c : {Case{S_OK, S_OK}, Case{S_FALSE, E_FAIL}, Case{E_FAIL, S_FALSE}}) {
        SCOPED_TRACE(std::to_string(c.framesResult) + " " + std::to_string(c.typeResult));
        ReportCapture reports;
        auto joint = ZEBTQPrismatic::create(u"J");
        // A body that is moved: applying `local` would change the frames.
        auto body = ZEBTQBody::create(u"B");
        // The body is given a quarter turn about z and a shift of 5 along x. Applied to the first
        // frame, this would take its origin from (1,0,0) to a point with x = 5.
        body->SetPosition(
            ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(5, 0, 0)), 0);
        DestroyOnExit destroy{joint, body};
        linkBody(joint, body, ZEBTQBodyOrientation::Out);
        // The raw pointer is kept because the expected frames and the call log are read through it
        // after the hand-over. The joint stays in place until the test round ends.
        auto* loader = new RecordingJointLoader;
        loader->frames = {axisAt(1, 0, 0), axisAt(0, 2, 0)};
        loader->framesResult = c.framesResult;
        loader->type = static_cast<ZEBTQSolverEquivalentJointType::Enum>(21);
        loader->typeResult = c.typeResult;
        joint->SetLoader(loader);

        std::vector<ZEBMathAxis> frames;
        // The frames are filled in even when the loader's status is S_FALSE or E_FAIL, so a caller
        // can't tell from the status that the vector is untouched.
        EXPECT_EQ(joint->GetFrames(frames, 1, 0), c.framesResult);
        EXPECT_EQ(frames, loader->frames) << "local is not applied";
        EXPECT_EQ(joint->GetFrameCount(), 2) << "whatever the status";
        ZEBMathAxis frame;
        // A single frame does not pass on the loader's status: S_OK comes from the index being
        // within the two frames, even in the round where the loader answers E_FAIL. Index 2 is the
        // first one outside.
        EXPECT_EQ(joint->GetFrame(1, frame, 1), S_OK);
        EXPECT_EQ(frame, axisAt(0, 2, 0));
        EXPECT_EQ(joint->GetFrame(2, frame, 0), E_FAIL);
        // The stored 8 must lose against the loader's 21, and type starts at 0 so that either
        // value would show.
        auto stored = static_cast<ZEBTQSolverEquivalentJointType::Enum>(8);
        joint->SetSolverEquivalentJointType(stored);
        auto type = static_cast<ZEBTQSolverEquivalentJointType::Enum>(0);
        EXPECT_EQ(joint->GetSolverEquivalentJointType(type), c.typeResult);
        EXPECT_EQ(type, 21);
        EXPECT_EQ(reports.count(), 0);
        // Nothing is kept between queries. The four GetFrames calls come from GetFrames,
        // GetFrameCount and the two GetFrame calls, the out-of-range one included. Storing a type
        // does not reach the loader.
        EXPECT_EQ(loader->log()->calls,
                  (std::vector<std::string>{"GetFrames", "GetFrames", "GetFrames", "GetFrames",
                                            "GetSolverEquivalentJointType"}));
    }
}

// Copies -------------------------------------------------------------------------------------------

TEST(JointCopy, ACopyIsOfTheSameKindWithTheEntityDataAndNoLink) {
    const auto before = QELDynamicObject::liveObjectCount();
    for (const JointKindInfo& kind : JointKinds) {
        SCOPED_TRACE(kind.className);
        const LinkedJoint original = makeLinkedJoint(kind.className);
        // The original is made inactive so that the copy's state has to come from it and can't be
        // a starting value.
        original.joint->Deactivate();
        auto copy = ZEBTQJoint::clone(original.joint, QELDynamicObject::DeepCopy);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->isInstanceOf(original.joint->getClassInfo()));
        EXPECT_EQ(copy->getEntityName(0), u"Hinge");
        EXPECT_FALSE(copy->IsActive());
        // The copy starts without partners although the original has two bodies and two
        // constraints at this moment.
        EXPECT_EQ(copy->GetLinkedBodyCount(), 0);
        EXPECT_EQ(copy->GetConstraintCount(), 0);
        DestroyOnExit destroy(original.all());
        // The copy is not part of original.all(), so it has to be destroyed on its own for the
        // final count to match.
        ZEBTQJoint::destroy(copy);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

} // namespace
