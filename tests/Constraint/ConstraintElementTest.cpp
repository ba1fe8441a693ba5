// The plain constraint kinds and the constraint part that every constraint kind writes: links and
// records written, read back through the tree and through a whole world, the content rules, and the
// reading of elements that a writer did not make.
#include "support/Constraints.h"
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ObjectModel/QELExceptions.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace zebtq_test;

namespace {

// Runs three constraint kinds that differ in class and element name through the same checks,
// driven by a table of rows. Linked builds a constraint with its partners and records; a tree or a
// world writes them, fresh entities read them back, and two helpers compare the constraint's side
// and the partners' side separately. Because each side has its own helper, a test can say which
// one must be empty after a partial reading. The later tests skip the round trip: they serialize
// small constraints into a bare tree, or read hand-built elements, and count the reports as well
// as the statuses.
struct PlainKind {
    const char* className;
    const char16_t* element;
    // Takes the entity's name. The declared return type turns each kind's handle into the same
    // base handle, so the tests need no code per kind.
    std::function<QELSharedHandle<ZEBTQConstraint>(const std::u16string&)> create;
};
// Loops cover each row, but the test that reads an element twice takes row 0 directly, so changing
// the order changes the kind it runs on.
const PlainKind PlainKinds[] = {
    {"ZEBTQ0DoF", u"ZeroDoF", [](const std::u16string& n) { return ZEBTQ0DoF::create(n); }},
    {"ZEBTQ6DoF", u"SixDoF", [](const std::u16string& n) { return ZEBTQ6DoF::create(n); }},
    {"ZEBTQConcentricity", u"Concentricity",
     [](const std::u16string& n) { return ZEBTQConcentricity::create(n); }},
};

struct RecordValues {
    int types[2];
    unsigned int tags[3];
    double params[3];
    // Captured here but left out of expectSameValues, because reading a record sets the flag
    // whatever it was when the record was written.
    bool initialized;
};
// The getters fill caller-owned arrays through pointers, so the sizes 2, 3 and 3 in RecordValues
// must match what they write. The braces start each value at zero.
RecordValues valuesOf(const ZEBTQConstraintParameter& r) {
    RecordValues v{};
    r.GetTypes(v.types);
    r.GetTags(v.tags);
    r.GetParams(v.params);
    v.initialized = r.IsInitialized();
    return v;
}
// The arrays are copied into vectors because EXPECT_EQ on two plain arrays would compare their
// addresses, not their contents. Doubles must match exactly, with no tolerance.
void expectSameValues(const ZEBTQConstraintParameter& a, const ZEBTQConstraintParameter& b) {
    const RecordValues x = valuesOf(a), y = valuesOf(b);
    EXPECT_EQ(std::vector<int>(x.types, x.types + 2), std::vector<int>(y.types, y.types + 2));
    EXPECT_EQ(std::vector<unsigned>(x.tags, x.tags + 3), std::vector<unsigned>(y.tags, y.tags + 3));
    EXPECT_EQ(std::vector<double>(x.params, x.params + 3), std::vector<double>(y.params, y.params + 3));
}

// A constraint of one plain kind with a joint, two geometries, a variable, a displacement sensor and
// three records (one initialised), each two-sided link set on both sides.
struct Linked {
    QELSharedHandle<ZEBTQConstraint> constraint;
    QELSharedHandle<ZEBTQJoint> joint = ZEBTQRevolute::create(u"Hinge");
    QELSharedHandle<ZEBTQGeometry> first = ZEBTQTestGeometry::create(u"Axis");
    QELSharedHandle<ZEBTQGeometry> second = ZEBTQTestGeometry::create(u"Bore");
    QELSharedHandle<ZEBTQVariable> variable = ZEBTQVariable::create(u"Angle");
    QELSharedHandle<ZEBTQSensor> sensor = ZEBTQDisplacementSensor::create(u"Travel");
    // Declared last, so it is built after the handles and destroyed before them, while they still
    // refer to their entities.
    DestroyOnExit cleanup{};

    explicit Linked(const PlainKind& kind) : constraint(kind.create(u"Weld")) {
        // Uses the same list that the tests serialize, so an entity added to all() is registered
        // for cleanup too.
        for (const QELSharedHandle<ZEBTQEntity>& e : all())
            cleanup.add(e);
        // The order of the geometries counts: expectConstraintSide later compares the linked list
        // with first, then second.
        linkConstraint(constraint, joint, {first, second}, {variable}, {sensor});
        addSampleRecords(*constraint);
    }
    std::vector<QELSharedHandle<ZEBTQEntity>> all() const {
        return {constraint, joint, first, second, variable, sensor};
    }
};

// Builds a typed handle from an entity handle. The callers do not check the result themselves;
// expectConstraintSide asserts that none of the handles is empty.
template <class T> QELSharedHandle<T> as(const QELSharedHandle<ZEBTQEntity>& e) {
    return QELSharedHandle<T>(e);
}

// The links and records of a constraint read back from its element (`fresh*` the partners read back),
// or none of them when its element was not read.
void expectConstraintSide(const Linked& original, const QELSharedHandle<ZEBTQConstraint>& c,
                          const QELSharedHandle<ZEBTQJoint>& joint,
                          const QELSharedHandle<ZEBTQGeometry>& first,
                          const QELSharedHandle<ZEBTQGeometry>& second,
                          const QELSharedHandle<ZEBTQVariable>& variable,
                          const QELSharedHandle<ZEBTQSensor>& sensor, bool read = true) {
    // A failed ASSERT leaves this helper only; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(c && joint && first && second && variable && sensor);
    // Checked before the branch, since a fresh constraint has its class even when its element was
    // never read.
    EXPECT_STREQ(c->getClassName(), original.constraint->getClassName());
    using C = ZEBTQConstraint;
    QELSharedHandle<ZEBTQJoint> j;
    if (!read) {
        // A constraint with no joint answers E_FAIL here, not S_OK with an empty handle.
        EXPECT_EQ(c->GetJoint(j), E_FAIL);
        // The counts are not negative, so one sum of 0 shows that each of the four lists is empty.
        EXPECT_EQ(c->GetLinkedGeometryCount() + c->GetLinkedVariableCount() + c->GetLinkedSensorCount() +
                      c->GetConstraintParameterCount(),
                  0);
        return;
    }
    EXPECT_EQ(c->getEntityName(0), u"Weld");
    EXPECT_EQ(c->GetJoint(j), S_OK);
    // The link must lead to the joint that was read back. A link resolved to the original joint
    // would fail here.
    EXPECT_EQ(j, joint);
    EXPECT_EQ(entries<ZEBTQGeometry>(*c, &C::GetLinkedGeometryCount, &C::GetLinkedGeometry),
              (std::vector{first, second}));
    EXPECT_EQ(entries<ZEBTQVariable>(*c, &C::GetLinkedVariableCount, &C::GetLinkedVariable),
              (std::vector{variable}));
    EXPECT_EQ(entries<ZEBTQSensor>(*c, &C::GetLinkedSensorCount, &C::GetLinkedSensor), (std::vector{sensor}));
    // An ASSERT rather than an EXPECT, because the loop below fetches records 0 to 2 by index.
    ASSERT_EQ(c->GetConstraintParameterCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // This read is a record pointer and hides the bool parameter of the same name inside the
        // loop. Both pointers start null, so a getter that sets nothing is caught for the record
        // read back.
        ZEBTQConstraintParameter *read = nullptr, *written = nullptr;
        c->GetConstraintParameter(i, read);
        original.constraint->GetConstraintParameter(i, written);
        ASSERT_TRUE(read);
        // Holds for the three records although just one was initialised when written: reading a
        // record sets its flag.
        EXPECT_TRUE(read->IsInitialized()) << i;
        // Records are paired by index, so this also shows that they come back in the order in
        // which they were added.
        expectSameValues(*read, *written);
    }
}

// The partners' sides, each from its own element: the joint, the geometries and the variable list
// the constraint (or nothing, when their elements were not read).
void expectPartnerSides(const QELSharedHandle<ZEBTQConstraint>& c, const QELSharedHandle<ZEBTQJoint>& joint,
                        const QELSharedHandle<ZEBTQGeometry>& first,
                        const QELSharedHandle<ZEBTQGeometry>& second,
                        const QELSharedHandle<ZEBTQVariable>& variable, bool read = true) {
    using C = ZEBTQConstraint;
    // Each partner is linked to one constraint, so the expected list has either that single entry
    // or none. A duplicate back link would make it two and fail.
    const std::vector<QELSharedHandle<C>> self = read ? std::vector{c} : std::vector<QELSharedHandle<C>>{};
    EXPECT_EQ(entries<C>(*joint, &ZEBTQJoint::GetConstraintCount, &ZEBTQJoint::GetConstraint), self);
    // Both geometries must list the constraint, each exactly once, even though they share one list
    // on the constraint's side.
    for (const auto& geometry : {first, second})
        EXPECT_EQ(entries<C>(*geometry, &ZEBTQGeometry::GetLinkedConstraintCount,
                             &ZEBTQGeometry::GetLinkedConstraint),
                  self);
    EXPECT_EQ(
        entries<C>(*variable, &ZEBTQVariable::GetLinkedConstraintCount, &ZEBTQVariable::GetLinkedConstraint),
        self);
}

// Every fresh entity reads the tree, or only the constraint, or all but the constraint: each side of
// each link comes back from its own element and from no other.
TEST(PlainConstraints, RoundTripThroughTheTree) {
    for (const PlainKind& kind : PlainKinds) {
        // Three kinds by three reading modes give nine runs, each with its own newly built set of
        // entities.
        for (const Reading reading : {Reading::All, Reading::Only, Reading::AllBut}) {
            SCOPED_TRACE(std::string(kind.className) + ", " + readingName(reading));
            Linked original(kind);
            const RoundTripResult result =
                roundTrip(original.all(), u"V4.1", zebtq_test::reading(reading, original.constraint));
            EXPECT_EQ(result.reports, 0);
            // Rules out E_FAIL and accepts any other status, so the check holds for the partial
            // readings too.
            for (HRESULT status : result.results)
                EXPECT_NE(status, E_FAIL);
            // Maps an original entity to the fresh one that stands for it, which is what the links
            // read back must point to.
            const auto fresh = [&](const QELSharedHandle<ZEBTQEntity>& e) { return result.of(e); };
            const auto c = as<ZEBTQConstraint>(fresh(original.constraint));
            const auto joint = as<ZEBTQJoint>(fresh(original.joint));
            const auto first = as<ZEBTQGeometry>(fresh(original.first));
            const auto second = as<ZEBTQGeometry>(fresh(original.second));
            const auto variable = as<ZEBTQVariable>(fresh(original.variable));
            // With AllBut the constraint's element is left unread, so its own lists must be empty
            // while the partners still list it. With Only it is the other way round, which is why
            // the two calls test different modes.
            expectConstraintSide(original, c, joint, first, second, variable,
                                 as<ZEBTQSensor>(fresh(original.sensor)), reading != Reading::AllBut);
            expectPartnerSides(c, joint, first, second, variable, reading != Reading::Only);
            // The layout and rewrite checks need a full reading: after a partial one the fresh
            // entities lack one side of the links, so writing them again would give another tree.
            if (reading != Reading::All)
                continue;
            const MemoryWriter* element = result.written->findChild(u"All")->findChild(kind.element);
            ASSERT_TRUE(element);
            std::vector<std::u16string> children;
            for (std::size_t i = 0; i < element->childCount(); ++i)
                children.push_back(element->child(i)->name());
            // Compares names and order together, so moving a group within the element fails here
            // even if reading still works.
            EXPECT_EQ(children, (std::vector<std::u16string>{u"Geometries", u"Joint", u"Variables",
                                                             u"Sensors", u"ConstraintParameters"}));
            // One initialised record is enough for the group to be written, and then the two
            // uninitialised ones are written with it.
            EXPECT_EQ(element->findChild(u"ConstraintParameters")->countChildren(u"ConstraintParameter"), 3u);
            // Writing the fresh entities must give the same tree as the first writing; an empty
            // string means no difference was found.
            EXPECT_EQ(firstDifference(dump(*result.written), dump(*result.rewrite())), "");
        }
    }
}

// The entity of a loaded world's registry of T that bears that name.
template <class T> QELSharedHandle<T> named(const ZEBTQWorld& world, const std::u16string& name) {
    // Searches one registry in index order and returns the first match, so names must be unique
    // within a registry for the answer to be certain.
    for (int i = 0; i < world.Count<T>(); ++i) {
        QELSharedHandle<T> entity;
        world.Get<T>(i, entity);
        if (entity && entity->getEntityName(0) == name)
            return entity;
    }
    // An empty handle means no match; the test passes it on to expectConstraintSide, whose first
    // assertion then fails.
    return {};
}

TEST(PlainConstraints, RoundTripThroughAWorld) {
    for (const PlainKind& kind : PlainKinds) {
        SCOPED_TRACE(kind.className);
        // Declared outside the inner block because the tree must outlive the world that writes it.
        MemoryWriter root;
        Linked original(kind);
        {
            Model model;
            // The explicit base type picks the registry. Count and named later look in the
            // registry of ZEBTQConstraint, not in one of the concrete kind.
            model.world->Add<ZEBTQConstraint>(original.constraint);
            model.world->Add<ZEBTQJoint>(original.joint);
            model.world->Add<ZEBTQGeometry>(original.first);
            model.world->Add<ZEBTQGeometry>(original.second);
            model.world->Add<ZEBTQVariable>(original.variable);
            model.world->Add<ZEBTQSensor>(original.sensor);
            ASSERT_EQ(model.world->Serialize(&root), S_OK);
        }
        // The world is written into a writer tree but read from a reader tree, so the content is
        // copied across first.
        const auto reader = copyTree(root);
        Model loaded;
        ReportCapture reports;
        ASSERT_EQ(loaded.world->Deserialize(reader.get()), S_OK);
        EXPECT_EQ(reports.count(), 0);
        const ZEBTQWorld& world = *loaded.world;
        const auto c = named<ZEBTQConstraint>(world, u"Weld");
        const auto joint = named<ZEBTQJoint>(world, u"Hinge");
        const auto first = named<ZEBTQGeometry>(world, u"Axis");
        const auto second = named<ZEBTQGeometry>(world, u"Bore");
        const auto variable = named<ZEBTQVariable>(world, u"Angle");
        const auto sensor = named<ZEBTQSensor>(world, u"Travel");
        loaded.entities.insert(loaded.entities.end(), {c, joint, first, second, variable, sensor});
        expectConstraintSide(original, c, joint, first, second, variable, sensor);
        expectPartnerSides(c, joint, first, second, variable);
        // The constraint is also referred to from the elements of its partners; those references
        // must not add further constraints to the world.
        EXPECT_EQ(world.Count<ZEBTQConstraint>(), 1);
    }
}

TEST(PlainConstraints, AnElementReadTwiceAppendsItsRecordsTwiceAndNoLink) {
    Linked original(PlainKinds[0]);
    RoundTripResult result = roundTrip(original.all());
    // This constraint has already read its element once inside roundTrip, so it starts with three
    // records and its links in place.
    const auto fresh = as<ZEBTQConstraint>(result.of(original.constraint));
    ZEBTQDeserializer* all = nullptr;
    result.read->GetElement(u"All", all);
    ReportCapture reports;
    // Reading again with the same map resolves the references to the same partners, so the links
    // are found to exist already.
    EXPECT_EQ(fresh->Deserialize(all, result.map), S_OK);
    EXPECT_EQ(reports.count(), 1) << "an identifier is set once";
    // Records have no identity to match on, so the second reading adds its 3 to the 3 already
    // there. The link counts below stay at 2, 1 and 1.
    EXPECT_EQ(fresh->GetConstraintParameterCount(), 6);
    EXPECT_EQ(fresh->GetLinkedGeometryCount(), 2);
    EXPECT_EQ(fresh->GetLinkedVariableCount(), 1);
    EXPECT_EQ(fresh->GetLinkedSensorCount(), 1);
    ZEBTQConstraintParameter *third = nullptr, *sixth = nullptr;
    // Index 2 is the last record of the first reading and index 5, which is 3 + 2, is its
    // counterpart from the second. They must be two objects with equal values.
    fresh->GetConstraintParameter(2, third);
    fresh->GetConstraintParameter(5, sixth);
    EXPECT_NE(third, sixth);
    expectSameValues(*third, *sixth);
}

// What the constraint part holds: each group only when there is something in it, the records only
// when one of them is initialised, and then every entry (a null entry or a record that fails is
// reported and passed over).
struct FailingRecord : ZEBTQConstraintParameter {
    // Fails without writing anything, so the group ends up with no child for this record.
    HRESULT Serialize(ZEBTQSerializer*) const override { return E_FAIL; }
};

TEST(PlainConstraints, WritesEachGroupOnlyWhenThereIsSomethingInIt) {
    struct Case {
        const char* name;
        std::function<void(ZEBTQConstraint&)> build;
        std::vector<std::u16string> children;
        // Compared only when the ConstraintParameters group exists; for the other cases the list
        // of children already shows that it is absent.
        std::size_t records;
        int reports;
    };
    const Case cases[] = {
        {"nothing", [](ZEBTQConstraint&) {}, {}, 0, 0},
        {"uninitialised records",
         [](ZEBTQConstraint& c) {
             auto r = makeRecord(1, 1, 1, 1, 1, 1.0, false);
             const double params[3] = {1, 2, 3};
             // Real values do not count as content: setting them leaves the flag false, so neither
             // record brings the group into being.
             r->SetParams(params);
             // release() gives up the pointer's ownership, leaving the record to the constraint.
             c.AddConstraintParameter(r.release());
             c.AddConstraintParameter(makeRecord(2, 2, 2, 2, 2, 2.0, false).release());
         },
         {},
         0,
         0},
        {"a null entry among them",
         [](ZEBTQConstraint& c) {
             // A null entry is accepted when added and dealt with when writing: one report, and
             // the record after it is still written.
             c.AddConstraintParameter(nullptr);
             c.AddConstraintParameter(makeRecord(1, 1, 1, 1, 1, 1.0, true).release());
         },
         {u"ConstraintParameters"},
         1,
         1},
        {"a record that fails",
         [](ZEBTQConstraint& c) {
             auto failing = std::make_unique<FailingRecord>();
             // The flag on the failing record is what opens the group. The uninitialised record
             // after it is therefore written, giving 1 child and 1 report.
             failing->SetInitialized(true);
             c.AddConstraintParameter(failing.release());
             c.AddConstraintParameter(makeRecord(1, 1, 1, 1, 1, 1.0, false).release());
         },
         {u"ConstraintParameters"},
         1,
         1},
        {"a sensor only",
         [](ZEBTQConstraint& c) { c.LinkToSensor(ZEBTQDisplacementSensor::create(u"S")); },
         {u"Sensors"},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QELSharedHandle<ZEBTQConstraint> constraint = ZEBTQ6DoF::create(u"C");
        c.build(*constraint);
        MemoryWriter root;
        // Starts after build has run, so the expected count covers reports from writing alone.
        ReportCapture reports;
        // A null entry or a failing record costs a report but not the result: the constraint still
        // answers S_OK.
        EXPECT_EQ(constraint->Serialize(&root), S_OK);
        EXPECT_EQ(reports.count(), c.reports);
        const MemoryWriter* element = root.findChild(u"SixDoF");
        ASSERT_TRUE(element);
        std::vector<std::u16string> children;
        for (std::size_t i = 0; i < element->childCount(); ++i)
            children.push_back(element->child(i)->name());
        EXPECT_EQ(children, c.children);
        if (const MemoryWriter* records = element->findChild(u"ConstraintParameters")) {
            EXPECT_EQ(records->childCount(), c.records);
        }
        ZEBTQConstraint::destroy(constraint);
    }
}

// Elements made by hand: one "ZeroDoF" with its entity part and one reference of the given role.
struct HandMade {
    MemoryReader root;
    // Points into the tree held by root, so it is usable only as long as root lives. It has no id
    // at first; the tests add one when the case needs it.
    MemoryReader* reference = nullptr;
    HandMade(const char16_t* list, const char16_t* role) {
        MemoryReader* element = root.addChild(u"ZeroDoF");
        element->addAttribute(u"id", u"c");
        element->addAttribute(u"name", u"C");
        element->addAttribute(u"isActive", u"yes");
        // A null list puts the reference directly under the element, as for Joint; the other roles
        // sit inside a list such as Geometries.
        reference = list ? element->addChild(list)->addChild(role) : element->addChild(role);
    }
};

TEST(PlainConstraints, AReferenceToAnEntityOfAnotherKindThrows) {
    struct Case {
        const char16_t* list;
        const char16_t* role;
    };
    for (const Case& c : {Case{u"Geometries", u"Geometry"}, Case{nullptr, u"Joint"},
                          Case{u"Variables", u"Variable"}, Case{u"Sensors", u"Sensor"}}) {
        HandMade made(c.list, c.role);
        made.reference->addAttribute(u"id", u"x");
        auto constraint = ZEBTQ0DoF::create(u"");
        // A body is none of the four kinds.
        const ZEBTQIdentifierMap map{{u"x", ZEBTQBody::create(u"B")}};
        // The error leaves Deserialize as an exception; it is not turned into E_FAIL, so a caller
        // that checks statuses alone would miss it.
        EXPECT_THROW(constraint->Deserialize(&made.root, map), QELEInvalidCast) << ZEBToUTF8(c.role);
    }
}

TEST(PlainConstraints, AReferenceThatNamesNothingLinksNothing) {
    struct Case {
        const char* name;
        bool withId;
        int reports;
    };
    // An id absent from the map is passed over silently. A reference with no id at all gives two
    // reports, and in both cases the reading succeeds.
    for (const Case& c :
         {Case{"unknown id", true, 0}, Case{"no id (reported by the reader and the reference)", false, 2}}) {
        SCOPED_TRACE(c.name);
        HandMade made(u"Geometries", u"Geometry");
        if (c.withId)
            made.reference->addAttribute(u"id", u"elsewhere");
        auto constraint = ZEBTQ0DoF::create(u"");
        ReportCapture reports;
        EXPECT_EQ(constraint->Deserialize(&made.root, {}), S_OK);
        EXPECT_EQ(reports.count(), c.reports);
        EXPECT_EQ(constraint->GetLinkedGeometryCount(), 0);
    }
}

TEST(PlainConstraints, NullNodesAndMissingElementsFail) {
    auto constraint = ZEBTQConcentricity::create(u"C");
    ReportCapture reports;
    EXPECT_EQ(constraint->Serialize(nullptr), E_FAIL);
    EXPECT_EQ(constraint->Deserialize(nullptr, {}), E_FAIL);
    // The qualified name bypasses virtual dispatch and runs the constraint part by itself, which
    // must refuse a null node just as the concrete kind does.
    EXPECT_EQ(constraint->ZEBTQConstraint::Serialize(nullptr), E_FAIL);
    EXPECT_EQ(constraint->ZEBTQConstraint::Deserialize(nullptr, {}), E_FAIL);
    // Four failing calls give four reports, so a concrete kind does not add a second one to that
    // of its base.
    EXPECT_EQ(reports.count(), 4);
    MemoryReader root;
    root.addChild(u"ZeroDoF");
    // Clears the four reports above so that the next check counts from zero.
    reports.reset();
    EXPECT_EQ(constraint->Deserialize(&root, {}), E_FAIL) << "another kind's element";
    EXPECT_EQ(reports.count(), 1);
}

TEST(PlainConstraints, AreCreatedByNameWithTheirElementNames) {
    for (const PlainKind& kind : PlainKinds) {
        SCOPED_TRACE(kind.className);
        QELSharedHandle<ZEBTQEntity> entity;
        ASSERT_EQ(ZEBTQFactory::Create(kind.className, entity), S_OK);
        EXPECT_STREQ(entity->getClassName(), kind.className);
        EXPECT_EQ(entity->getEntityName(0), u"");
        // Compares addresses, so it relies on ClassInfo() returning the same object at each call.
        EXPECT_EQ(entity->getClassInfo().getParent(), &ZEBTQConstraint::ClassInfo());
        EXPECT_EQ(ZEBTQSerializationServices::to_type(kind.element), kind.className);
        MemoryWriter root;
        // An entity with an empty name and no links still writes its element.
        EXPECT_EQ(entity->Serialize(&root), S_OK);
        EXPECT_TRUE(root.findChild(kind.element));
        ZEBTQEntity::destroy(entity);
    }
    ReportCapture reports;
    QELSharedHandle<ZEBTQEntity> none;
    // The common base is not itself a kind that the factory can make: the name is refused with one
    // report and the handle stays empty.
    EXPECT_EQ(ZEBTQFactory::Create("ZEBTQConstraint", none), E_FAIL);
    EXPECT_FALSE(none);
    EXPECT_EQ(reports.count(), 1);
}

} // namespace
