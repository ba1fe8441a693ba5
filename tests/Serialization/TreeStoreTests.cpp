// The shared store of a tree: reader trees built in any order read the same, parts built on their
// own keep their cursors and ranges when they join a tree, deep trees are freed without recursion,
// and names, version tags, texts and child counts beyond what a node numbers in place still work.
#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zebtq_test::MemoryReader;
using zebtq_test::MemoryWriter;

std::u16string numbered(const char16_t* stem, int i) {
    std::u16string text(stem);
    for (const char c : std::to_string(i))
        text += static_cast<char16_t>(c);
    return text;
}

// What a node holds, as the sample tree below describes it.
struct Sample {
    std::u16string name;
    int kind = 0; // 0 none, 1 text, 2 int, 3 double, 4 bool
    std::u16string version;
    std::vector<std::pair<std::u16string, std::u16string>> attributes; // text values; repeats replace
    std::vector<Sample> children;
};

// A root with a plural element of many children of two names, a node with twenty attributes (one
// of them given twice), children of twelve names, texts long and short, and nodes tagged with
// versions of their own.
Sample sampleTree() {
    Sample root{u"World", 0, u"V3.1", {{u"format", u"2"}}, {}};
    Sample plural{u"Bodies", 0, u"", {}, {}};
    for (int i = 0; i < 30; ++i) {
        Sample body{i % 7 == 3 ? u"Body2D" : u"Body",
                    2,
                    i % 5 == 0 ? u"V2.1" : u"",
                    {{u"id", numbered(u"B", i)}},
                    {}};
        for (int j = 0; j < (i % 4) + 1; ++j)
            body.children.push_back({numbered(u"M", 12 - j), 3, u"", {}, {}});
        plural.children.push_back(body);
    }
    Sample wide{u"Wide", 1, u"", {}, {}};
    for (int i = 0; i < 20; ++i)
        wide.attributes.emplace_back(numbered(u"a", (i * 7) % 20), numbered(u"value", i));
    wide.attributes.emplace_back(u"a7", std::u16string(3000, u'x'));
    for (int i = 0; i < 12; ++i)
        wide.children.push_back({numbered(u"n", (i * 5) % 12), 4, i == 4 ? u"V1x.0" : u"", {}, {}});
    root.children = {plural, wide, {u"Note", 1, u"", {}, {}}};
    return root;
}

// Sets what the sample says on a node of the tree (not its children).
void fill(MemoryReader& node, const Sample& sample, int serial) {
    node.setName(sample.name);
    switch (sample.kind) {
    case 1:
        node.setValue(sample.name + u" text " + numbered(u"#", serial));
        break;
    case 2:
        node.setValue(serial);
        break;
    case 3:
        node.setValue(0.25 * serial);
        break;
    case 4:
        node.setValue(serial % 2 == 0);
        break;
    default:
        break;
    }
    for (const auto& [name, value] : sample.attributes)
        node.addAttribute(name, value);
    if (!sample.version.empty())
        node.SetVersion(sample.version);
}

// Children filled after they were added, parents before children.
std::unique_ptr<MemoryReader> topDown(const Sample& sample) {
    auto root = std::make_unique<MemoryReader>();
    int serial = 0;
    std::vector<std::pair<MemoryReader*, const Sample*>> pending{{root.get(), &sample}};
    while (!pending.empty()) {
        auto [node, described] = pending.back();
        pending.pop_back();
        fill(*node, *described, serial++);
        std::vector<MemoryReader*> added;
        for (const Sample& child : described->children)
            added.push_back(node->addChild(child.name));
        for (std::size_t i = added.size(); i-- > 0;)
            pending.emplace_back(added[i], &described->children[i]);
    }
    return root;
}

// Every node complete, with its children, before it is added to its parent. Serials follow the
// same order as topDown's.
void bottomUp(MemoryReader& node, const Sample& sample, int& serial) {
    fill(node, sample, serial++);
    std::vector<std::unique_ptr<MemoryReader>> made;
    for (const Sample& child : sample.children) {
        made.push_back(std::make_unique<MemoryReader>());
        bottomUp(*made.back(), child, serial);
    }
    for (std::size_t i = 0; i < made.size(); ++i)
        node.addChild(sample.children[i].name, made[i].release());
}

// Reads a tree through the public getters: one line per node, children in listing order.
std::string describe(const ZEBTQDeserializer& root, const Sample& sample) {
    std::string out;
    std::vector<std::pair<const ZEBTQDeserializer*, const Sample*>> pending{{&root, &sample}};
    while (!pending.empty()) {
        auto [node, described] = pending.back();
        pending.pop_back();
        std::u16string text;
        node->GetId(text);
        std::u16string line = text + u" [";
        node->GetVersion(text);
        line += text + u"]";
        zebtq_test::ReportCapture quiet;
        int i = 0;
        double d = 0;
        bool b = false;
        if (node->GetValue(text) == S_OK)
            line += u" s:" + text;
        if (node->GetValue(i) == S_OK)
            line += u" i:" + numbered(u"", i);
        if (node->GetValue(d) == S_OK)
            line += u" d:" + numbered(u"", static_cast<int>(d * 4));
        if (node->GetValue(b) == S_OK)
            line += b ? u" b:1" : u" b:0";
        for (const auto& [name, value] : described->attributes) {
            if (node->GetAttribute(name, text) == S_OK)
                line += u" @" + name + u"=" +
                        (text.size() > 20 ? numbered(u"long", static_cast<int>(text.size())) : text);
        }
        out += std::string(line.begin(), line.end()) + "\n";
        ZEBTQDeserializer::ChildList children;
        node->GetElements(children);
        // Listing order is by name; the sample's children are matched by name and order.
        std::vector<const Sample*> byName;
        for (const Sample& child : described->children)
            byName.push_back(&child);
        std::stable_sort(byName.begin(), byName.end(),
                         [](const Sample* a, const Sample* b) { return a->name < b->name; });
        EXPECT_EQ(children.size(), byName.size());
        std::size_t k = byName.size();
        for (auto it = children.rbegin(); it != children.rend() && k > 0; ++it)
            pending.emplace_back(*it, byName[--k]);
    }
    return out;
}

TEST(ReaderTreeBuilding, AnyOrderOfBuildingReadsTheSame) {
    const Sample sample = sampleTree();
    const std::unique_ptr<MemoryReader> made = topDown(sample);
    const std::string expected = describe(*made, sample);
    EXPECT_NE(expected.find("Body2D [V2.1]"), std::string::npos) << expected.substr(0, 400);
    EXPECT_NE(expected.find("@a7=long3000"), std::string::npos);

    MemoryReader built;
    int serial = 0;
    bottomUp(built, sample, serial);
    EXPECT_EQ(describe(built, sample), expected);

    // A large part added to a small tree: the tree joins the part's store.
    MemoryReader small;
    small.setName(u"World");
    small.SetVersion(u"V3.1");
    small.addAttribute(u"format", u"2");
    auto plural = std::make_unique<MemoryReader>();
    int pluralSerial = 1;
    bottomUp(*plural, sample.children[0], pluralSerial);
    small.addChild(u"Bodies", plural.release());
    for (std::size_t i = 1; i < sample.children.size(); ++i) {
        auto part = std::make_unique<MemoryReader>();
        bottomUp(*part, sample.children[i], pluralSerial);
        small.addChild(sample.children[i].name, part.release());
    }
    EXPECT_EQ(describe(small, sample), expected);
}

TEST(ReaderTreeBuilding, ReadingOrderOfOneNameHoldsInEveryBuild) {
    const Sample sample = sampleTree();
    const std::unique_ptr<MemoryReader> made = topDown(sample);
    MemoryReader built;
    int serial = 0;
    bottomUp(built, sample, serial);
    for (const ZEBTQDeserializer* root :
         {static_cast<const ZEBTQDeserializer*>(made.get()), static_cast<const ZEBTQDeserializer*>(&built)}) {
        ZEBTQDeserializer* bodies = nullptr;
        root->GetElement(u"Bodies", bodies);
        ASSERT_NE(bodies, nullptr);
        std::vector<int> seen;
        for (int call = 0; call < 28; ++call) {
            ZEBTQDeserializer* body = nullptr;
            int value = -1;
            EXPECT_EQ(bodies->GetElement(u"Body", body, value), S_OK);
            seen.push_back(value);
        }
        // 26 bodies named Body, in the order of addition, then the first twice.
        EXPECT_EQ(seen[26], seen[0]);
        EXPECT_EQ(seen[27], seen[0]);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.begin() + 26));
    }
}

// Children X1, X2, X3 of a part, read and listed before the part joins a tree.
struct Part {
    std::unique_ptr<MemoryReader> root = std::make_unique<MemoryReader>();
    MemoryReader* x[3];
    Part() {
        for (int i = 0; i < 3; ++i) {
            x[i] = root->addChild(u"X");
            x[i]->setValue(i + 1);
            x[i]->addAttribute(u"id", numbered(u"x", i + 1));
        }
    }
};

TEST(ReaderTreeBuilding, APartKeepsItsCursorsAndRangesWhenItJoins) {
    for (const int others : {0, 50}) {
        SCOPED_TRACE(others);
        MemoryReader tree;
        for (int i = 0; i < others; ++i)
            tree.addChild(numbered(u"other", i))->setValue(u"text");
        Part part;
        ZEBTQDeserializer* child = nullptr;
        part.root->GetElement(u"X", child);
        part.root->GetElement(u"X", child);
        EXPECT_EQ(child, part.x[1]);
        ZEBTQDeserializer::ChildList::const_iterator begin, end;
        part.root->GetElements(u"X", begin, end);

        MemoryReader* joined = tree.addChild(u"part", part.root.release());
        joined->GetElement(u"X", child);
        EXPECT_EQ(child, part.x[2]) << "the cursor goes on";
        EXPECT_EQ(ZEBTQDeserializer::ChildList(begin, end),
                  (ZEBTQDeserializer::ChildList{part.x[0], part.x[1], part.x[2]}))
            << "the range still holds";
        std::u16string id;
        EXPECT_EQ(part.x[2]->GetAttribute(u"id", id), S_OK);
        EXPECT_EQ(id, u"x3");
        ZEBTQDeserializer* found = nullptr;
        tree.GetElement(u"part", found);
        EXPECT_EQ(found, joined);
        if (others > 0) {
            std::u16string text;
            tree.GetElement(u"other7", found);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetValue(text), S_OK);
            EXPECT_EQ(text, u"text");
        }
    }
}

class CountedReader : public MemoryReader {
public:
    static inline long live = 0;
    CountedReader() { ++live; }
    ~CountedReader() override { --live; }
};

class CountedWriter : public MemoryWriter {
public:
    static inline long live = 0;
    CountedWriter() { ++live; }
    ~CountedWriter() override { --live; }
    ZEBTQSerializer* CreateChild() override { return new CountedWriter; }
};

TEST(TreeScale, DeepTreesAreBuiltAndFreedWithoutRecursion) {
    constexpr int depth = 1000000;
    {
        CountedWriter root;
        ZEBTQSerializer* node = &root;
        for (int i = 0; i < depth; ++i) {
            ZEBTQSerializer* child = nullptr;
            ASSERT_EQ(node->AddElement(u"n", child, i), S_OK);
            node = child;
        }
        EXPECT_EQ(CountedWriter::live, depth + 1);
    }
    EXPECT_EQ(CountedWriter::live, 0);
    {
        // Top-down, then bottom-up: each new node takes the chain so far as its child.
        CountedReader root;
        MemoryReader* node = &root;
        for (int i = 0; i < depth / 2; ++i)
            node = node->addChild(u"n", new CountedReader);
        auto* chain = new CountedReader;
        for (int i = 0; i < depth / 2; ++i) {
            auto* parent = new CountedReader;
            parent->setValue(i);
            parent->addChild(u"n", chain);
            chain = parent;
        }
        node->addChild(u"n", chain);
        EXPECT_EQ(CountedReader::live, depth + 2);
        const ZEBTQDeserializer* walk = &root;
        int steps = 0;
        while (walk) {
            ZEBTQDeserializer* next = nullptr;
            walk->GetElement(u"n", next);
            walk = next;
            ++steps;
        }
        EXPECT_EQ(steps, depth + 2);
    }
    EXPECT_EQ(CountedReader::live, 0);
}

TEST(TreeScale, NamesAndTagsBeyondWhatANodeNumbersInPlace) {
    // More names than a reader node numbers in place, and more tags than either node does.
    constexpr int names = 70000;
    auto* reader = new MemoryReader;
    std::vector<MemoryReader*> children;
    for (int i = 0; i < names; ++i) {
        MemoryReader* child = reader->addChild(numbered(u"name", i));
        child->SetVersion(numbered(u"V", i % 300));
        children.push_back(child);
    }
    MemoryWriter writer;
    std::vector<ZEBTQSerializer*> written;
    for (int i = 0; i < names; ++i) {
        writer.SetVersion(numbered(u"W", i));
        ZEBTQSerializer* child = nullptr;
        writer.AddElement(numbered(u"name", i), child);
        written.push_back(child);
    }
    // The reader's tree then joins a larger one, whose store numbers the names otherwise.
    MemoryReader larger;
    for (int i = 0; i < names + 10; ++i)
        larger.addChild(numbered(u"filler", i));
    larger.addChild(u"reader", reader);

    for (const int i : {0, 254, 255, 299, 65534, 65535, 69999}) {
        SCOPED_TRACE(i);
        std::u16string text;
        children[static_cast<std::size_t>(i)]->GetId(text);
        EXPECT_EQ(text, numbered(u"name", i));
        children[static_cast<std::size_t>(i)]->GetVersion(text);
        EXPECT_EQ(text, numbered(u"V", i % 300));
        ZEBTQDeserializer* found = nullptr;
        reader->GetElement(numbered(u"name", i), found);
        EXPECT_EQ(found, children[static_cast<std::size_t>(i)]);
        written[static_cast<std::size_t>(i)]->GetVersion(text);
        EXPECT_EQ(text, numbered(u"W", i));
        EXPECT_EQ(writer.child(static_cast<std::size_t>(i))->name(), numbered(u"name", i));
        EXPECT_EQ(writer.child(static_cast<std::size_t>(i))->version(), numbered(u"W", i));
    }
}

TEST(TreeScale, LongTextsAndManyChildren) {
    const std::u16string longText(5 << 20, u'q'); // larger than the store's chunks
    MemoryWriter writer;
    writer.AddAttribute(u"long", longText);
    ZEBTQSerializer* child = nullptr;
    writer.AddElement(u"text", child, longText);
    constexpr int many = 100000;
    for (int i = 0; i < many; ++i) {
        child = nullptr;
        writer.AddElement(i % 3 == 0 ? u"b" : u"a", child, i);
    }
    EXPECT_EQ(writer.attributeString(0), longText);
    EXPECT_EQ(writer.child(0)->valueString(), longText);
    ASSERT_EQ(writer.childCount(), std::size_t{many} + 1);
    for (const int i : {0, 1, 77777, many - 1})
        EXPECT_EQ(writer.child(static_cast<std::size_t>(i) + 1)->valueInt(), i);

    const std::unique_ptr<MemoryReader> reader = zebtq_test::copyTree(writer);
    std::u16string text;
    EXPECT_EQ(reader->GetAttribute(u"long", text), S_OK);
    EXPECT_EQ(text, longText);
    // The children of one name come in the order of addition, whatever the other name between them.
    int expected = 0;
    for (int call = 0; call < many / 3 + 2; ++call) {
        ZEBTQDeserializer* next = nullptr;
        int value = -1;
        ASSERT_EQ(reader->GetElement(u"b", next, value), S_OK);
        EXPECT_EQ(value, call <= many / 3 ? expected : 0);
        expected += 3;
    }
}

// A child as it was added: the name it was added under, its own name and its value.
struct Added {
    std::u16string key;
    std::u16string own;
    int value;
};

// GetElements lists the children in the order of their keys, within a key in the order of addition.
void expectListedByKey(const ZEBTQDeserializer& node, std::vector<Added> added) {
    std::stable_sort(added.begin(), added.end(),
                     [](const Added& a, const Added& b) { return a.key < b.key; });
    ZEBTQDeserializer::ChildList all;
    ASSERT_EQ(node.GetElements(all), S_OK);
    ASSERT_EQ(all.size(), added.size());
    std::size_t i = 0;
    for (ZEBTQDeserializer* child : all) {
        int value = -1;
        std::u16string name = u"unset";
        EXPECT_EQ(child->GetValue(value), S_OK);
        EXPECT_EQ(child->GetId(name), S_OK);
        EXPECT_EQ(value, added[i].value);
        EXPECT_EQ(name, added[i].own);
        ++i;
    }
}

// The names a node's children were added under order and find them, whatever the children call
// themselves: a child named after it was added under another name (top-down), one added under a name
// other than its own (bottom-up), one renamed back to the name it was added under, and one never
// named, among many children added under their own names; the same once the node joins a larger
// tree and once a larger part joins it.
TEST(ReaderTreeBuilding, ChildrenAreFoundByTheNameTheyWereAddedUnder) {
    const auto build = [](int ownNamed, std::vector<Added>& expected) {
        auto node = std::make_unique<MemoryReader>();
        const auto add = [&](MemoryReader* child, const std::u16string& key, const std::u16string& own) {
            child->setValue(static_cast<int>(expected.size()));
            expected.push_back({key, own, static_cast<int>(expected.size())});
        };
        for (int i = 0; i < ownNamed; ++i) {
            const std::u16string name = numbered(u"c", (i * 7) % ownNamed);
            add(node->addChild(name), name, name);
        }
        // Added under "c1", then named "renamed".
        MemoryReader* renamed = node->addChild(u"c1", new MemoryReader);
        renamed->setName(u"renamed");
        add(renamed, u"c1", u"renamed");
        // Named "own", then added under "b".
        auto* apart = new MemoryReader;
        apart->setName(u"own");
        add(node->addChild(u"b", apart), u"b", u"own");
        // Added under "a", named "x", then named "a" again.
        MemoryReader* back = node->addChild(u"a", new MemoryReader);
        back->setName(u"x");
        back->setName(u"a");
        add(back, u"a", u"a");
        // Added under "z" and never named.
        add(node->addChild(u"z", new MemoryReader), u"z", u"");
        return node;
    };
    const auto check = [](const ZEBTQDeserializer& read, const std::vector<Added>& expected) {
        expectListedByKey(read, expected);
        // Each key hands out its children in the order of addition; own names find nothing.
        for (const std::u16string key : {u"a", u"b", u"c1", u"z"}) {
            std::vector<int> values;
            for (const Added& e : expected)
                if (e.key == key)
                    values.push_back(e.value);
            for (const int want : values) {
                ZEBTQDeserializer* child = nullptr;
                int value = -1;
                ASSERT_EQ(read.GetElement(key, child, value), S_OK);
                EXPECT_EQ(value, want);
            }
        }
        for (const std::u16string own : {u"own", u"renamed", u"x"})
            EXPECT_FALSE(read.HasElement(own));
    };
    for (const int ownNamed : {3, 12, 80}) {
        SCOPED_TRACE(ownNamed);
        {
            std::vector<Added> expected;
            const std::unique_ptr<MemoryReader> node = build(ownNamed, expected);
            check(*node, expected);
        }
        {
            // The node joins a larger tree.
            std::vector<Added> expected;
            MemoryReader larger;
            for (int i = 0; i < 200; ++i)
                larger.addChild(numbered(u"other", i))->setValue(i);
            const MemoryReader* joined = larger.addChild(u"node", build(ownNamed, expected).release());
            check(*joined, expected);
        }
        {
            // A larger part joins the node.
            std::vector<Added> expected;
            const std::unique_ptr<MemoryReader> node = build(ownNamed, expected);
            auto part = std::make_unique<MemoryReader>();
            for (int i = 0; i < 300; ++i)
                part->addChild(numbered(u"p", i))->setValue(i);
            part->setValue(static_cast<int>(expected.size()));
            expected.push_back({u"zz", u"", static_cast<int>(expected.size())});
            node->addChild(u"zz", part.release());
            check(*node, expected);
            ZEBTQDeserializer* added = nullptr;
            ASSERT_EQ(node->GetElement(u"zz", added), S_OK);
            ASSERT_NE(added, nullptr);
            EXPECT_TRUE(added->HasElement(u"p299"));
        }
    }
}

// Attributes of every type, one replaced by another of another type, read the same on a node built
// on its own, once it joins a larger tree and once a larger part joins it.
TEST(ReaderTreeBuilding, AttributesOfEveryTypeSurviveJoining) {
    const auto build = [] {
        auto node = std::make_unique<MemoryReader>();
        node->addAttribute(u"d", 2.5);
        node->addAttribute(u"i", -7);
        node->addAttribute(u"b", true);
        node->addAttribute(u"s", u"text");
        node->addAttribute(u"swapped", 1.25);
        node->addAttribute(u"swapped", 9);
        node->addAttribute(u"again", 4);
        node->addAttribute(u"again", -0.5);
        return node;
    };
    const auto check = [](const ZEBTQDeserializer& node) {
        double d = 0;
        int i = 0;
        bool b = false;
        std::u16string text;
        EXPECT_EQ(node.GetAttribute(u"d", d), S_OK);
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(node.GetAttribute(u"i", i), S_OK);
        EXPECT_EQ(i, -7);
        EXPECT_EQ(node.GetAttribute(u"b", b), S_OK);
        EXPECT_TRUE(b);
        EXPECT_EQ(node.GetAttribute(u"s", text), S_OK);
        EXPECT_EQ(text, u"text");
        EXPECT_EQ(node.GetAttribute(u"swapped", i), S_OK);
        EXPECT_EQ(i, 9);
        EXPECT_EQ(node.GetAttribute(u"again", d), S_OK);
        EXPECT_EQ(d, -0.5);
        zebtq_test::ReportCapture reports;
        EXPECT_EQ(node.GetAttribute(u"swapped", d), E_FAIL);
    };
    check(*build());
    MemoryReader larger;
    for (int i = 0; i < 100; ++i)
        larger.addChild(numbered(u"other", i))->addAttribute(u"d", 0.25 * i);
    check(*larger.addChild(u"node", build().release()));
    const std::unique_ptr<MemoryReader> node = build();
    auto part = std::make_unique<MemoryReader>();
    for (int i = 0; i < 100; ++i)
        part->addChild(numbered(u"p", i))->addAttribute(u"d", 0.5 * i);
    node->addChild(u"part", part.release());
    check(*node);
    double d = 0;
    ZEBTQDeserializer* p99 = nullptr;
    ZEBTQDeserializer* added = nullptr;
    node->GetElement(u"part", added);
    ASSERT_NE(added, nullptr);
    added->GetElement(u"p99", p99);
    ASSERT_NE(p99, nullptr);
    EXPECT_EQ(p99->GetAttribute(u"d", d), S_OK);
    EXPECT_EQ(d, 49.5);
}

// Children of a few names added in a mixed order are sorted by name keeping the order of addition
// within a name, for as few children as are sorted in place and for many more.
TEST(ReaderTreeBuilding, SortingKeepsTheOrderOfAdditionWithinAName) {
    const char16_t* const names[] = {u"m", u"b", u"m", u"a", u"b", u"m", u"c", u"a"};
    for (const int count : {2, 5, 8, 9, 23, 24, 25, 64, 65, 300}) {
        SCOPED_TRACE(count);
        MemoryReader node;
        std::vector<Added> added;
        for (int i = 0; i < count; ++i) {
            const std::u16string name = names[(i * 5 + i / 8) % 8];
            node.addChild(name)->setValue(i);
            added.push_back({name, name, i});
        }
        expectListedByKey(node, added);
        for (const char16_t* name : {u"a", u"b", u"c", u"m"}) {
            ZEBTQDeserializer::ChildList::const_iterator begin;
            ZEBTQDeserializer::ChildList::const_iterator end;
            ASSERT_EQ(node.GetElements(name, begin, end), S_OK);
            int last = -1;
            for (auto it = begin; it != end; ++it) {
                int value = -1;
                (*it)->GetValue(value);
                EXPECT_GT(value, last);
                last = value;
            }
        }
    }
}

// The getters of another type than the value's give what a fresh variant holds, on writer nodes as
// on their attributes.
TEST(SerializerValues, GettersOfAnotherTypeGiveTheVariantsDefaults) {
    MemoryWriter root;
    ZEBTQSerializer* child = nullptr;
    root.AddElement(u"d", child, 2.5);
    child = nullptr;
    root.AddElement(u"i", child, 7);
    root.AddAttribute(u"d", 2.5);
    root.AddAttribute(u"s", u"text");
    const MemoryWriter* real = root.child(0);
    EXPECT_EQ(real->valueInt(), -1);
    EXPECT_FALSE(real->valueBool());
    EXPECT_EQ(real->valueString(), u"");
    EXPECT_EQ(root.child(1)->valueDouble(), -1.0);
    EXPECT_EQ(root.attributeInt(0), -1);
    EXPECT_EQ(root.attributeString(0), u"");
    EXPECT_EQ(root.attributeDouble(1), -1.0);
    EXPECT_FALSE(root.attributeBool(1));
}

} // namespace
