// Reading the "Coordinates" of axis systems, points, lines and planes from hand-built trees: keys
// that are missing, the temporaries that the groups of one class share, and vectors handed to the
// mathematics objects as read.
#include "Geometry/AnalyticKinds.h"

#include "support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zebtq_test;

namespace {

using Keyed = std::vector<std::pair<std::u16string, double>>;

struct Outcome {
    HRESULT status = E_FAIL;
    int familyReports = 0;
    int allReports = 0;
    int missing = 0;
};

// A node holding one class element of the kind whose "Coordinates" hold `present`.
template <class Kind> MemoryReader* addElement(MemoryReader& node, const Keyed& present) {
    MemoryReader* element = node.addChild(Kind::element);
    element->addAttribute(u"id", u"read");
    element->addAttribute(u"name", u"Read");
    element->addAttribute(u"isActive", u"yes");
    MemoryReader* coordinates = element->addChild(u"Coordinates");
    for (const auto& [key, value] : present)
        coordinates->addChild(key)->setValue(value);
    return coordinates;
}

// A new geometry of the kind, given `before` (when not empty), reads an element holding `present`.
template <class Kind> Values readKind(const Keyed& present, const Values& before, Outcome& outcome) {
    const QELSharedHandle<typename Kind::T> g = Kind::T::create(u"");
    if (!before.empty())
        Kind::set(*g, before);
    MemoryReader node;
    addElement<Kind>(node, present);
    ReportCapture reports;
    outcome.status = g->Deserialize(&node, ZEBTQIdentifierMap());
    outcome.familyReports = familyReports(reports);
    outcome.allReports = reports.count();
    outcome.missing = static_cast<int>(Kind::keys().size() - present.size());
    return Kind::get(*g);
}

struct ReadCase {
    const char* what;
    Values (*read)(const Keyed&, const Values&, Outcome&);
    Keyed present; // what "Coordinates" holds
    Values before; // set before reading; empty: the defaults
    Values expected;
};

const Keyed fullAxis = {{u"Ox", 1},  {u"Oy", 2},  {u"Oz", 3},  {u"D1x", 4},  {u"D1y", 5},  {u"D1z", 6},
                        {u"D2x", 7}, {u"D2y", 8}, {u"D2z", 9}, {u"D3x", 10}, {u"D3y", 11}, {u"D3z", 12}};

Keyed without(Keyed keyed, const std::vector<std::u16string>& keys) {
    for (const std::u16string& key : keys)
        std::erase_if(keyed, [&](const auto& entry) { return entry.first == key; });
    return keyed;
}

const ReadCase readCases[] = {
    {"point without Oy: 0 from the temporaries, not the y it held",
     &readKind<PointKind>,
     {{u"Ox", 1}, {u"Oz", 3}},
     {7, 8, 9},
     {1, 0, 3}},
    {"axis without D1y: the value read for Oy",
     &readKind<AxisSystemKind>,
     without(fullAxis, {u"D1y"}),
     {},
     {1, 2, 3, 4, 2, 6, 7, 8, 9, 10, 11, 12}},
    {"axis without Oy and D1y: 0 in both",
     &readKind<AxisSystemKind>,
     without(fullAxis, {u"Oy", u"D1y"}),
     {},
     {1, 0, 3, 4, 0, 6, 7, 8, 9, 10, 11, 12}},
    {"axis without D3z: the previous group's z, not the first's",
     &readKind<AxisSystemKind>,
     without(fullAxis, {u"D3z"}),
     {},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 9}},
    {"axis without D2x and D3x: D1x carried through both",
     &readKind<AxisSystemKind>,
     without(fullAxis, {u"D2x", u"D3x"}),
     {},
     {1, 2, 3, 4, 5, 6, 4, 8, 9, 4, 11, 12}},
    {"line without Dx: the value read for Ox",
     &readKind<LineKind>,
     {{u"Ox", -3}, {u"Oy", 1}, {u"Oz", 2}, {u"Dy", 0}, {u"Dz", 0}},
     {},
     {-3, 1, 2, -3, 0, 0}},
    {"plane without Nz: the plane is built on the normal (0, 0, Oz)",
     &readKind<PlaneKind>,
     {{u"Ox", 0.5}, {u"Oy", 0.25}, {u"Oz", 5}, {u"Nx", 0}, {u"Ny", 0}},
     {},
     {0.5, 0.25, 5, 0, 0, 1}},
    {"axis directions are handed over as read, not normalised",
     &readKind<AxisSystemKind>,
     {{u"Ox", 0},
      {u"Oy", 0},
      {u"Oz", 0},
      {u"D1x", 0},
      {u"D1y", 0},
      {u"D1z", 2},
      {u"D2x", 3},
      {u"D2y", 4},
      {u"D2z", 0},
      {u"D3x", 0},
      {u"D3y", 1e-200},
      {u"D3z", 0}},
     {},
     {0, 0, 0, 0, 0, 2, 3, 4, 0, 0, 1e-200, 0}},
    {"line direction is handed over as read, not normalised",
     &readKind<LineKind>,
     {{u"Ox", 0}, {u"Oy", 0}, {u"Oz", 0}, {u"Dx", 1e200}, {u"Dy", 0}, {u"Dz", 0}},
     {},
     {0, 0, 0, 1e200, 0, 0}},
    // "Coordinates" with none of the keys.
    {"empty: point at the origin", &readKind<PointKind>, {}, {7, 8, 9}, {0, 0, 0}},
    {"empty: axis with an origin and three directions of 0",
     &readKind<AxisSystemKind>,
     {},
     AxisSystemKind::sample(),
     Values(12, 0.0)},
    {"empty: line with a zero direction", &readKind<LineKind>, {}, LineKind::sample(), Values(6, 0.0)},
    {"empty: plane built on a zero normal (the library's default directions)",
     &readKind<PlaneKind>,
     {},
     PlaneKind::sample(),
     {0, 0, 0, 0, 0, 1}},
};

TEST(AnalyticReading, KeysAndTheSharedTemporaries) {
    for (const ReadCase& c : readCases) {
        SCOPED_TRACE(c.what);
        Outcome outcome;
        EXPECT_EQ(c.read(c.present, c.before, outcome), c.expected);
        EXPECT_EQ(outcome.status, S_OK) << "missing keys never fail the read";
        EXPECT_EQ(outcome.familyReports, outcome.missing) << "one report of the class per missing key";
        EXPECT_EQ(outcome.allReports, 2 * outcome.missing) << "and one of the reader node";
    }
}

TEST(AnalyticReading, KeyWithoutANumberCountsAsMissing) {
    const auto p = ZEBTQPoint::create(u"P");
    MemoryReader node;
    MemoryReader* coordinates = addElement<PointKind>(node, {{u"Ox", 1}, {u"Oz", 3}});
    coordinates->addChild(u"Oy")->setValue(u"north");
    ReportCapture reports;
    EXPECT_EQ(p->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
    EXPECT_EQ(familyReports(reports), 1);
    EXPECT_EQ(PointKind::get(*p), (Values{1, 0, 3}));
}

// Read before any other group, a missing origin component of the axis is 0: no value of a previous
// read of another geometry leaks into the temporaries.
TEST(AnalyticReading, TemporariesStartAtZeroForEveryRead) {
    Outcome outcome;
    readKind<AxisSystemKind>(fullAxis, {}, outcome);
    const Values second = readKind<AxisSystemKind>(without(fullAxis, {u"Ox"}), {}, outcome);
    EXPECT_EQ(second[0], 0.0);
    EXPECT_EQ(second[3], 4.0);
}

TEST(AnalyticReading, PlaneIsTheMathematicsPlaneOnTheOriginAndNormalRead) {
    const ZEBMathPoint origin(1, -2, 0.5);
    const ZEBMathVector normals[] = {{0, 0, 2}, {3, 4, 0}, {0, 0, 0}, {-1, 1e-200, 0}};
    for (const ZEBMathVector& normal : normals) {
        const auto p = ZEBTQPlane::create(u"P");
        MemoryReader node;
        addElement<PlaneKind>(node, {{u"Ox", origin.GetX()},
                                     {u"Oy", origin.GetY()},
                                     {u"Oz", origin.GetZ()},
                                     {u"Nx", normal.GetX()},
                                     {u"Ny", normal.GetY()},
                                     {u"Nz", normal.GetZ()}});
        ASSERT_EQ(p->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
        ZEBMathPlane plane;
        p->GetPlane(plane);
        EXPECT_EQ(plane, ZEBMathPlane(origin, normal)) << "normal " << testing::PrintToString(normal);
    }
}

// Two elements of one class under one node: each read takes the next one.
TEST(AnalyticReading, SuccessiveReadsTakeSuccessiveElements) {
    MemoryReader node;
    addElement<PointKind>(node, {{u"Ox", 1}, {u"Oy", 1}, {u"Oz", 1}});
    addElement<PointKind>(node, {{u"Ox", 2}, {u"Oy", 2}, {u"Oz", 2}});
    node.addChild(u"Line");
    const auto first = ZEBTQPoint::create(u"");
    const auto second = ZEBTQPoint::create(u"");
    ASSERT_EQ(first->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
    ASSERT_EQ(second->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
    EXPECT_EQ(PointKind::get(*first), (Values{1, 1, 1}));
    EXPECT_EQ(PointKind::get(*second), (Values{2, 2, 2}));
}

} // namespace
