// References to value entities: written as "id"/"name" elements, read back through the identifier
// map, with every name required to resolve.
#include "Services/ServicesTestSupport.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace zebtq_test;

namespace {

using Services = ZEBTQSerializationServices;
using ValueHandle = QELSharedHandle<ZEBTQValue>;

// Writes handles to value entities into an in-memory tree and reads them back, checking statuses,
// reports and what each output holds afterwards. The fixture gives two constants and a parameter
// fixed identifiers and enters them in an identifier map, which the reads use to turn an "id" back
// into a handle. Tests get a reader either by copying a written tree or by building reference
// elements by hand with referenceNode. Outputs are usually filled with placeholder constants
// before a read, so that an untouched output, a cleared one and a resolved one can be told apart.
class ValueReferences : public ::testing::Test {
protected:
    // The members are initialized before this body runs, so the handles exist when their
    // identifiers are set. The identifiers must equal the map's keys. "idNull" is a key with a
    // null handle, which separates a known identifier without an entity from an unknown one, and
    // "idP" leads to an entity that is not a value.
    ValueReferences() {
        stiffness->SetIdentifier(u"idK");
        damping->SetIdentifier(u"idD");
        parameter->SetIdentifier(u"idP");
        map = {{u"idK", stiffness}, {u"idD", damping}, {u"idP", parameter}, {u"idNull", {}}};
    }

    // A reader node with one reference element per entry: its name and, when given, its "id".
    static std::unique_ptr<MemoryReader>
    referenceNode(const std::vector<std::pair<std::u16string, std::optional<std::u16string>>>& entries) {
        auto node = std::make_unique<MemoryReader>();
        for (const auto& [name, id] : entries) {
            MemoryReader* element = node->addChild(name);
            // An entry of std::nullopt leaves the attribute out altogether, which is a different
            // case from an identifier that is present but unknown to the map.
            if (id)
                element->addAttribute(u"id", *id);
            // The same text for every element, matching no entity of the fixture, so a read that
            // succeeds cannot have found its value by name.
            element->addAttribute(u"name", u"whatever");
        }
        return node;
    }

    // Gives a marker text when the attribute is absent, because a negative index converted to
    // std::size_t would become a huge position. The comparison in the test then fails instead.
    static std::u16string attribute(const MemoryWriter* node, const std::u16string& name) {
        const long at = node->findAttribute(name);
        return at < 0 ? u"<missing>" : node->attributeString(static_cast<std::size_t>(at));
    }

    ValueHandle stiffness{ZEBTQConstant::create(u"K")};
    // The name has a character outside ASCII, so the write test also shows that such text reaches
    // the "name" attribute unchanged.
    ValueHandle damping{ZEBTQConstant::create(u"D \u00E9")};
    // Held as a plain entity handle, since reading a reference to it into a value handle is
    // expected to throw.
    QELSharedHandle<ZEBTQEntity> parameter{ZEBTQParameter::create(u"P")};
    // Placeholders that tell an untouched output.
    ValueHandle before1{ZEBTQConstant::create(u"before1")};
    ValueHandle before2{ZEBTQConstant::create(u"before2")};
    ZEBTQIdentifierMap map;
    // Paired by index with the values and the outputs: names[0] belongs to the first handle,
    // names[1] to the second.
    const std::vector<std::u16string> names{u"Stiffness", u"Damping"};
};

// The identifier and the name come from the entity, while the element's own name comes from the
// list: stiffness gives a "Stiffness" element with id "idK" and name "K".
TEST_F(ValueReferences, WriteAndReadBack) {
    MemoryWriter root;
    ZEBTQSerializer* writer = &root;
    const ValueHandle values[] = {stiffness, damping};
    ReportCapture reports;
    ASSERT_EQ(Services::Serialize(writer, values, 2, names), S_OK);
    EXPECT_EQ(reports.count(), 0);
    ASSERT_EQ(root.childCount(), 2u);
    const std::u16string expected[][2] = {{u"idK", u"K"}, {u"idD", u"D \u00E9"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const MemoryWriter* element = root.child(i);
        EXPECT_EQ(element->name(), names[i]);
        // Exactly two attributes, with "id" before "name"; the index checks below fix that order
        // as part of the format.
        ASSERT_EQ(element->attributeCount(), 2u);
        EXPECT_EQ(element->attributeName(0), u"id");
        EXPECT_EQ(element->attributeName(1), u"name");
        EXPECT_EQ(attribute(element, u"id"), expected[i][0]);
        EXPECT_EQ(attribute(element, u"name"), expected[i][1]);
        EXPECT_EQ(element->childCount(), 0u);
    }

    // The single form writes the same element as the list form.
    MemoryWriter single;
    ZEBTQSerializer* singleWriter = &single;
    ASSERT_EQ(Services::Serialize(singleWriter, stiffness, u"Stiffness"), S_OK);
    ASSERT_EQ(Services::Serialize(singleWriter, damping, u"Damping"), S_OK);
    // Comparing the dumps covers element names, attributes and order at once, so two single calls
    // must add up to one list call.
    EXPECT_EQ(dump(single), dump(root));

    const auto tree = copyTree(root);
    const ZEBTQDeserializer* reader = tree.get();
    ValueHandle out[] = {before1, before2};
    EXPECT_EQ(Services::Deserialize(reader, names, map, out), S_OK);
    EXPECT_EQ(out[0], stiffness);
    EXPECT_EQ(out[1], damping);

    // A second copy of the tree, because reading moves a cursor in the reader and the list read
    // above has already used the first one.
    const auto again = copyTree(root);
    ZEBTQDeserializer* againReader = again.get();
    ValueHandle one = before1;
    EXPECT_EQ(Services::Deserialize(againReader, u"Damping", map, one), S_OK);
    EXPECT_EQ(one, damping);
    EXPECT_EQ(reports.count(), 0);
}

// The list form adds the element before it finds the value to be null, so a bare element stays in
// the tree. Nothing is rolled back, and nothing after the null is written.
TEST_F(ValueReferences, ANullValueStopsWritingAfterItsBareElement) {
    struct Case {
        const char* label;
        std::array<bool, 2> present;
        std::vector<std::pair<std::u16string, std::size_t>> elements; // name, attribute count
    };
    // With {true, false} the first element gets its two attributes, the second is added with none,
    // and the call fails. With both null the first one already stops the loop, so there is one
    // element and one report, not two.
    const Case cases[] = {
        {"first null", {false, true}, {{u"Stiffness", 0}}},
        {"second null", {true, false}, {{u"Stiffness", 2}, {u"Damping", 0}}},
        {"both null", {false, false}, {{u"Stiffness", 0}}},
    };
    for (const Case& c : cases) {
        const ValueHandle values[] = {c.present[0] ? stiffness : ValueHandle(),
                                      c.present[1] ? damping : ValueHandle()};
        MemoryWriter root;
        ZEBTQSerializer* writer = &root;
        ReportCapture reports;
        EXPECT_EQ(Services::Serialize(writer, values, 2, names), E_FAIL) << c.label;
        EXPECT_EQ(serviceReports(reports), 1) << c.label;
        ASSERT_EQ(root.childCount(), c.elements.size()) << c.label;
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
            EXPECT_EQ(root.child(i)->name(), c.elements[i].first) << c.label;
            EXPECT_EQ(root.child(i)->attributeCount(), c.elements[i].second) << c.label;
        }
    }
}

// Arguments are checked before the tree is touched: each refused call makes one report of the
// services and leaves the node without children.
TEST_F(ValueReferences, WritingRefusals) {
    const ValueHandle values[] = {stiffness, damping};
    ReportCapture reports;
    MemoryWriter root;
    ZEBTQSerializer* writer = &root;
    ZEBTQSerializer* noWriter = nullptr;

    EXPECT_EQ(Services::Serialize(noWriter, values, 2, names), E_FAIL);
    EXPECT_EQ(Services::Serialize(writer, values, 1, names), E_FAIL) << "count and names differ";
    // A negative count does not equal the size of an empty list either, so it is refused and not
    // taken as nothing to do.
    EXPECT_EQ(Services::Serialize(writer, values, -1, {}), E_FAIL);
    EXPECT_EQ(serviceReports(reports), 3);
    EXPECT_EQ(root.childCount(), 0u);

    reports.reset();
    // A null array is accepted when the count is 0 and there are no names, as no entry is read
    // from it.
    EXPECT_EQ(Services::Serialize(writer, nullptr, 0, {}), S_OK) << "no entries";
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(root.childCount(), 0u);

    // The single form writes nothing for a null value, and nothing without a node.
    EXPECT_EQ(Services::Serialize(writer, ValueHandle(), u"Stiffness"), E_FAIL);
    // Together with the null value above this makes two reports, one per call. Unlike the list
    // form, the single form leaves no bare element behind for a null value.
    EXPECT_EQ(Services::Serialize(noWriter, stiffness, u"Stiffness"), E_FAIL);
    EXPECT_EQ(serviceReports(reports), 2);
    EXPECT_EQ(root.childCount(), 0u);
}

TEST_F(ValueReferences, AnElementThatCannotBeAddedStopsWriting) {
    const ValueHandle values[] = {stiffness, damping};
    // The budget of 1 is used up by the "Stiffness" element, so the request for "Damping" gets
    // null. Attributes cost nothing, which is why the first element is still complete.
    LimitedWriter root(1);
    ZEBTQSerializer* writer = &root;
    ReportCapture reports;
    EXPECT_EQ(Services::Serialize(writer, values, 2, names), E_FAIL);
    EXPECT_GT(reports.count(), 0);
    ASSERT_EQ(root.childCount(), 1u);
    EXPECT_EQ(attribute(root.child(0), u"id"), u"idK");

    // The single form reports the failure of the list form once more.
    LimitedWriter full(0);
    ZEBTQSerializer* fullWriter = &full;
    reports.reset();
    EXPECT_EQ(Services::Serialize(fullWriter, stiffness, u"Stiffness"), E_FAIL);
    EXPECT_EQ(serviceReports(reports), 1);
    // One report comes from the services' own source and at least one more from elsewhere, so the
    // total has to exceed the filtered count.
    EXPECT_GT(reports.count(), 1);
}

// Reading Stiffness then Damping: each must exist and resolve; the first that does not stops the
// read with E_FAIL, leaving it and the later outputs as they were, without a report unless its "id"
// is missing.
TEST_F(ValueReferences, ListReadStopsAtTheFirstUnresolvedName) {
    using Entries = std::vector<std::pair<std::u16string, std::optional<std::u16string>>>;
    struct Case {
        const char* label;
        Entries entries;
        HRESULT result;
        // Pointers to fixture handles, before1 and before2 included, so a case can state that an
        // output must keep its placeholder.
        std::array<ValueHandle*, 2> expected;
        int reports; // all reports, of the reader node and of the library
    };
    // In "only Stiffness" the first name resolves and fills out[0], the second is not found, and
    // the call returns E_FAIL with out[1] still before2. In "only Damping" the first name already
    // fails, so the element that is there does not fill out[1].
    const Case cases[] = {
        {"both resolve", {{u"Stiffness", u"idK"}, {u"Damping", u"idD"}}, S_OK, {&stiffness, &damping}, 0},
        {"by identifier, not by name",
         {{u"Stiffness", u"idD"}, {u"Damping", u"idK"}},
         S_OK,
         {&damping, &stiffness},
         0},
        {"only Damping", {{u"Damping", u"idD"}}, E_FAIL, {&before1, &before2}, 0},
        {"only Stiffness", {{u"Stiffness", u"idK"}}, E_FAIL, {&stiffness, &before2}, 0},
        {"unknown identifier",
         {{u"Stiffness", u"nowhere"}, {u"Damping", u"idD"}},
         E_FAIL,
         {&before1, &before2},
         0},
        {"identifier of a null entry",
         {{u"Stiffness", u"idNull"}, {u"Damping", u"idD"}},
         E_FAIL,
         {&before1, &before2},
         0},
        {"second unknown",
         {{u"Stiffness", u"idK"}, {u"Damping", u"nowhere"}},
         E_FAIL,
         {&stiffness, &before2},
         0},
        {"no id", {{u"Stiffness", std::nullopt}, {u"Damping", u"idD"}}, E_FAIL, {&before1, &before2}, 2},
    };
    for (const Case& c : cases) {
        // A new node and new outputs for each case, so neither a moved cursor nor a handle from
        // the case before can influence the result.
        const auto node = referenceNode(c.entries);
        const ZEBTQDeserializer* reader = node.get();
        ValueHandle out[] = {before1, before2};
        ReportCapture reports;
        EXPECT_EQ(Services::Deserialize(reader, names, map, out), c.result) << c.label;
        EXPECT_EQ(reports.count(), c.reports) << c.label;
        EXPECT_EQ(out[0], *c.expected[0]) << c.label;
        EXPECT_EQ(out[1], *c.expected[1]) << c.label;
    }
}

// The single form gives a value with S_OK or null with E_FAIL, and reports every failure.
TEST_F(ValueReferences, SingleReadGivesAValueOrNull) {
    using Entries = std::vector<std::pair<std::u16string, std::optional<std::u16string>>>;
    struct Case {
        const char* label;
        Entries entries;
        ValueHandle* expected; // null: the read fails
        int serviceReports;
    };
    // The failing inputs here give no report in the list form, except for the missing "id"; the
    // single form adds one report of its own to each.
    const Case cases[] = {
        {"resolves", {{u"Stiffness", u"idK"}}, &stiffness, 0},
        {"no element", {{u"Damping", u"idD"}}, nullptr, 1},
        {"unknown identifier", {{u"Stiffness", u"nowhere"}}, nullptr, 1},
        {"identifier of a null entry", {{u"Stiffness", u"idNull"}}, nullptr, 1},
        {"no id", {{u"Stiffness", std::nullopt}}, nullptr, 1},
    };
    for (const Case& c : cases) {
        const auto node = referenceNode(c.entries);
        ZEBTQDeserializer* reader = node.get();
        // Starts with a handle that is not null, so a null afterwards proves that the failed read
        // cleared it.
        ValueHandle out = before1;
        ReportCapture reports;
        EXPECT_EQ(Services::Deserialize(reader, u"Stiffness", map, out), c.expected ? S_OK : E_FAIL)
            << c.label;
        EXPECT_EQ(serviceReports(reports), c.serviceReports) << c.label;
        if (c.expected)
            EXPECT_EQ(out, *c.expected) << c.label;
        else
            EXPECT_TRUE(out.isNull()) << c.label;
    }
}

TEST_F(ValueReferences, ReadingWithoutNodeOrNames) {
    const auto node = referenceNode({{u"Stiffness", u"idK"}});
    ZEBTQDeserializer* reader = node.get();
    ZEBTQDeserializer* noReader = nullptr;
    ValueHandle out[] = {before1, before2};
    ReportCapture reports;
    EXPECT_EQ(Services::Deserialize(reader, std::vector<std::u16string>{}, map, out), S_OK);
    // Without names the output array is not accessed, so even a null pointer is accepted.
    EXPECT_EQ(Services::Deserialize(reader, std::vector<std::u16string>{}, map, nullptr), S_OK);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(out[0], before1);

    EXPECT_EQ(Services::Deserialize(noReader, names, map, out), E_FAIL);
    // The list call before this one leaves its outputs alone, so out[0] still holds before1 here
    // and becomes null through this call.
    EXPECT_EQ(Services::Deserialize(noReader, u"Stiffness", map, out[0]), E_FAIL);
    EXPECT_EQ(serviceReports(reports), 2);
    EXPECT_EQ(out[1], before2);
    EXPECT_TRUE(out[0].isNull()) << "the single form clears its output first";
}

// "idP" is found in the map, but its entity cannot be cast to a value. That surfaces as an
// exception and not as E_FAIL, so callers have to expect both.
TEST_F(ValueReferences, AReferenceToAnEntityOfAnotherKindThrows) {
    const auto node = referenceNode({{u"Stiffness", u"idK"}, {u"Damping", u"idP"}});
    const ZEBTQDeserializer* reader = node.get();
    ValueHandle out[] = {before1, before2};
    EXPECT_THROW(Services::Deserialize(reader, names, map, out), QELEInvalidCast);
    EXPECT_EQ(out[0], stiffness) << "the entries before it are filled";
    EXPECT_EQ(out[1], before2);

    const auto single = referenceNode({{u"Stiffness", u"idP"}});
    const ZEBTQDeserializer* singleReader = single.get();
    ValueHandle one = before1;
    EXPECT_THROW(Services::Deserialize(singleReader, u"Stiffness", map, one), QELEInvalidCast);
    // The output was cleared before the cast, so after the exception it is null and not the
    // placeholder, unlike out[1] of the list form.
    EXPECT_TRUE(one.isNull());
}

// The third read finds no further "Stiffness" and starts over, so repeated reads do not fail at
// the end. Over the five reads of this test the results are K, D, K, K, D.
TEST_F(ValueReferences, EachReadTakesTheNextElementOfTheName) {
    const auto node = referenceNode({{u"Stiffness", u"idK"}, {u"Stiffness", u"idD"}});
    ZEBTQDeserializer* reader = node.get();
    ValueHandle first, second, third;
    EXPECT_EQ(Services::Deserialize(reader, u"Stiffness", map, first), S_OK);
    EXPECT_EQ(Services::Deserialize(reader, u"Stiffness", map, second), S_OK);
    EXPECT_EQ(Services::Deserialize(reader, u"Stiffness", map, third), S_OK);
    EXPECT_EQ(first, stiffness);
    EXPECT_EQ(second, damping);
    EXPECT_EQ(third, stiffness);

    // The list form moves the same cursor, once per name. The reader, having started over at the
    // first element without a cursor, hands that one out once more before going on.
    ValueHandle pair[2];
    const std::vector<std::u16string> twice{u"Stiffness", u"Stiffness"};
    EXPECT_EQ(Services::Deserialize(reader, twice, map, pair), S_OK);
    EXPECT_EQ(pair[0], stiffness);
    EXPECT_EQ(pair[1], damping);
}

} // namespace
