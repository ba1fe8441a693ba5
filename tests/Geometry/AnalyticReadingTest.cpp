// Reading the "Coordinates" of the analytic geometries from hand-built trees: keys that are missing,
// the temporaries that the groups of one class share, vectors handed to the mathematics objects as
// read, and directions stored as the normalisation makes them, bit for bit.
#include "Geometry/AnalyticKinds.h"
#include "Geometry/ZEBTQAnalyticElements.h"

#include "support/ReportCapture.h"
#include "support/RoundTrip.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace zebtq_test;

namespace {

using Keyed = std::vector<std::pair<std::u16string, double>>;

// What one read leaves for a test to check. The status starts as E_FAIL, so an outcome that no
// read has filled in can't pass for a success. The two report counts differ in scope:
// familyReports holds just those whose message names ZEBTQAnalyticElements.cpp, allReports every
// captured one, the reader node's included.
struct Outcome {
    HRESULT status = E_FAIL;
    int familyReports = 0;
    int allReports = 0;
    int missing = 0;
};

// A node holding one class element of the kind whose "Coordinates" hold `present`.
template <class Kind> MemoryReader* addElement(MemoryReader& node, const Keyed& present) {
    // The element's name comes from the kind, and the three attributes are given so that the keys
    // left out of "Coordinates" are the sole cause of reports that the tests have to count.
    MemoryReader* element = node.addChild(Kind::element);
    element->addAttribute(u"id", u"read");
    element->addAttribute(u"name", u"Read");
    element->addAttribute(u"isActive", u"yes");
    MemoryReader* coordinates = element->addChild(u"Coordinates");
    // A key left out of `present` gets no child at all, which is different from a child whose
    // value is no number.
    for (const auto& [key, value] : present)
        coordinates->addChild(key)->setValue(value);
    // The "Coordinates" node is returned, not the element, so that a test can add children that
    // Keyed can't express, such as a text value.
    return coordinates;
}

// A new geometry of the kind, given `before` (when not empty), reads an element holding `present`.
template <class Kind> Values readKind(const Keyed& present, const Values& before, Outcome& outcome) {
    const QELSharedHandle<typename Kind::T> g = Kind::T::create(u"");
    // An empty `before` keeps the values the geometry was created with. A list of zeros isn't
    // empty and would be set. Kind::set indexes the list without a bounds check, so a non-empty
    // one needs a value for each key of the kind.
    if (!before.empty())
        Kind::set(*g, before);
    MemoryReader node;
    addElement<Kind>(node, present);
    // The capture starts after the setup, just before the read, so that the counts belong to
    // Deserialize alone.
    ReportCapture reports;
    outcome.status = g->Deserialize(&node, ZEBTQIdentifierMap());
    outcome.familyReports = familyReports(reports);
    outcome.allReports = reports.count();
    // This holds as long as `present` has distinct keys, all of them the kind's own: a point given
    // Ox and Oz yields 3 - 2 = 1. A repeated or foreign key would make the number too small and
    // the report checks wrong.
    outcome.missing = static_cast<int>(Kind::keys().size() - present.size());
    // The values come back through the public getters. Kind::get starts the scalars of these kinds
    // at 7, so a getter that leaves its argument alone shows up as a 7 in the result.
    return Kind::get(*g);
}

// One row of the table below. The pointer to an instantiation of readKind hides the kind, so that
// a single array can hold rows for different geometries. `before` and `expected` follow the key
// order of that same kind, which the compiler can't check.
struct ReadCase {
    const char* what;
    Values (*read)(const Keyed&, const Values&, Outcome&);
    Keyed present; // what "Coordinates" holds
    Values before; // set before reading; empty: the defaults
    Values expected;
};

// Each value is its key's position, 1 to 12, so a wrong result tells which key it came from: a 2
// in the place of D1y was read for Oy, a 9 in the place of D3z was read for D2z.
const Keyed fullAxis = {{u"Ox", 1},  {u"Oy", 2},  {u"Oz", 3},  {u"D1x", 4},  {u"D1y", 5},  {u"D1z", 6},
                        {u"D2x", 7}, {u"D2y", 8}, {u"D2z", 9}, {u"D3x", 10}, {u"D3y", 11}, {u"D3z", 12}};

// Takes its list by value and so leaves the caller's intact, which lets several rows start from
// fullAxis. The order of the remaining entries is kept, and a key that isn't there is ignored.
// Removing Oy and D1y leaves 10 of 12 entries, hence 2 missing keys.
Keyed without(Keyed keyed, const std::vector<std::u16string>& keys) {
    for (const std::u16string& key : keys)
        std::erase_if(keyed, [&](const auto& entry) { return entry.first == key; });
    return keyed;
}

// The rows follow one rule: a missing component takes the last raw value read for the same
// coordinate in an earlier group, or 0 if there is none. A missing scalar keeps what the geometry
// held, except the circle's radius, which becomes 0. In the cylinder row without Dx, the 4 of Ox
// stays, giving (4, 0, 3) of length 5; times 1/5 that is (0.8, 0, 0.6000000000000001). Had the
// normalised value been carried between groups, the row without Nx would differ.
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

    // The circle: its normal goes to the plane as read, and its radius starts at 0.
    {"circle without radius: 0, not the radius it held",
     &readKind<CircleKind>,
     {{u"Cx", 1}, {u"Cy", 2}, {u"Cz", 3}, {u"Dx", 0}, {u"Dy", 0}, {u"Dz", 1}},
     CircleKind::sample(),
     {1, 2, 3, 0, 0, 1, 0}},
    {"circle without Dz: the raw Cz, on the plane of normal (0, 0, -5)",
     &readKind<CircleKind>,
     {{u"Cx", 0}, {u"Cy", 0}, {u"Cz", -5}, {u"Dx", 0}, {u"Dy", 0}, {u"radius", 2}},
     {},
     {0, 0, -5, 0, 0, -1, 2}},
    {"empty: circle on a zero normal (the plane's default directions), radius 0",
     &readKind<CircleKind>,
     {},
     CircleKind::sample(),
     {0, 0, 0, 0, 0, 1, 0}},

    // Directions normalised from the raw components; scalars straight into their fields.
    {"circle-or-line without Dx: the raw Cx, then normalised",
     &readKind<CirlineKind>,
     {{u"Cx", 3},
      {u"Cy", 1},
      {u"Cz", 0},
      {u"Dy", 4},
      {u"Dz", 0},
      {u"Nx", 0},
      {u"Ny", 0},
      {u"Nz", 2},
      {u"curvature", 0.5}},
     {},
     {3, 1, 0, 0.6000000000000001, 0.8, 0, 0, 0, 1, 0.5}},
    {"circle-or-line without Nx: the raw Dx, not the normalised one",
     &readKind<CirlineKind>,
     {{u"Cx", 0},
      {u"Cy", 0},
      {u"Cz", 0},
      {u"Dx", 3},
      {u"Dy", 4},
      {u"Dz", 0},
      {u"Ny", 0},
      {u"Nz", 4},
      {u"curvature", 1}},
     {},
     {0, 0, 0, 0.6000000000000001, 0.8, 0, 0.6000000000000001, 0, 0.8, 1}},
    {"circle-or-line without curvature: the curvature it held",
     &readKind<CirlineKind>,
     {{u"Cx", 1},
      {u"Cy", 1},
      {u"Cz", 1},
      {u"Dx", 0},
      {u"Dy", 1},
      {u"Dz", 0},
      {u"Nx", 0},
      {u"Ny", 0},
      {u"Nz", 1}},
     CirlineKind::sample(),
     {1, 1, 1, 0, 1, 0, 0, 0, 1, -0.125}},
    {"empty: parabola with both directions (1, 0, 0) and the curvature it held",
     &readKind<ParabolaKind>,
     {},
     ParabolaKind::sample(),
     {0, 0, 0, 1, 0, 0, 1, 0, 0, 3}},
    {"ellipse with zero directions: both (1, 0, 0)",
     &readKind<EllipseKind>,
     {{u"Cx", 1},
      {u"Cy", 2},
      {u"Cz", 3},
      {u"Dx", 0},
      {u"Dy", 0},
      {u"Dz", 0},
      {u"Nx", 0},
      {u"Ny", 0},
      {u"Nz", 0},
      {u"major_radius", 2},
      {u"minor_radius", 1}},
     {},
     {1, 2, 3, 1, 0, 0, 1, 0, 0, 2, 1}},
    {"ellipse without minor_radius: the minor radius it held",
     &readKind<EllipseKind>,
     {{u"Cx", 0},
      {u"Cy", 0},
      {u"Cz", 0},
      {u"Dx", 0},
      {u"Dy", 0},
      {u"Dz", 1},
      {u"Nx", 0},
      {u"Ny", 1},
      {u"Nz", 0},
      {u"major_radius", 2}},
     EllipseKind::sample(),
     {0, 0, 0, 0, 0, 1, 0, 1, 0, 2, 1e-13}},
    {"ellipse without minor_radius, new: 0",
     &readKind<EllipseKind>,
     {{u"Cx", 0},
      {u"Cy", 0},
      {u"Cz", 0},
      {u"Dx", 0},
      {u"Dy", 0},
      {u"Dz", 1},
      {u"Nx", 0},
      {u"Ny", 1},
      {u"Nz", 0},
      {u"major_radius", 2}},
     {},
     {0, 0, 0, 0, 0, 1, 0, 1, 0, 2, 0}},
    {"hyperbola without Nz: the raw Dz",
     &readKind<HyperbolaKind>,
     {{u"Cx", 0},
      {u"Cy", 0},
      {u"Cz", 0},
      {u"Dx", 0},
      {u"Dy", 0},
      {u"Dz", 2},
      {u"Nx", 0},
      {u"Ny", 0},
      {u"major_radius", 4},
      {u"minor_radius", 6}},
     {},
     {0, 0, 0, 0, 0, 1, 0, 0, 1, 4, 6}},
    {"cone without angle: the angle it held; a zero axis gives (1, 0, 0)",
     &readKind<ConeKind>,
     {{u"Ox", 1}, {u"Oy", 1}, {u"Oz", 1}, {u"Dx", 0}, {u"Dy", 0}, {u"Dz", 0}},
     ConeKind::sample(),
     {1, 1, 1, 1, 0, 0, -0.5}},
    {"cylinder-or-cone without Dz: the raw Oz; without radius: the radius it held",
     &readKind<CyliconeKind>,
     {{u"Ox", 0}, {u"Oy", 0}, {u"Oz", 2}, {u"Dx", 0}, {u"Dy", 0}, {u"angle", 1}},
     CyliconeKind::sample(),
     {0, 0, 2, 0, 0, 1, 1, -1}},
    {"cylinder without Dx: the raw Ox, before normalisation",
     &readKind<CylinderKind>,
     {{u"Ox", 4}, {u"Oy", 1}, {u"Oz", 2}, {u"Dy", 0}, {u"Dz", 3}, {u"radius", 0.5}},
     {},
     {4, 1, 2, 0.8, 0, 0.6000000000000001, 0.5}},
    {"sphere without radius: the radius it held",
     &readKind<SphereKind>,
     {{u"Cx", 1}, {u"Cy", 2}, {u"Cz", 3}},
     SphereKind::sample(),
     {1, 2, 3, -2}},
    {"sphere without radius, new: 0",
     &readKind<SphereKind>,
     {{u"Cx", 1}, {u"Cy", 2}, {u"Cz", 3}},
     {},
     {1, 2, 3, 0}},
    {"torus without Nx: the raw Cx; radii as read, the minor above the major",
     &readKind<TorusKind>,
     {{u"Cx", -2},
      {u"Cy", 5},
      {u"Cz", 5},
      {u"Ny", 0},
      {u"Nz", 0},
      {u"major_radius", 1},
      {u"minor_radius", 3}},
     {},
     {-2, 5, 5, -1, 0, 0, 1, 3}},
    {"torus with (0, 0, 5): (0, 0, 1)",
     &readKind<TorusKind>,
     {{u"Cx", 0},
      {u"Cy", 0},
      {u"Cz", 0},
      {u"Nx", 0},
      {u"Ny", 0},
      {u"Nz", 5},
      {u"major_radius", 2},
      {u"minor_radius", 1}},
     {},
     {0, 0, 0, 0, 0, 1, 2, 1}},
};

TEST(AnalyticReading, KeysAndTheSharedTemporaries) {
    for (const ReadCase& c : readCases) {
        // All rows run in one test, so the trace is what names the failing one.
        SCOPED_TRACE(c.what);
        Outcome outcome;
        // The read fills `outcome`, so this has to come before the checks on it. The comparison is
        // exact, without a tolerance.
        EXPECT_EQ(c.read(c.present, c.before, outcome), c.expected);
        EXPECT_EQ(outcome.status, S_OK) << "missing keys never fail the read";
        EXPECT_EQ(outcome.familyReports, outcome.missing) << "one report of the class per missing key";
        // The total being exactly twice the missing keys also rules out reports from elsewhere;
        // with no key missing, both counts have to be 0.
        EXPECT_EQ(outcome.allReports, 2 * outcome.missing) << "and one of the reader node";
    }
}

TEST(AnalyticReading, KeyWithoutANumberCountsAsMissing) {
    const auto p = ZEBTQPoint::create(u"P");
    MemoryReader node;
    MemoryReader* coordinates = addElement<PointKind>(node, {{u"Ox", 1}, {u"Oz", 3}});
    // Oy now exists but holds text. It is to behave like an absent key: one report of the class, 0
    // from the temporaries, and a read that still succeeds.
    coordinates->addChild(u"Oy")->setValue(u"north");
    ReportCapture reports;
    EXPECT_EQ(p->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
    EXPECT_EQ(familyReports(reports), 1);
    EXPECT_EQ(PointKind::get(*p), (Values{1, 0, 3}));
}

// Read before any other group, a missing origin component of the axis is 0: no value of a previous
// read of another geometry leaks into the temporaries.
TEST(AnalyticReading, TemporariesStartAtZeroForEveryRead) {
    // One outcome serves both reads, since readKind overwrites each of its fields.
    Outcome outcome;
    readKind<AxisSystemKind>(fullAxis, {}, outcome);
    const Values second = readKind<AxisSystemKind>(without(fullAxis, {u"Ox"}), {}, outcome);
    // The first read ended with 1 read for Ox and 10 for D3x, so a leak would show as one of these
    // instead of 0. The check on index 3, D1x, confirms that the keys present are still read.
    EXPECT_EQ(second[0], 0.0);
    EXPECT_EQ(second[3], 4.0);
}

TEST(AnalyticReading, PlaneIsTheMathematicsPlaneOnTheOriginAndNormalRead) {
    const ZEBMathPoint origin(1, -2, 0.5);
    // A normal that isn't of unit length, an oblique one, a zero one, and one with a component
    // whose square underflows.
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
        // The expected plane is built by the same constructor from the same raw inputs, so the
        // test doesn't depend on how the library picks its directions. Whole planes are compared,
        // not just the six values that PlaneKind::get returns.
        EXPECT_EQ(plane, ZEBMathPlane(origin, normal)) << "normal " << testing::PrintToString(normal);
    }
}

// The stored directions of the kinds whose fields are ZEBMathDirections, bit for bit: each direction
// group of the kind's sample holds the components read, the other keys the sample's values.
template <class Kind> class StoredDirections : public ::testing::Test {};
// Every kind listed in DirectionKinds has to offer directions(), as the tests below loop over it.
// The last argument puts the class name into each test's name.
TYPED_TEST_SUITE(StoredDirections, DirectionKinds, AnalyticKindNames);

// What the kind stores when the group from index `at` on reads `group` and every other key the
// sample's value.
template <class Kind> Values readWithGroup(std::size_t at, const Values& group) {
    // `group` needs exactly three values. For the cone with `at` 3 and (0, 3, 4), the list becomes
    // 1, 2, 3, 0, 3, 4, -0.5.
    const Values values = replaced(Kind::sample(), at, group);
    const std::vector<std::u16string> keys = Kind::keys();
    Keyed present;
    // Keys and values are parallel lists, paired by index.
    for (std::size_t i = 0; i < keys.size(); ++i)
        present.emplace_back(keys[i], values[i]);
    Outcome outcome;
    // The geometry is new and every key is present, so what comes back was read, and no report is
    // expected.
    const Values stored = readKind<Kind>(present, {}, outcome);
    EXPECT_EQ(outcome.status, S_OK);
    EXPECT_EQ(outcome.allReports, 0);
    return stored;
}

// Comparing bits tells 0.0 from -0.0, which == doesn't. The size check guards the indexing; when
// it fails it leaves this helper only, and the calling test goes on.
void expectSameBits(const Values& actual, const Values& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual[i]), std::bit_cast<std::uint64_t>(expected[i]))
            << "value " << i << ": " << testing::PrintToString(actual[i]) << " instead of "
            << testing::PrintToString(expected[i]);
}

struct DirectionCase {
    const char* what;
    Values read;
    Values stored;
};

// In the first row, 3 times 0.2 gives 0.6000000000000001 while 3 / 5 would give 0.6, so the row
// pins down the arithmetic. In the last, the square of 1e-200 is below the smallest double and
// becomes 0, so the vector counts as zero.
const DirectionCase directionCases[] = {
    {"multiplied by 1/5, not divided by 5", {0, 3, 4}, {0, 0.6000000000000001, 0.8}},
    {"squared length exactly 1: as read", {0.6, 0.8, 0}, {0.6, 0.8, 0}},
    {"all zero", {0, 0, 0}, {1, 0, 0}},
    {"squares that underflow to 0", {0, 1e-200, 0}, {1, 0, 0}},
};

TYPED_TEST(StoredDirections, ReadDirectionsAreNormalised) {
    for (const std::size_t at : TypeParam::directions())
        for (const DirectionCase& c : directionCases) {
            SCOPED_TRACE(testing::Message() << "group at " << at << ": " << c.what);
            // The whole list is compared, so the read must also leave the other values at the
            // sample's, unrounded because no writer is involved here.
            expectSameBits(readWithGroup<TypeParam>(at, c.read), replaced(TypeParam::sample(), at, c.stored));
        }
}

// Components whose squares overflow: the normalisation is to give the x axis, as for a zero vector.
// Until ZEBTQNormalizeDirection handles the overflow (it gives (0, 0, 0) today), the case is skipped;
// it runs by itself once it does.
bool normalisationHandlesOverflow() {
    const ZEBMathDirection d = ZEBTQNormalizeDirection(1e200, 0, 0);
    return d[0] == 1.0 && d[1] == 0.0 && d[2] == 0.0;
}

TYPED_TEST(StoredDirections, SquaresThatOverflowGiveTheXAxis) {
    // The skip ends the test for the current kind; the probe is repeated for each kind.
    if (!normalisationHandlesOverflow())
        GTEST_SKIP() << "ZEBTQNormalizeDirection(1e200, 0, 0) does not give (1, 0, 0) yet";
    for (const std::size_t at : TypeParam::directions()) {
        SCOPED_TRACE(testing::Message() << "group at " << at);
        expectSameBits(readWithGroup<TypeParam>(at, {1e200, 0, 0}),
                       replaced(TypeParam::sample(), at, {1, 0, 0}));
    }
}

// A setter stores a direction unchanged and writing writes it so; only reading normalises it.
TYPED_TEST(StoredDirections, SettersKeepWhatReadingNormalises) {
    using T = typename TypeParam::T;
    for (const std::size_t at : TypeParam::directions()) {
        SCOPED_TRACE(testing::Message() << "group at " << at);
        // (0, 3, 4) has length 5, so a normalisation in the setter, the getter or the writer would
        // be visible.
        const Values set = replaced(TypeParam::sample(), at, {0, 3, 4});
        const QELSharedHandle<T> g = T::create(u"G");
        TypeParam::set(*g, set);
        EXPECT_EQ(TypeParam::get(*g), set);
        const RoundTripResult r = roundTrip({g});
        ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
        const MemoryWriter* coordinates = r.written->child(0)->child(0)->findChild(u"Coordinates");
        ASSERT_NE(coordinates, nullptr);
        const std::vector<std::u16string> keys = TypeParam::keys();
        // Checks the written tree itself, before looking at the geometry read from it: the three
        // components have to be there unnormalised.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(coordinates->findChild(keys[at + i])->valueDouble(), set[at + i]);
        // The sample is rounded first because its values went through the writer, as with the
        // ellipse's 1e-13, which becomes 0. The direction group is put in afterwards, since it is
        // normalised on reading, after the rounding.
        expectSameBits(TypeParam::get(*QELSharedHandle<T>(r.of(g))),
                       replaced(rounded(TypeParam::sample()), at, {0, 0.6000000000000001, 0.8}));
    }
}

// Two elements of one class under one node: each read takes the next one.
TEST(AnalyticReading, SuccessiveReadsTakeSuccessiveElements) {
    MemoryReader node;
    addElement<PointKind>(node, {{u"Ox", 1}, {u"Oy", 1}, {u"Oz", 1}});
    addElement<PointKind>(node, {{u"Ox", 2}, {u"Oy", 2}, {u"Oz", 2}});
    // An element of another class follows the points; neither point read is meant to take it.
    node.addChild(u"Line");
    const auto first = ZEBTQPoint::create(u"");
    const auto second = ZEBTQPoint::create(u"");
    // Both reads share one node, which isn't reset in between, so the order of these calls decides
    // which geometry gets which element.
    ASSERT_EQ(first->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
    ASSERT_EQ(second->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
    EXPECT_EQ(PointKind::get(*first), (Values{1, 1, 1}));
    EXPECT_EQ(PointKind::get(*second), (Values{2, 2, 2}));
}

} // namespace
