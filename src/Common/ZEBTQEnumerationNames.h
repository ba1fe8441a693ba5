// The name tables of the enumerations that the model writes by name, and their conversions.
//
// In every table the value of a row is its index. Converting a value gives the name of its row,
// and row 0's name for a value that no row holds; converting a name gives the value of the row
// whose name is exactly that text (case counts, no trimming), and 0 for any other text. Neither
// conversion fails or reports.
#pragma once

#include "ZEBTQEntities/ZEBTQEnumerations.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Turns enumeration values into the texts of a model and back by scanning small constant tables,
// one table per enumeration. The generic functions work on a view of rows; the array overloads
// forward a whole table to them, and a macro near the end stamps out a typed pair of functions per
// enumeration. The conversions read row 0 without checking that it exists, so a table must never
// be empty. Nothing here is mutable, so calls need no particular order.
struct ZEBTQEnumNameRow {
    const char16_t* name;
    std::int32_t value;
};

// Returns a fresh string, so the caller's copy does not depend on the table. The value is compared
// as a 32-bit integer, which lets one row type serve every enumeration.
template <class E> std::u16string ZEBTQEnumToString(std::span<const ZEBTQEnumNameRow> table, E value) {
    // Row 0 is skipped because it is the answer when the scan finds nothing. With the alignment
    // table, 2 stops at row 2 and gives "Align", while 0 and 9 both run off the end and give
    // "NotSpecified".
    for (std::size_t row = 1; row < table.size(); ++row)
        if (table[row].value == static_cast<std::int32_t>(value))
            return table[row].name;
    return table[0].name;
}

// E appears only in the return type, so it cannot be deduced and callers must name it. An unknown
// text and row 0's own name give the same result; a caller that must tell them apart has to
// compare the text itself.
template <class E>
E ZEBTQEnumFromString(std::span<const ZEBTQEnumNameRow> table, const std::u16string& name) {
    // The comparison covers the text up to the row's terminator, so "Align" does not match
    // "AntiAlign" or "Alignment".
    for (std::size_t row = 1; row < table.size(); ++row)
        if (name == table[row].name)
            return static_cast<E>(table[row].value);
    return static_cast<E>(table[0].value);
}

// Whether a row of the table holds `value` (row 0 included): what an enumeration read as a number
// must pass before it is stored.
inline bool ZEBTQEnumHoldsValue(std::span<const ZEBTQEnumNameRow> table, std::int32_t value) {
    // Unlike the conversions, this scan includes row 0, since there is no fallback to save it for.
    // For the plane table 0, 1 and 2 pass, while 3 and -1 fail.
    for (const ZEBTQEnumNameRow& row : table)
        if (row.value == value)
            return true;
    // An empty table also ends here. A number let through despite this answer would later be
    // written under row 0's name: plane 7 would come out as "XY".
    return false;
}

// An array has at least one row, so calls through this overload always have the row 0 that the
// fallback needs.
template <class E, std::size_t N>
std::u16string ZEBTQEnumToString(const ZEBTQEnumNameRow (&table)[N], E value) {
    // The explicit span selects the overload that scans. Passing the array itself would pick this
    // function again and recurse without end.
    return ZEBTQEnumToString(std::span<const ZEBTQEnumNameRow>(table), value);
}

template <class E, std::size_t N>
E ZEBTQEnumFromString(const ZEBTQEnumNameRow (&table)[N], const std::u16string& name) {
    return ZEBTQEnumFromString<E>(std::span<const ZEBTQEnumNameRow>(table), name);
}

inline constexpr ZEBTQEnumNameRow ZEBTQAlignmentNames[] = {
    {u"NotSpecified", 0}, {u"Specified", 1}, {u"Align", 2}, {u"AntiAlign", 3}};
// There is no neutral row here, so an unknown text reads as "Out", just like a real "Out".
inline constexpr ZEBTQEnumNameRow ZEBTQBodyOrientationNames[] = {{u"Out", 0}, {u"In", 1}};
inline constexpr ZEBTQEnumNameRow ZEBTQCircleTorusOrientationNames[] = {
    {u"NotSpecified", 0}, {u"Parallel", 1}, {u"Perpendicular", 2}};
inline constexpr ZEBTQEnumNameRow ZEBTQCollisionRuleTypeNames[] = {{u"DefaultCollision", 0},
                                                                   {u"CollisionReaction", 1},
                                                                   {u"CollisionNoReaction", 2},
                                                                   {u"NoCollisionNoReaction", 3}};
// "Positive" is 0 here but 1 in the half-space and surface orientation tables, so numbers must not
// be carried from one to another.
inline constexpr ZEBTQEnumNameRow ZEBTQCurveOrientationNames[] = {{u"Positive", 0}, {u"Negative", 1}};
inline constexpr ZEBTQEnumNameRow ZEBTQHalfSpaceNames[] = {
    {u"NotSpecified", 0}, {u"Positive", 1}, {u"Negative", 2}};
inline constexpr ZEBTQEnumNameRow ZEBTQHingeModeNames[] = {
    {u"NotSpecified", 0}, {u"Parallel", 1}, {u"Coincident", 2}};
inline constexpr ZEBTQEnumNameRow ZEBTQMotorTargetTypeNames[] = {
    {u"NotSpecified", 0}, {u"PositionTarget", 1}, {u"VelocityTarget", 2}, {u"AccelerationTarget", 3}};
// Values run from 0 to 32. A new quantity belongs at the end: inserting one would shift the
// numbers of all rows after it.
inline constexpr ZEBTQEnumNameRow ZEBTQPhysicalQuantityNames[] = {{u"NoPhysicalQuantity", 0},
                                                                  {u"Length", 1},
                                                                  {u"Mass", 2},
                                                                  {u"Time", 3},
                                                                  {u"ElectricCharge", 4},
                                                                  {u"LuminousIntensity", 5},
                                                                  {u"Temperature", 6},
                                                                  {u"Angle", 7},
                                                                  {u"Area", 8},
                                                                  {u"Volume", 9},
                                                                  {u"Velocity", 10},
                                                                  {u"AngularVelocity", 11},
                                                                  {u"Acceleration", 12},
                                                                  {u"AngularAcceleration", 13},
                                                                  {u"Force", 14},
                                                                  {u"Energy", 15},
                                                                  {u"Torque", 16},
                                                                  {u"Power", 17},
                                                                  {u"Density", 18},
                                                                  {u"Pressure", 19},
                                                                  {u"Momentum", 20},
                                                                  {u"Inertia", 21},
                                                                  {u"LuminousFlux", 22},
                                                                  {u"Illumination", 23},
                                                                  {u"Entropy", 24},
                                                                  {u"VolumeRateOfFlow", 25},
                                                                  {u"KinematicViscosity", 26},
                                                                  {u"DynamicViscosity", 27},
                                                                  {u"SpecificWeight", 28},
                                                                  {u"LinearStiffness", 29},
                                                                  {u"AngularStiffness", 30},
                                                                  {u"LinearDamping", 31},
                                                                  {u"AngularDamping", 32}};
// Each negative axis is its positive axis plus 3, as with Y at 1 and YNeg at 4.
inline constexpr ZEBTQEnumNameRow ZEBTQSelectedAxisNames[] = {{u"X", 0},    {u"Y", 1},    {u"Z", 2},
                                                              {u"XNeg", 3}, {u"YNeg", 4}, {u"ZNeg", 5}};
// The third plane is spelled "ZX"; the text "XZ" matches no row and reads as "XY".
inline constexpr ZEBTQEnumNameRow ZEBTQSelectedPlaneNames[] = {{u"XY", 0}, {u"YZ", 1}, {u"ZX", 2}};
inline constexpr ZEBTQEnumNameRow ZEBTQSpringBehaviorNames[] = {{u"Bidirectional", 0},
                                                                {u"ExtensionFree", 1},
                                                                {u"CompressionFree", 2},
                                                                {u"ExtensionLock", 3},
                                                                {u"CompressionLock", 4}};
inline constexpr ZEBTQEnumNameRow ZEBTQSurfaceOrientationNames[] = {
    {u"NotSpecified", 0}, {u"Positive", 1}, {u"Negative", 2}};
inline constexpr ZEBTQEnumNameRow ZEBTQVariableTypeNames[] = {
    {u"Free", 0}, {u"Constant", 1}, {u"Controlled", 2}};

// The conversion pair of each table.
#define ZEBTQ_ENUM_NAME_CONVERSIONS(Name)                                                                    \
    inline std::u16string Name##ToString(ZEBTQ##Name::Enum value) {                                          \
        return ZEBTQEnumToString(ZEBTQ##Name##Names, value);                                                 \
    }                                                                                                        \
    inline ZEBTQ##Name::Enum Name##FromString(std::u16string name) {                                         \
        return ZEBTQEnumFromString<ZEBTQ##Name::Enum>(ZEBTQ##Name##Names, name);                             \
    }

// The argument is pasted into three names: this line needs ZEBTQAlignment::Enum and
// ZEBTQAlignmentNames, and defines AlignmentToString and AlignmentFromString. A new enumeration
// needs its table above and its line before the macro is undefined.
ZEBTQ_ENUM_NAME_CONVERSIONS(Alignment)
ZEBTQ_ENUM_NAME_CONVERSIONS(BodyOrientation)
ZEBTQ_ENUM_NAME_CONVERSIONS(CircleTorusOrientation)
ZEBTQ_ENUM_NAME_CONVERSIONS(CollisionRuleType)
ZEBTQ_ENUM_NAME_CONVERSIONS(CurveOrientation)
ZEBTQ_ENUM_NAME_CONVERSIONS(HalfSpace)
ZEBTQ_ENUM_NAME_CONVERSIONS(HingeMode)
ZEBTQ_ENUM_NAME_CONVERSIONS(MotorTargetType)
ZEBTQ_ENUM_NAME_CONVERSIONS(PhysicalQuantity)
ZEBTQ_ENUM_NAME_CONVERSIONS(SelectedAxis)
ZEBTQ_ENUM_NAME_CONVERSIONS(SelectedPlane)
ZEBTQ_ENUM_NAME_CONVERSIONS(SpringBehavior)
ZEBTQ_ENUM_NAME_CONVERSIONS(SurfaceOrientation)
ZEBTQ_ENUM_NAME_CONVERSIONS(VariableType)

#undef ZEBTQ_ENUM_NAME_CONVERSIONS
