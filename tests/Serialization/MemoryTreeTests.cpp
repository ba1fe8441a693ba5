// The test host: copying a writer tree into a reader tree, and the text form of a writer tree.
#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

using zebtq_test::MemoryReader;
using zebtq_test::MemoryWriter;

// A root "V4.1" with an early child (made before the root became "V3.1") and later children of
// every value type, attributes of every type and a repeated attribute name.
void buildSample(MemoryWriter& root) {
    // AddElement refuses a pointer that is not null on entry, so each element gets its own null
    // variable instead of sharing one.
    ZEBTQSerializer* early = nullptr;
    root.AddElement(u"early", early);
    root.SetVersion(u"V3.1");
    root.AddAttribute(u"count", 2);
    // The writer keeps both "dup" attributes, the text and the double, while a reader keeps only
    // the later one.
    root.AddAttribute(u"dup", u"first");
    root.AddAttribute(u"dup", 0.1);
    root.AddAttribute(u"flag", true);

    ZEBTQSerializer* item = nullptr;
    root.AddElement(u"item", item, u"a \"quoted\" text");
    item->AddAttribute(u"scale", 2.5);
    ZEBTQSerializer* leaf = nullptr;
    item->AddElement(u"leaf", leaf, -3);
    ZEBTQSerializer* second = nullptr;
    // Chosen to be changed by rounding: 1.5e-12 is stored as 2e-12.
    root.AddElement(u"item", second, 1.5e-12);
    ZEBTQSerializer* flag = nullptr;
    root.AddElement(u"flag", flag, false);
    ZEBTQSerializer* grand = nullptr;
    // Added last, when the root is already at V3.1, yet it takes V4.1 from its direct parent.
    early->AddElement(u"g", grand, u"x");
}

std::u16string versionOf(const ZEBTQDeserializer* node) {
    std::u16string version;
    node->GetVersion(version);
    return version;
}

// The one child of that name, without moving cursors or versions.
const ZEBTQDeserializer* only(const ZEBTQDeserializer& node, const std::u16string& name,
                              std::size_t nth = 0) {
    // Goes through the listing by name because GetElement would move the cursor and overwrite the
    // child's version. `nth` counts from 0 and is lowered for each child passed: with 1, the first
    // child brings it to 0 and the second is returned.
    ZEBTQDeserializer::ChildList::const_iterator begin, end;
    node.GetElements(name, begin, end);
    for (; begin != end; ++begin) {
        if (nth-- == 0)
            return *begin;
    }
    return nullptr;
}

// The order of the checks matters. Versions are compared through `only` first; a GetElement on
// "early" would stamp the root's V3.1 over the V4.1 that the copy has to preserve.
TEST(MemoryTree, CopyKeepsNamesValuesAttributesOrderAndVersions) {
    MemoryWriter writer;
    buildSample(writer);
    zebtq_test::ReportCapture capture;
    const std::unique_ptr<MemoryReader> reader = zebtq_test::copyTree(writer);
    EXPECT_EQ(capture.count(), 0);

    EXPECT_EQ(versionOf(reader.get()), u"V3.1");
    int count = 0;
    EXPECT_EQ(reader->GetAttribute(u"count", count), S_OK);
    EXPECT_EQ(count, 2);
    double dup = 0; // the later attribute of the name wins
    EXPECT_EQ(reader->GetAttribute(u"dup", dup), S_OK);
    // Compared by bits, since 0.1 was rounded by the writer and the copy must carry over exactly
    // that result, without rounding again or restoring 0.1.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(dup), std::bit_cast<std::uint64_t>(0.09999999999999999));
    bool flagAttribute = false;
    EXPECT_EQ(reader->GetAttribute(u"flag", flagAttribute), S_OK);
    EXPECT_TRUE(flagAttribute);

    ZEBTQDeserializer::ChildList all;
    reader->GetElements(all);
    // "early", two of name "item" and "flag"; the deeper nodes "g" and "leaf" are not listed.
    EXPECT_EQ(all.size(), 4u);

    const ZEBTQDeserializer* early = only(*reader, u"early");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(versionOf(early), u"V4.1");
    const ZEBTQDeserializer* grand = only(*early, u"g");
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(versionOf(grand), u"V4.1");

    const ZEBTQDeserializer* first = only(*reader, u"item", 0);
    const ZEBTQDeserializer* second = only(*reader, u"item", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(versionOf(first), u"V3.1");
    std::u16string text;
    EXPECT_EQ(first->GetValue(text), S_OK);
    EXPECT_EQ(text, u"a \"quoted\" text");
    std::u16string name;
    first->GetId(name);
    EXPECT_EQ(name, u"item");
    double scale = 0;
    EXPECT_EQ(first->GetAttribute(u"scale", scale), S_OK);
    EXPECT_EQ(scale, 2.5);
    double rounded = 0;
    EXPECT_EQ(second->GetValue(rounded), S_OK);
    EXPECT_EQ(rounded, 2e-12);

    // Reading through the cursors, as entities do.
    ZEBTQDeserializer* item = nullptr;
    ZEBTQDeserializer* leaf = nullptr;
    reader->GetElement(u"item", item);
    int leafValue = 0;
    EXPECT_EQ(item->GetElement(u"leaf", leaf, leafValue), S_OK);
    EXPECT_EQ(leafValue, -3);
    ZEBTQDeserializer* flagElement = nullptr;
    // Starts as true, so the false below must have been written by the call.
    bool flagValue = true;
    EXPECT_EQ(reader->GetElement(u"flag", flagElement, flagValue), S_OK);
    EXPECT_FALSE(flagValue);
}

// The expected text fixes the format: two blanks of indent per level, attributes marked with @
// ahead of the children, the version last, and no value after None. Quotes inside text are
// escaped. Doubles show 17 significant digits, enough to tell the rounded 0.1 from 0.1 itself.
TEST(MemoryTree, DumpShowsTheWholeTree) {
    MemoryWriter root;
    root.AddAttribute(u"n", 1);
    root.AddAttribute(u"n", u"x\"y");
    ZEBTQSerializer* a = nullptr;
    root.AddElement(u"a", a, 0.1);
    ZEBTQSerializer* b = nullptr;
    a->AddElement(u"b", b, true);
    ZEBTQSerializer* c = nullptr;
    root.AddElement(u"c", c);
    EXPECT_EQ(zebtq_test::dump(root), "\"\" None [V4.1]\n"
                                      "  @\"n\" Int 1\n"
                                      "  @\"n\" String \"x\\\"y\"\n"
                                      "  \"a\" Double 0.099999999999999992 [V4.1]\n"
                                      "    \"b\" Bool true [V4.1]\n"
                                      "  \"c\" None [V4.1]\n");
}

// Equality of dumps stands for equality of trees, so a dump has to show content at every depth.
// Tree c gains an attribute on its second "item" and another child; tree d differs in nothing but
// the version of one node.
TEST(MemoryTree, DumpsOfEqualTreesAreEqualAndDifferencesShow) {
    MemoryWriter a;
    MemoryWriter b;
    buildSample(a);
    buildSample(b);
    EXPECT_EQ(zebtq_test::dump(a), zebtq_test::dump(b));

    MemoryWriter c;
    buildSample(c);
    ZEBTQSerializer* extra = nullptr;
    c.findChild(u"item", 1)->AddAttribute(u"late", 1);
    c.AddElement(u"extra", extra);
    EXPECT_NE(zebtq_test::dump(a), zebtq_test::dump(c));

    MemoryWriter d;
    buildSample(d);
    d.findChild(u"early")->SetVersion(u"V2.0");
    EXPECT_NE(zebtq_test::dump(a), zebtq_test::dump(d));
}

TEST(MemoryTree, WriterLookups) {
    MemoryWriter root;
    buildSample(root);
    EXPECT_EQ(root.countChildren(u"item"), 2u);
    EXPECT_EQ(root.findChild(u"item", 1)->valueDouble(), 2e-12);
    EXPECT_EQ(root.findChild(u"item", 2), nullptr);
    EXPECT_EQ(root.findChild(u"none"), nullptr);
    // The second argument picks among attributes of that name, but the result is a position among
    // all of them: "count" is 0, the two "dup" are 1 and 2. No match gives -1, while findChild
    // gives null.
    EXPECT_EQ(root.findAttribute(u"dup", 1), 2);
    EXPECT_EQ(root.findAttribute(u"dup", 2), -1);
}

} // namespace
