// The writer node: rounding of doubles, elements, attributes, failures, versions and ownership.
#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

namespace {

using zebtq_test::MemoryWriter;
using zebtq_test::ReportCapture;
using Type = ZEBTQSerializationVariable::Type;

// Comparing bit patterns tells +0 from -0, which == treats as equal, and accepts no difference in
// the last digit.
std::uint64_t bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

struct RoundingCase {
    const char* label;
    double input;
    double expected;
};

const double infinity = std::numeric_limits<double>::infinity();

// The value is divided by 1e-12, rounded half away from zero and multiplied back: 1.5e-12 gives
// 1.5, then 2, then 2e-12. Magnitudes under 1e-12 become +0 first, since a quotient just below 1
// would otherwise round up to 1. A quotient too large for a double leaves the input as it is:
// 1e300 would need 1e312, while 1e296 gives 1e308 and still fits.
const RoundingCase roundingCases[] = {
    {"below the precision becomes +0", 0.4e-12, 0.0},
    {"negative below the precision becomes +0", -0.4e-12, 0.0},
    {"just under the precision becomes +0", std::nextafter(1e-12, 0.0), 0.0},
    {"just under the negative precision becomes +0", std::nextafter(-1e-12, 0.0), 0.0},
    {"negative zero becomes +0", -0.0, 0.0},
    {"the precision itself stays", 1e-12, 1e-12},
    {"the negative precision stays", -1e-12, -1e-12},
    {"half rounds away from zero", 1.5e-12, 2e-12},
    {"negative half rounds away from zero", -2.5e-12, -3e-12},
    {"positive half of 2.5", 2.5e-12, 3e-12},
    {"rounds down below the half", 3.3e-12, 3e-12},
    {"0.1 is the product 1e11 * 1e-12", 0.1, 0.09999999999999999},
    {"one stays", 1.0, 1.0},
    {"a large finite quotient", 1e296, 1e296},
    {"quotient overflows: kept", 1e300, 1e300},
    {"negative quotient overflows: kept", -1e300, -1e300},
    {"infinity kept", infinity, infinity},
    {"negative infinity kept", -infinity, -infinity},
};

TEST(SerializerRounding, MatchesTheProductBitForBit) {
    for (const RoundingCase& c : roundingCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(bits(ZEBTQSerializer::RoundToPrecision(c.input)), bits(c.expected))
            << ZEBTQSerializer::RoundToPrecision(c.input);
    }
    // The documented value is the product, not the double nearest to 0.1.
    EXPECT_NE(ZEBTQSerializer::RoundToPrecision(0.1), 0.1);
    // Ties the constant in the table to its calculation: 0.1 / 1e-12 rounds to 1e11, and
    // multiplying that back lands slightly below 0.1.
    EXPECT_EQ(bits(ZEBTQSerializer::RoundToPrecision(0.1)), bits(100000000000.0 * 1e-12));
}

// Kept out of the table because the bit pattern of a NaN is not fixed and a NaN does not equal
// itself, so only std::isnan can tell. Both signs are tried.
TEST(SerializerRounding, NaNStaysNaN) {
    EXPECT_TRUE(std::isnan(ZEBTQSerializer::RoundToPrecision(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(ZEBTQSerializer::RoundToPrecision(-std::numeric_limits<double>::quiet_NaN())));
}

// Sends the same table through a node, to show that both AddElement and AddAttribute round on the
// way in and that the value read back is already the rounded one.
TEST(SerializerRounding, AppliedByDoubleElementsAndAttributes) {
    MemoryWriter root;
    for (const RoundingCase& c : roundingCases) {
        SCOPED_TRACE(c.label);
        ZEBTQSerializer* child = nullptr;
        ASSERT_EQ(root.AddElement(u"d", child, c.input), S_OK);
        ASSERT_EQ(root.AddAttribute(u"d", c.input), S_OK);
        // Each pass adds one child and one attribute, so a single index serves for both lists.
        const std::size_t last = root.childCount() - 1;
        EXPECT_EQ(root.child(last)->type(), ZEBTQSerializationVariable::Double);
        EXPECT_EQ(bits(root.child(last)->valueDouble()), bits(c.expected));
        EXPECT_EQ(root.attributeType(last), ZEBTQSerializationVariable::Double);
        EXPECT_EQ(bits(root.attributeDouble(last)), bits(c.expected));
    }
    ZEBTQSerializer* child = nullptr;
    root.AddElement(u"nan", child, std::numeric_limits<double>::quiet_NaN());
    root.AddAttribute(u"nan", std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(root.findChild(u"nan")->valueDouble()));
    EXPECT_TRUE(std::isnan(root.attributeDouble(root.attributeCount() - 1)));
}

// A fresh node has type None, which is also the type of an element added without a value. Its
// version is the one its children inherit until SetVersion is called.
TEST(SerializerNode, StartsEmptyWithTheNewestVersion) {
    MemoryWriter root;
    EXPECT_EQ(root.name(), u"");
    EXPECT_EQ(root.type(), ZEBTQSerializationVariable::None);
    EXPECT_EQ(root.childCount(), 0u);
    EXPECT_EQ(root.attributeCount(), 0u);
    std::u16string version;
    EXPECT_EQ(root.GetVersion(version), S_OK);
    EXPECT_EQ(version, u"V4.1");
}

TEST(SerializerNode, ElementsKeepNameTypeValueAndOrder) {
    MemoryWriter root;
    // Six separate variables, because AddElement wants a null pointer on entry and because the
    // pointers are compared with the stored children later.
    ZEBTQSerializer* plain = nullptr;
    ZEBTQSerializer* text = nullptr;
    ZEBTQSerializer* literal = nullptr;
    ZEBTQSerializer* number = nullptr;
    ZEBTQSerializer* real = nullptr;
    ZEBTQSerializer* flag = nullptr;
    ASSERT_EQ(root.AddElement(u"plain", plain), S_OK);
    ASSERT_EQ(root.AddElement(u"text", text, std::u16string(u"hello")), S_OK);
    // A char16_t pointer converts to bool by a standard conversion, which overload resolution
    // prefers to building a u16string. Without an overload that takes the pointer, this element
    // would be stored as Bool true.
    ASSERT_EQ(root.AddElement(u"literal", literal, u"world"), S_OK); // a literal is text, not a bool
    ASSERT_EQ(root.AddElement(u"number", number, -12), S_OK);
    ASSERT_EQ(root.AddElement(u"real", real, 2.5), S_OK);
    ASSERT_EQ(root.AddElement(u"flag", flag, false), S_OK);

    ASSERT_EQ(root.childCount(), 6u);
    const ZEBTQSerializer* handed[] = {plain, text, literal, number, real, flag};
    const char16_t* names[] = {u"plain", u"text", u"literal", u"number", u"real", u"flag"};
    const Type types[] = {ZEBTQSerializationVariable::None,   ZEBTQSerializationVariable::String,
                          ZEBTQSerializationVariable::String, ZEBTQSerializationVariable::Int,
                          ZEBTQSerializationVariable::Double, ZEBTQSerializationVariable::Bool};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The pointer handed to the caller is the stored node itself, so adding to it later
        // changes the tree.
        EXPECT_EQ(root.child(i), handed[i]);
        EXPECT_EQ(root.child(i)->name(), names[i]);
        EXPECT_EQ(root.child(i)->type(), types[i]);
    }
    EXPECT_EQ(root.child(1)->valueString(), u"hello");
    EXPECT_EQ(root.child(2)->valueString(), u"world");
    EXPECT_EQ(root.child(3)->valueInt(), -12);
    EXPECT_EQ(root.child(4)->valueDouble(), 2.5);
    EXPECT_FALSE(root.child(5)->valueBool());
}

TEST(SerializerNode, ManyChildrenAndAttributesKeepTheirOrder) {
    // Crosses several growth steps of the vectors.
    MemoryWriter root;
    // Each value equals its position, so a lost, doubled or moved entry shows at its index.
    for (int i = 0; i < 100; ++i) {
        ZEBTQSerializer* child = nullptr;
        ASSERT_EQ(root.AddElement(u"n", child, i), S_OK);
        ASSERT_EQ(root.AddAttribute(u"a", i), S_OK);
    }
    ASSERT_EQ(root.childCount(), 100u);
    ASSERT_EQ(root.attributeCount(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(root.child(static_cast<std::size_t>(i))->valueInt(), i);
        EXPECT_EQ(root.attributeInt(static_cast<std::size_t>(i)), i);
    }
}

TEST(SerializerNode, AttributesOfOneNameAreAllKeptInOrder) {
    // The writer neither replaces nor merges: each call adds an entry with its own type, even
    // under a name already used. The reader differs here, as a later attribute of the same name
    // takes the place of the earlier one.
    MemoryWriter root;
    EXPECT_EQ(root.AddAttribute(u"a", 1), S_OK);
    EXPECT_EQ(root.AddAttribute(u"b", std::u16string(u"x")), S_OK);
    EXPECT_EQ(root.AddAttribute(u"a", u"two"), S_OK);
    EXPECT_EQ(root.AddAttribute(u"a", true), S_OK);
    EXPECT_EQ(root.AddAttribute(u"a", 0.5), S_OK);

    ASSERT_EQ(root.attributeCount(), 5u);
    const char16_t* names[] = {u"a", u"b", u"a", u"a", u"a"};
    const Type types[] = {ZEBTQSerializationVariable::Int, ZEBTQSerializationVariable::String,
                          ZEBTQSerializationVariable::String, ZEBTQSerializationVariable::Bool,
                          ZEBTQSerializationVariable::Double};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(root.attributeName(i), names[i]);
        EXPECT_EQ(root.attributeType(i), types[i]);
    }
    EXPECT_EQ(root.attributeInt(0), 1);
    EXPECT_EQ(root.attributeString(1), u"x");
    EXPECT_EQ(root.attributeString(2), u"two");
    EXPECT_TRUE(root.attributeBool(3));
    EXPECT_EQ(root.attributeDouble(4), 0.5);
    // The name "a" stands at positions 0, 2, 3 and 4, so number 2 counted from 0 is at position 3.
    EXPECT_EQ(root.findAttribute(u"a", 2), 3);
}

// Nodes of one name take blocks the size their namesake's parts came to: nodes that hold less, or
// far more, or add children and attributes in turns, keep every part in its order.
TEST(SerializerNode, NodesOfOneNameWithOtherShapesKeepTheirParts) {
    MemoryWriter root;
    struct Shape {
        int children;
        int attributes;
    };
    // The order of the shapes matters: the first sets a size, the next ones stay below it, {40,
    // 30} and {200, 5} go far beyond it, and small or empty ones follow the large.
    const Shape shapes[] = {{3, 2}, {0, 1}, {1, 0}, {40, 30}, {2, 2}, {0, 0}, {200, 5}, {3, 2}};
    for (const Shape& shape : shapes) {
        ZEBTQSerializer* node = nullptr;
        ASSERT_EQ(root.AddElement(u"Same", node), S_OK);
        // Runs to the larger of the two numbers, so children and attributes alternate until the
        // shorter kind is used up. Shape {3, 2} adds child, attribute, child, attribute, child.
        for (int k = 0; k < std::max(shape.children, shape.attributes); ++k) {
            ZEBTQSerializer* child = nullptr;
            if (k < shape.children)
                ASSERT_EQ(node->AddElement(u"c", child, k), S_OK);
            if (k < shape.attributes)
                ASSERT_EQ(node->AddAttribute(k % 2 == 0 ? u"a" : u"b", 1000 + k), S_OK);
        }
    }
    // Checking starts only when every node has been built, so a later node that wrote into an
    // earlier one's storage would be caught. Child values count from 0 and attribute values from
    // 1000, which keeps the two kinds from being mistaken for each other.
    ASSERT_EQ(root.childCount(), std::size(shapes));
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        SCOPED_TRACE(i);
        const MemoryWriter* node = root.child(i);
        ASSERT_EQ(node->childCount(), static_cast<std::size_t>(shapes[i].children));
        ASSERT_EQ(node->attributeCount(), static_cast<std::size_t>(shapes[i].attributes));
        for (int k = 0; k < shapes[i].children; ++k)
            EXPECT_EQ(node->child(static_cast<std::size_t>(k))->valueInt(), k);
        for (int k = 0; k < shapes[i].attributes; ++k) {
            EXPECT_EQ(node->attributeName(static_cast<std::size_t>(k)), k % 2 == 0 ? u"a" : u"b");
            EXPECT_EQ(node->attributeInt(static_cast<std::size_t>(k)), 1000 + k);
        }
    }
}

// Names and texts that the writer compares by a few of their code units first: those that agree
// there but differ elsewhere stay apart, and those that come again are the same.
TEST(SerializerNode, NamesAndTextsAlikeInPlacesStayApart) {
    const std::u16string longer(40, u'x');
    // "aXbcd" and "aYbcd" have the same length, start and end and differ only in the second unit;
    // the long text differs from its neighbour only by one more unit at the end. Repeated texts
    // are kept apart by others, so a match with just the previous text would not be enough.
    const std::u16string texts[] = {u"aXbcd",      u"aYbcd", u"aXbcd", u"",   u"aYbcd",   longer,
                                    longer + u"y", longer,   u"",      u"ab", u"a\u00e9", u"ab"};
    MemoryWriter root;
    // Each text serves as element name, element value, attribute name and attribute value, on the
    // root and on the child, so a mix-up in any of these roles would show.
    for (const std::u16string& text : texts) {
        ZEBTQSerializer* child = nullptr;
        ASSERT_EQ(root.AddElement(text, child, text), S_OK);
        ASSERT_EQ(child->AddAttribute(text, text), S_OK);
        ASSERT_EQ(root.AddAttribute(text, text), S_OK);
    }
    ASSERT_EQ(root.childCount(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        const MemoryWriter* child = root.child(i);
        EXPECT_EQ(child->name(), texts[i]);
        EXPECT_EQ(child->valueString(), texts[i]);
        EXPECT_EQ(child->attributeName(0), texts[i]);
        EXPECT_EQ(child->attributeString(0), texts[i]);
        EXPECT_EQ(root.attributeName(i), texts[i]);
        EXPECT_EQ(root.attributeString(i), texts[i]);
    }
}

// A writer that cannot make nodes.
class BarrenWriter : public MemoryWriter {
public:
    // AddElement gets its nodes from this virtual function, so returning null exercises the
    // failure that comes after the check of the caller's pointer.
    ZEBTQSerializer* CreateChild() override { return nullptr; }
};

// Two causes of failure share one list of calls: a pointer that is not null on entry, and a writer
// that cannot make a node. Either way the result is E_FAIL, the caller's pointer keeps its value
// and no child is added.
TEST(SerializerFailures, NonNullChildOnEntryFailsAndAddsNothing) {
    MemoryWriter root;
    MemoryWriter other;
    struct Case {
        const char* label;
        // The typed overloads report twice, once from making the element and once for themselves;
        // the plain one reports once.
        int reports;
        // A plain function pointer is enough, as the lambdas capture nothing. Each one fixes a
        // single AddElement overload.
        HRESULT (*add)(MemoryWriter&, ZEBTQSerializer*&);
    };
    const Case cases[] = {
        {"plain", 1, [](MemoryWriter& w, ZEBTQSerializer*& c) { return w.AddElement(u"e", c); }},
        {"string", 2, [](MemoryWriter& w, ZEBTQSerializer*& c) { return w.AddElement(u"e", c, u"v"); }},
        {"int", 2, [](MemoryWriter& w, ZEBTQSerializer*& c) { return w.AddElement(u"e", c, 1); }},
        {"double", 2, [](MemoryWriter& w, ZEBTQSerializer*& c) { return w.AddElement(u"e", c, 1.0); }},
        {"bool", 2, [](MemoryWriter& w, ZEBTQSerializer*& c) { return w.AddElement(u"e", c, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZEBTQSerializer* child = &other;
        ReportCapture capture;
        EXPECT_EQ(c.add(root, child), E_FAIL);
        EXPECT_EQ(capture.count(), c.reports);
        EXPECT_EQ(child, &other);
        EXPECT_EQ(root.childCount(), 0u);
    }

    // The same calls with a null pointer on entry, so the first check passes and only the missing
    // node can make them fail. The report counts stay the same.
    BarrenWriter barren;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("no node: ") + c.label);
        ZEBTQSerializer* child = nullptr;
        ReportCapture capture;
        MemoryWriter& asMemory = barren;
        EXPECT_EQ(c.add(asMemory, child), E_FAIL);
        EXPECT_EQ(capture.count(), c.reports);
        EXPECT_EQ(child, nullptr);
        EXPECT_EQ(barren.childCount(), 0u);
    }
}

// A writer node takes its version once, from its direct parent, when it is made. Later changes to
// the parent do not reach it, so SetVersion belongs before the first AddElement. A reader instead
// passes the version on again at each GetElement.
TEST(SerializerVersions, ChildrenTakeTheParentsVersionWhenMade) {
    MemoryWriter root;
    ZEBTQSerializer* early = nullptr;
    ASSERT_EQ(root.AddElement(u"early", early), S_OK);
    EXPECT_EQ(root.SetVersion(u"V2.1"), S_OK);
    ZEBTQSerializer* late = nullptr;
    ZEBTQSerializer* lateValue = nullptr;
    ASSERT_EQ(root.AddElement(u"late", late), S_OK);
    ASSERT_EQ(root.AddElement(u"lateValue", lateValue, 3), S_OK);
    ZEBTQSerializer* grandchild = nullptr;
    // Two levels below the change: the root gave V2.1 to `late`, which now gives it to this node.
    ASSERT_EQ(late->AddElement(u"g", grandchild, 1.0), S_OK);
    ZEBTQSerializer* underEarly = nullptr;
    ASSERT_EQ(early->AddElement(u"g", underEarly), S_OK);

    EXPECT_EQ(root.version(), u"V2.1");
    EXPECT_EQ(root.findChild(u"early")->version(), u"V4.1"); // made before the change
    EXPECT_EQ(root.findChild(u"late")->version(), u"V2.1");
    EXPECT_EQ(root.findChild(u"lateValue")->version(), u"V2.1");
    EXPECT_EQ(root.findChild(u"late")->findChild(u"g")->version(), u"V2.1");
    EXPECT_EQ(root.findChild(u"early")->findChild(u"g")->version(), u"V4.1"); // from its own parent
}

// A writer whose nodes count themselves, to see that the root deletes the whole tree.
class CountingWriter : public MemoryWriter {
public:
    static inline int live = 0;
    CountingWriter() { ++live; }
    ~CountingWriter() override { --live; }
    // Needed for the count to cover the whole tree: the nodes below the root are made here, and
    // without this override they would not be counting ones.
    ZEBTQSerializer* CreateChild() override { return new CountingWriter; }
};

// The five live nodes are the root, a and b below it, c below a and d below c, made by plain and
// typed calls alike. The inner block destroys the root, and the pointers a to d are not to be
// deleted by the caller.
TEST(SerializerNode, DeletingTheRootDeletesEveryNode) {
    {
        CountingWriter root;
        ZEBTQSerializer* a = nullptr;
        ZEBTQSerializer* b = nullptr;
        ZEBTQSerializer* c = nullptr;
        root.AddElement(u"a", a);
        root.AddElement(u"b", b, u"x");
        a->AddElement(u"c", c, 2);
        ZEBTQSerializer* d = nullptr;
        c->AddElement(u"d", d, true);
        EXPECT_EQ(CountingWriter::live, 5);
    }
    EXPECT_EQ(CountingWriter::live, 0);
}

} // namespace
