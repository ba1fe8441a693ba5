// Points and vectors written as three coordinate elements and read back.
#include "Services/ServicesTestSupport.h"

#include "ZEBTQEntities/ZEBTQSerializationServices.h"

#include <gtest/gtest.h>

#include <array>

using namespace zebtq_test;

namespace {

using Services = ZEBTQSerializationServices;

// Runs one set of tests over both points and vectors, each kind supplying its type and the names
// of its three coordinate children. Serialize writes a named element holding those children, and
// Deserialize finds the element by name and reads them back. A missing element or a null node
// fails the call. A coordinate that cannot be written or read only files a report: the call still
// returns S_OK, and on reading the output keeps its old value there.
struct PointKind {
    using Type = ZEBMathPoint;
    static constexpr std::array<const char16_t*, 3> names = {u"Px", u"Py", u"Pz"};
};
struct VectorKind {
    using Type = ZEBMathVector;
    static constexpr std::array<const char16_t*, 3> names = {u"Vx", u"Vy", u"Vz"};
};

// Instantiated once per kind. Tests reach its members through TestFixture:: because the base class
// depends on a template parameter, where plain names are not looked up.
template <class Kind> class GeometryServices : public ::testing::Test {
protected:
    using T = typename Kind::Type;

    static std::array<double, 3> coords(const T& value) {
        std::array<double, 3> c{};
        value.GetCoord(c[0], c[1], c[2]);
        return c;
    }
    // A reader node holding element `name` with the given coordinate children.
    static void addElement(MemoryReader& node, const std::u16string& name,
                           const std::vector<std::pair<int, double>>& coordinates) {
        MemoryReader* element = node.addChild(name);
        // The index, 0 to 2, selects the child's name, so leaving out a pair builds an element
        // without that coordinate: indices 0 and 2 give one with no y.
        for (const auto& [index, value] : coordinates)
            element->addChild(Kind::names[static_cast<std::size_t>(index)])->setValue(value);
    }
};

using Kinds = ::testing::Types<PointKind, VectorKind>;
// GoogleTest calls GetName for each type in the list, so that test names end in Point or Vector
// instead of a bare index.
class KindNames {
public:
    template <class Kind> static std::string GetName(int) {
        return std::is_same_v<Kind, PointKind> ? "Point" : "Vector";
    }
};
TYPED_TEST_SUITE(GeometryServices, Kinds, KindNames);

TYPED_TEST(GeometryServices, WritesThreeDoubleChildrenInOrder) {
    using T = typename TestFixture::T;
    MemoryWriter root;
    ZEBTQSerializer* node = &root;
    ReportCapture reports;
    ASSERT_EQ(Services::Serialize(node, T(1.5, -2.0, 0.1 + 0.2), u"Tip"), S_OK);
    EXPECT_EQ(node, &root) << "the node pointer is not changed";
    EXPECT_EQ(reports.count(), 0);
    ASSERT_EQ(root.childCount(), 1u);
    const MemoryWriter* element = root.child(0);
    EXPECT_EQ(element->name(), u"Tip");
    EXPECT_EQ(element->attributeCount(), 0u);
    ASSERT_EQ(element->childCount(), 3u);
    // The sum 0.1 + 0.2 is not exactly 0.3 in a double, so the expected value goes through the
    // same rounding as the written one.
    const double expected[3] = {1.5, -2.0, ZEBTQSerializer::RoundToPrecision(0.1 + 0.2)};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(element->child(i)->name(), TypeParam::names[i]);
        EXPECT_EQ(element->child(i)->type(), ZEBTQSerializationVariable::Double);
        EXPECT_EQ(element->child(i)->valueDouble(), expected[i]) << "rounded by the writer";
    }
}

TYPED_TEST(GeometryServices, RoundTripAndTheReadCursor) {
    using T = typename TestFixture::T;
    MemoryWriter root;
    ZEBTQSerializer* node = &root;
    ASSERT_EQ(Services::Serialize(node, T(1.0, 2.0, 3.0), u"At"), S_OK);
    ASSERT_EQ(Services::Serialize(node, T(-4.25, 0.0, 1e-13), u"Other"), S_OK);
    ASSERT_EQ(Services::Serialize(node, T(7.0, 8.0, 9.0), u"At"), S_OK);
    const auto tree = copyTree(root);
    ZEBTQDeserializer* reader = tree.get();

    ReportCapture reports;
    T first, other, second, third;
    // The order of these reads matters, since the reader remembers its place between calls.
    // Reading "Other" in between does not make "At" lose its place: the next "At" is still the
    // second one.
    EXPECT_EQ(Services::Deserialize(reader, u"At", {}, first), S_OK);
    EXPECT_EQ(Services::Deserialize(reader, u"Other", {}, other), S_OK);
    EXPECT_EQ(Services::Deserialize(reader, u"At", {}, second), S_OK);
    EXPECT_EQ(Services::Deserialize(reader, u"At", {}, third), S_OK);
    EXPECT_EQ(reader, tree.get());
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(first, T(1.0, 2.0, 3.0));
    EXPECT_EQ(second, T(7.0, 8.0, 9.0)) << "the second element of the name comes next";
    EXPECT_EQ(third, T(1.0, 2.0, 3.0)) << "past the last one the reader starts over";
    // The 1e-13 was rounded to zero when written, so it reads back as 0.0.
    EXPECT_EQ(other, T(-4.25, 0.0, 0.0));
}

TYPED_TEST(GeometryServices, MissingCoordinatesKeepTheOutputsValues) {
    using T = typename TestFixture::T;
    struct Case {
        const char* label;
        std::vector<std::pair<int, double>> present;
        std::array<double, 3> expected;
        int missing;
    };
    // The output starts at -7, -8, -9, so a kept coordinate shows which one it is. With no y, the
    // result is 1, -8, 3 and one report, and each further missing child adds a report.
    const Case cases[] = {
        {"all three", {{0, 1.0}, {1, 2.0}, {2, 3.0}}, {1.0, 2.0, 3.0}, 0},
        {"no y", {{0, 1.0}, {2, 3.0}}, {1.0, -8.0, 3.0}, 1},
        {"only z", {{2, 3.0}}, {-7.0, -8.0, 3.0}, 2},
        {"none", {}, {-7.0, -8.0, -9.0}, 3},
    };
    for (const Case& c : cases) {
        MemoryReader node;
        TestFixture::addElement(node, u"Tip", c.present);
        // Reading needs no more than a pointer to a const node, even though the reader keeps track
        // of its position.
        const ZEBTQDeserializer* reader = &node;
        T out(-7.0, -8.0, -9.0);
        ReportCapture reports;
        EXPECT_EQ(Services::Deserialize(reader, u"Tip", {}, out), S_OK) << c.label;
        EXPECT_EQ(TestFixture::coords(out), c.expected) << c.label;
        EXPECT_EQ(serviceReports(reports), c.missing) << c.label;
    }
}

TYPED_TEST(GeometryServices, ACoordinateThatIsNoDoubleIsReportedAndKept) {
    using T = typename TestFixture::T;
    MemoryReader node;
    MemoryReader* element = node.addChild(u"Tip");
    element->addChild(TypeParam::names[0])->setValue(u"one");
    element->addChild(TypeParam::names[1])->setValue(u"2.5"); // a number text converts
    element->addChild(TypeParam::names[2])->setValue(3);      // an Int is no double
    ZEBTQDeserializer* reader = &node;
    T out(-7.0, -8.0, -9.0);
    ReportCapture reports;
    EXPECT_EQ(Services::Deserialize(reader, u"Tip", {}, out), S_OK);
    // The bad x does not stop the reading: y still takes 2.5 from its text, while x and z keep -7
    // and -9 and file one report each.
    EXPECT_EQ(out, T(-7.0, 2.5, -9.0));
    EXPECT_EQ(serviceReports(reports), 2);
}

TYPED_TEST(GeometryServices, NoElementOrNoNodeFailsAndLeavesTheOutput) {
    using T = typename TestFixture::T;
    MemoryReader node;
    TestFixture::addElement(node, u"Other", {{0, 1.0}, {1, 2.0}, {2, 3.0}});
    ZEBTQDeserializer* reader = &node;
    ZEBTQDeserializer* noReader = nullptr;
    T out(-7.0, -8.0, -9.0);
    // One capture spans all three failing calls, so the expected counts below are running totals:
    // 1, 2, 3.
    ReportCapture reports;
    EXPECT_EQ(Services::Deserialize(reader, u"Tip", {}, out), E_FAIL);
    EXPECT_EQ(serviceReports(reports), 1);
    EXPECT_EQ(Services::Deserialize(noReader, u"Other", {}, out), E_FAIL);
    EXPECT_EQ(serviceReports(reports), 2);
    EXPECT_EQ(out, T(-7.0, -8.0, -9.0));

    ZEBTQSerializer* noWriter = nullptr;
    EXPECT_EQ(Services::Serialize(noWriter, out, u"Tip"), E_FAIL);
    EXPECT_EQ(serviceReports(reports), 3);
}

TYPED_TEST(GeometryServices, WritingGoesOnPastACoordinateThatCannotBeAdded) {
    using T = typename TestFixture::T;
    struct Case {
        int budget; // nodes the writer can still make
        HRESULT result;
        std::size_t elements;
        std::size_t coordinates;
        int reports;
    };
    // The element takes the first node and each coordinate one more. A budget of 3 thus pays for
    // the element, x and y, and z files the single report; a budget of 1 leaves three coordinates
    // to report. Once the element exists the result is S_OK, and what was written stays.
    const Case cases[] = {
        {0, E_FAIL, 0, 0, 1}, // not even the element
        {1, S_OK, 1, 0, 3},   // the element, no coordinate
        {3, S_OK, 1, 2, 1},   // "z" is missing
        {4, S_OK, 1, 3, 0},
    };
    for (const Case& c : cases) {
        LimitedWriter root(c.budget);
        ZEBTQSerializer* node = &root;
        ReportCapture reports;
        EXPECT_EQ(Services::Serialize(node, T(1.0, 2.0, 3.0), u"Tip"), c.result) << c.budget;
        EXPECT_EQ(serviceReports(reports), c.reports) << c.budget;
        ASSERT_EQ(root.childCount(), c.elements) << c.budget;
        // Without an element there is no child to look into.
        if (c.elements == 0)
            continue;
        const MemoryWriter* element = root.child(0);
        ASSERT_EQ(element->childCount(), c.coordinates) << c.budget;
        for (std::size_t i = 0; i < c.coordinates; ++i)
            EXPECT_EQ(element->child(i)->name(), TypeParam::names[i]);
    }
}

} // namespace
