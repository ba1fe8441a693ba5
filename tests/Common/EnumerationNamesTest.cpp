/*
 * Checks the conversions between enumeration values and their names against a table of expected
 * names. Each row pairs the names, listed in value order, with two small functions that call the
 * conversions for one enumeration through int, so the same loops can run over all rows. One test
 * goes through the known values both ways, one feeds values and texts outside the table, and the
 * last one looks at names that several enumerations share.
 */
#include "Common/ZEBTQEnumerationNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One row per table: its expected names in value order, and its two conversions.
struct Table {
    // Printed with the value when an expectation fails, since the loops would otherwise not show
    // which row was at fault.
    const char* enumeration;
    std::vector<std::u16string> names;
    // Working in int gives the rows one common type, although each conversion has its own
    // enumeration type.
    std::function<std::u16string(int)> toString;
    std::function<int(std::u16string)> fromString;
};

// Builds the function and type names from one word: Alignment gives AlignmentToString,
// AlignmentFromString and ZEBTQAlignment::Enum. The names arrive as variable arguments because
// their number differs from row to row.
#define ZEBTQ_TABLE(Name, ...)                                                                               \
    Table {                                                                                                  \
#Name, {__VA_ARGS__}, [](int v) { return Name##ToString(static_cast<ZEBTQ##Name::Enum>(v)); },       \
            [](std::u16string s) { return static_cast<int>(Name##FromString(std::move(s))); }       \
    }

const std::vector<Table>& tables() {
    // A name's position is its expected value, so the order here must be that of the enumeration:
    // in BodyOrientation, "Out" is 0 and "In" is 1.
    static const std::vector<Table> all = {
        ZEBTQ_TABLE(Alignment, u"NotSpecified", u"Specified", u"Align", u"AntiAlign"),
        ZEBTQ_TABLE(BodyOrientation, u"Out", u"In"),
        ZEBTQ_TABLE(CircleTorusOrientation, u"NotSpecified", u"Parallel", u"Perpendicular"),
        ZEBTQ_TABLE(CollisionRuleType, u"DefaultCollision", u"CollisionReaction", u"CollisionNoReaction",
                    u"NoCollisionNoReaction"),
        ZEBTQ_TABLE(CurveOrientation, u"Positive", u"Negative"),
        ZEBTQ_TABLE(HalfSpace, u"NotSpecified", u"Positive", u"Negative"),
        ZEBTQ_TABLE(HingeMode, u"NotSpecified", u"Parallel", u"Coincident"),
        ZEBTQ_TABLE(MotorTargetType, u"NotSpecified", u"PositionTarget", u"VelocityTarget",
                    u"AccelerationTarget"),
        ZEBTQ_TABLE(PhysicalQuantity, u"NoPhysicalQuantity", u"Length", u"Mass", u"Time", u"ElectricCharge",
                    u"LuminousIntensity", u"Temperature", u"Angle", u"Area", u"Volume", u"Velocity",
                    u"AngularVelocity", u"Acceleration", u"AngularAcceleration", u"Force", u"Energy",
                    u"Torque", u"Power", u"Density", u"Pressure", u"Momentum", u"Inertia", u"LuminousFlux",
                    u"Illumination", u"Entropy", u"VolumeRateOfFlow", u"KinematicViscosity",
                    u"DynamicViscosity", u"SpecificWeight", u"LinearStiffness", u"AngularStiffness",
                    u"LinearDamping", u"AngularDamping"),
        ZEBTQ_TABLE(SelectedAxis, u"X", u"Y", u"Z", u"XNeg", u"YNeg", u"ZNeg"),
        ZEBTQ_TABLE(SelectedPlane, u"XY", u"YZ", u"ZX"),
        ZEBTQ_TABLE(SpringBehavior, u"Bidirectional", u"ExtensionFree", u"CompressionFree", u"ExtensionLock",
                    u"CompressionLock"),
        ZEBTQ_TABLE(SurfaceOrientation, u"NotSpecified", u"Positive", u"Negative"),
        ZEBTQ_TABLE(VariableType, u"Free", u"Constant", u"Controlled"),
    };
    return all;
}

TEST(EnumerationNames, EveryRowConvertsBothWays) {
    // Guards against a lost row; adding a table means raising this number.
    ASSERT_EQ(tables().size(), 14u);
    for (const Table& table : tables()) {
        for (int value = 0; value < static_cast<int>(table.names.size()); ++value) {
            EXPECT_EQ(table.toString(value), table.names[static_cast<std::size_t>(value)])
                << table.enumeration << " " << value;
            EXPECT_EQ(table.fromString(table.names[static_cast<std::size_t>(value)]), value)
                << table.enumeration << " " << value;
        }
    }
}

TEST(EnumerationNames, UnknownValuesAndNamesFallBackToRowZero) {
    for (const Table& table : tables()) {
        const int n = static_cast<int>(table.names.size());
        // One below the range, one just past it and one far beyond. For BodyOrientation these are
        // -1, 2 and 102, and each must give "Out".
        for (int value : {-1, n, n + 100})
            EXPECT_EQ(table.toString(value), table.names[0]) << table.enumeration << " " << value;
        // Uses the second name because the first one converts to 0 anyway and could not reveal a
        // wrong match.
        const std::u16string first = table.names.size() > 1 ? table.names[1] : table.names[0];
        std::u16string lower = first;
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
        // Names must match exactly, with no trimming and no folding of case. For BodyOrientation
        // the texts are empty, " In", "In ", "in" and "-In"; accepting one of the last four as
        // "In" would give 1.
        for (const std::u16string& text : {std::u16string(), u" " + first, first + u" ", lower, u"-" + first})
            EXPECT_EQ(table.fromString(text), 0) << table.enumeration;
    }
}

// "Positive" is 0 for a curve and 1 for a half space, so a conversion reading a neighbour's table
// would show here. "-X" is not the spelling of XNeg and falls back to 0, and 32 is the last of the
// 33 physical quantities.
TEST(EnumerationNames, EachConversionReadsItsOwnTable) {
    EXPECT_EQ(CurveOrientationFromString(u"Positive"), 0);
    EXPECT_EQ(HalfSpaceFromString(u"Positive"), 1);
    EXPECT_EQ(SurfaceOrientationFromString(u"Negative"), 2);
    EXPECT_EQ(CurveOrientationFromString(u"Negative"), 1);
    EXPECT_EQ(HingeModeFromString(u"Parallel"), 1);
    EXPECT_EQ(CircleTorusOrientationFromString(u"Parallel"), 1);
    EXPECT_EQ(SelectedAxisFromString(u"-X"), 0);
    EXPECT_EQ(VariableTypeFromString(u"controlled"), 0);
    EXPECT_EQ(PhysicalQuantityToString(static_cast<ZEBTQPhysicalQuantity::Enum>(32)), u"AngularDamping");
}

} // namespace
