// A constraint parameter record: its values, completeness, initialised flag and element.
#include "support/Constraints.h"
#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQConstraintParameter.h"

#include <gtest/gtest.h>

#include <array>

using namespace zebtq_test;

namespace {

// Exercises a single record without any constraint around it. The tests set or read values, take a
// snapshot with valuesOf and compare it whole, while the initialised flag is checked separately
// because the snapshot leaves it out. They cover completeness, copying, the written element,
// partly filled elements and null nodes, and count reports wherever reading may pass over
// something.
struct Values {
    std::array<int, 2> types;
    std::array<unsigned int, 3> tags;
    std::array<double, 3> params;
    // Compares member by member, the doubles exactly. That works because the values used, such as
    // 0.25 and 1.5, have an exact binary form.
    bool operator==(const Values&) const = default;
};
Values valuesOf(const ZEBTQConstraintParameter& record) {
    Values v{};
    record.GetTypes(v.types.data());
    record.GetTags(v.tags.data());
    record.GetParams(v.params.data());
    return v;
}

TEST(ConstraintParameter, IsCompleteLooksAtTheFirstTypeAndTheFirstTagOnly) {
    struct Case {
        int type1, type2;
        unsigned int tag1, tag2, tag3;
        bool complete;
    };
    // A second type of 7 does not make up for a first type of 0, nor do tags 5 and 5 for a first
    // tag of 0. The test is for non-zero rather than positive, so -1 counts as a type.
    for (const Case& c : {Case{0, 7, 3, 0, 0, false}, Case{1, 0, 1, 0, 0, true}, Case{1, 0, 0, 5, 5, false},
                          Case{-1, 0, 4294967295u, 0, 0, true}, Case{0, 0, 0, 0, 0, false}}) {
        // The record is made with its flag false, so completeness does not depend on it.
        const auto record = makeRecord(c.type1, c.type2, c.tag1, c.tag2, c.tag3, 0.0, false);
        EXPECT_EQ(record->IsComplete(), c.complete) << c.type1 << " " << c.tag1;
    }
}

TEST(ConstraintParameter, SettersLeaveTheFlagAndCopiesKeepIt) {
    ZEBTQConstraintParameter record;
    EXPECT_EQ(valuesOf(record), (Values{{0, 0}, {0, 0, 0}, {0.0, 0.0, 0.0}}));
    EXPECT_FALSE(record.IsInitialized());
    const double params[3] = {1.0, 2.0, 3.0};
    record.SetParams(params);
    // The flag is a separate decision: filling in values does not set it, and a caller must do so
    // explicitly.
    EXPECT_FALSE(record.IsInitialized());
    record.SetInitialized(true);
    const ZEBTQConstraintParameter copy(record);
    EXPECT_TRUE(copy.IsInitialized());
    EXPECT_EQ(valuesOf(copy), valuesOf(record));
    ZEBTQConstraintParameter assigned;
    // The target starts with a false flag and zero values, so assignment has to replace both.
    assigned = record;
    EXPECT_TRUE(assigned.IsInitialized());
    EXPECT_EQ(valuesOf(assigned), valuesOf(record));
}

TEST(ConstraintParameter, WritesItsElementAndReadsItBack) {
    const auto record = makeRecord(-2, 7, 4294967295u, 2, 2147483648u, 0.25, false);
    MemoryWriter root;
    ReportCapture reports;
    // The record writes itself although its flag is false; leaving out uninitialised records is
    // decided by the constraint, not here.
    ASSERT_EQ(record->Serialize(&root), S_OK);
    ASSERT_EQ(root.childCount(), 1u);
    const MemoryWriter* element = root.findChild(u"ConstraintParameter");
    ASSERT_TRUE(element);
    // A tag is written as the signed integer with the same bits; the flag is not written.
    EXPECT_EQ(element->findChild(u"Tags")->findChild(u"Tag1")->valueInt(), -1);
    // 2147483648 has just the top bit set, which as a signed int is the lowest value. It is
    // spelled as a subtraction because 2147483648 does not fit in an int literal.
    EXPECT_EQ(element->findChild(u"Tags")->findChild(u"Tag3")->valueInt(), -2147483647 - 1);
    EXPECT_EQ(element->findChild(u"Types")->findChild(u"Type1")->valueInt(), -2);
    // The record was made from 0.25, and makeRecord derives a Cz of 0.5 from it, so this line
    // depends on that helper.
    EXPECT_EQ(element->findChild(u"Params")->findChild(u"Cz")->valueDouble(), 0.5);
    EXPECT_EQ(element->childCount(), 3u);

    const auto reader = copyTree(root);
    ZEBTQDeserializer* read = nullptr;
    reader->GetElement(u"ConstraintParameter", read);
    ZEBTQConstraintParameter back;
    // A record is given its own element, whereas a constraint is given the parent and finds its
    // element there.
    EXPECT_EQ(back.Deserialize(read, {}), S_OK);
    EXPECT_EQ(valuesOf(back), valuesOf(*record));
    EXPECT_EQ(back.IsComplete(), record->IsComplete());
    EXPECT_TRUE(back.IsInitialized()) << "reading a record initialises it";
    EXPECT_EQ(reports.count(), 0);
}

// A missing group keeps its values; a missing value of a group that is there, or one that does not
// convert, reads as 0. Each is reported (a value that does not convert twice, by the reader), and
// the reading succeeds.
TEST(ConstraintParameter, ReadsWhatIsThere) {
    struct Case {
        const char* name;
        void (*build)(MemoryReader& element);
        Values expected;
        int reports;
    };
    // Non-zero throughout, so a value that was kept can be told from one that was read as 0.
    const Values before{{4, 4}, {8, 8, 8}, {0.5, 0.5, 0.5}};
    const Case cases[] = {
        {"types only",
         [](MemoryReader& e) {
             // Both types are there; the missing Tags and Params groups give one report each, 2 in
             // total.
             MemoryReader* types = e.addChild(u"Types");
             types->addChild(u"Type1")->setValue(1);
             types->addChild(u"Type2")->setValue(2);
         },
         {{1, 2}, {8, 8, 8}, {0.5, 0.5, 0.5}},
         2},
        {"one tag",
         [](MemoryReader& e) {
             // Missing are Type1, Tag1, Tag3, Cx and Cz, which makes 5 reports. The -1 comes back
             // as 4294967295, the unsigned value with the same bits.
             e.addChild(u"Types")->addChild(u"Type2")->setValue(3);
             e.addChild(u"Tags")->addChild(u"Tag2")->setValue(-1);
             e.addChild(u"Params")->addChild(u"Cy")->setValue(1.5);
         },
         {{0, 3}, {0, 4294967295u, 0}, {0.0, 1.5, 0.0}},
         5},
        {"values as text",
         [](MemoryReader& e) {
             // Text that holds a number converts, so "12" and "2.5" are read. "x", the bool and
             // the int fail with 2 reports each, and the missing Tags group adds 1, giving 7.
             MemoryReader* types = e.addChild(u"Types");
             types->addChild(u"Type1")->setValue(u"12");
             types->addChild(u"Type2")->setValue(u"x");
             MemoryReader* params = e.addChild(u"Params");
             params->addChild(u"Cx")->setValue(u"2.5");
             params->addChild(u"Cy")->setValue(true);
             params->addChild(u"Cz")->setValue(3); // an int is no double
         },
         {{12, 0}, {8, 8, 8}, {2.5, 0.0, 0.0}},
         7},
        {"nothing", [](MemoryReader&) {}, before, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryReader element;
        element.setName(u"ConstraintParameter");
        c.build(element);
        ZEBTQConstraintParameter record;
        record.SetTypes(before.types.data());
        record.SetTags(before.tags.data());
        record.SetParams(before.params.data());
        ReportCapture reports;
        EXPECT_EQ(record.Deserialize(&element, {}), S_OK);
        EXPECT_EQ(reports.count(), c.reports);
        EXPECT_EQ(valuesOf(record), c.expected);
        // Holds even for the empty element, where the three groups are missing and no value
        // changes.
        EXPECT_TRUE(record.IsInitialized());
    }
}

TEST(ConstraintParameter, ANullNodeFailsBothWays) {
    ZEBTQConstraintParameter record;
    ReportCapture reports;
    EXPECT_EQ(record.Serialize(nullptr), E_FAIL);
    EXPECT_EQ(record.Deserialize(nullptr, {}), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
    // A failed reading returns before the flag is set, unlike a reading that merely finds nothing.
    EXPECT_FALSE(record.IsInitialized());
}

} // namespace
