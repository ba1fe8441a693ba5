// The element shared by every analytic geometry (axis systems, points, lines, planes, circles,
// conics, cones, cylinders, spheres, tori): how they write themselves and read themselves back.
//
// Layout, under the node the geometry is given:
//
//   <ClassElement>         the class name without the prefix ("Point", "AxisSystem", ...)
//     ...                  the base part (ZEBTQGeometry::Serialize: entity part, "Body", "Constraints")
//     <Coordinates>
//       <key>double</key>  one double element per key, in the class's key order
//
// Each class describes its element (ZEBTQDescription.h) with this family's form, its base part and
// one row: "Coordinates" with its key groups. Writing fails (reported, E_FAIL) only for a null node,
// a class element or "Coordinates" that cannot be added, or a failing base part; a key that cannot
// be added is reported and the next one is written. Reading fails (reported, E_FAIL) only for a
// null node, no class element (the next one of that name is taken), a failing base part (no key is
// read) or no "Coordinates" (what the base part read stays); a key that is missing or holds no
// number is reported (by the reader node and once more here) and reading goes on.
//
// Every class reads its keys through one ZEBTQCoordinatesReader, so that the components of all its
// point and direction groups pass through the same three temporaries: a missing component keeps
// the value that component had in the class's previous group (0 in the first group).
#pragma once

#include "Common/ZEBTQDescription.h"
#include "Mathematics/ZEBMathCoordinates3D.h"
#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <array>
#include <cmath>
#include <string>
#include <tuple>

// The keys of one group of three components, in the order x, y, z.
struct ZEBTQCoordinateKeys {
    const char16_t* x;
    const char16_t* y;
    const char16_t* z;
};

// The groups that several classes of the family use.
inline constexpr ZEBTQCoordinateKeys ZEBTQOriginKeys{u"Ox", u"Oy", u"Oz"};
inline constexpr ZEBTQCoordinateKeys ZEBTQCenterKeys{u"Cx", u"Cy", u"Cz"};
inline constexpr ZEBTQCoordinateKeys ZEBTQDirectionKeys{u"Dx", u"Dy", u"Dz"};
inline constexpr ZEBTQCoordinateKeys ZEBTQNormalKeys{u"Nx", u"Ny", u"Nz"};

// The direction stored for the components (x, y, z) read from a tree, by a class whose field is a
// ZEBMathDirection (classes that hand their vectors to a mathematics object store them as read):
//   s = (x*x + y*y) + z*z;
//   s exactly 1: (x, y, z) unchanged;
//   s exactly 0 (all zero, or squares that underflow): (1, 0, 0);
//   otherwise k = 1/sqrt(s), once, and (k*x, k*y, k*z).
// No tolerance and no guard: (3, 4, 0) gives (3 * 0.2, 4 * 0.2, 0) = (0.6000000000000001, 0.8, 0),
// a NaN component gives NaN components, and an s that overflows to infinity gives k = 0.
// The library is built with -ffp-contract=off, so neither the sum nor the products are fused.
// Inline so that the rule can be exercised on its own.
inline ZEBMathDirection ZEBTQNormalizeDirection(double x, double y, double z) {
    const double s = (x * x + y * y) + z * z;
    if (s == 1.0)
        return ZEBMathDirection(x, y, z);
    if (s == 0.0)
        return ZEBMathDirection(1.0, 0.0, 0.0);
    const double k = 1.0 / std::sqrt(s);
    return ZEBMathDirection(k * x, k * y, k * z);
}

// Adds the double elements of a "Coordinates" element.
class ZEBTQCoordinatesWriter {
public:
    explicit ZEBTQCoordinatesWriter(ZEBTQSerializer* coordinates) : m_coordinates(coordinates) {}

    // One key. A failure is reported; the caller goes on with the next key.
    void Write(const char16_t* key, double value);
    // A group: x, y and z of `coordinates` under the three keys.
    void Write(const ZEBTQCoordinateKeys& keys, const ZEBMathCoordinates3D& coordinates);

private:
    ZEBTQSerializer* m_coordinates;
};

// Reads the keys of a "Coordinates" element in the order of the calls.
class ZEBTQCoordinatesReader {
public:
    explicit ZEBTQCoordinatesReader(const ZEBTQDeserializer* coordinates) : m_coordinates(coordinates) {}

    // A group, through the shared temporaries, as read.
    ZEBMathPoint ReadPoint(const ZEBTQCoordinateKeys& keys);
    ZEBMathVector ReadVector(const ZEBTQCoordinateKeys& keys);
    // A group, through the shared temporaries, normalised by ZEBTQNormalizeDirection.
    ZEBMathDirection ReadDirection(const ZEBTQCoordinateKeys& keys);
    // A scalar, straight into `field`: a missing key leaves the field as it was.
    void ReadScalar(const char16_t* key, double& field);

    template <class V> V Read(const ZEBTQCoordinateKeys& keys) {
        if constexpr (std::is_same_v<V, ZEBMathPoint>)
            return ReadPoint(keys);
        else if constexpr (std::is_same_v<V, ZEBMathDirection>)
            return ReadDirection(keys);
        else
            return ReadVector(keys);
    }

private:
    void ReadGroup(const ZEBTQCoordinateKeys& keys);

    const ZEBTQDeserializer* m_coordinates;
    // Set to 0 once, never reset between groups.
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};

// The element form of the family: the class element, and the reports of the family's walk, made
// here (the family's reports are told apart from those of the base part and of the nodes).
struct ZEBTQAnalyticForm {
    static void Report();
    template <class Node> static Node* Open(Node* node, const char16_t* name) {
        return ZEBTQOpenChild(node, name, &Report);
    }
};

// Some groups of keys of "Coordinates", one group per value of `Groups` (ZEBMathPoint, ZEBMathVector
// or ZEBMathDirection): the getter gives them as a tuple, the setter takes them as arguments, once
// every group is read.
template <class Access, class... Groups> struct ZEBTQKeyGroups {
    std::array<ZEBTQCoordinateKeys, sizeof...(Groups)> keys;
    Access access;

    template <class T> void Write(const T& entity, ZEBTQCoordinatesWriter& out) const {
        const std::tuple<Groups...> values = access.get(entity);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (out.Write(keys[I], std::get<I>(values)), ...);
        }
        (std::index_sequence_for<Groups...>());
    }
    template <class T> void Read(T& entity, ZEBTQCoordinatesReader& in) const {
        std::tuple<Groups...> values;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((std::get<I>(values) = in.template Read<Groups>(keys[I])), ...);
        }
        (std::index_sequence_for<Groups...>());
        std::apply([&](const Groups&... value) { access.set(entity, value...); }, values);
    }
};
template <class... Groups, class Access>
constexpr ZEBTQKeyGroups<Access, Groups...> ZEBTQKeys(std::array<ZEBTQCoordinateKeys, sizeof...(Groups)> keys,
                                                      Access access) {
    return {keys, access};
}

// The row "Coordinates" of the family: written and read through one writer and one reader, so the
// groups share the reader's temporaries. A "Coordinates" that cannot be added, or is missing, fails
// the element (reported by the form); a key that cannot be written or read is reported and the next
// one goes on.
template <class... KeyGroups>
struct ZEBTQAnalyticCoordinatesItem : ZEBTQRow<ZEBTQAnalyticCoordinatesItem<KeyGroups...>> {
    std::tuple<KeyGroups...> groups;
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        ZEBTQSerializer* coordinates = ZEBTQAnalyticForm::Open(element, u"Coordinates");
        if (!coordinates)
            return ZEBTQStep::Failed;
        ZEBTQCoordinatesWriter writer(coordinates);
        std::apply([&](const auto&... group) { (group.Write(entity, writer), ...); }, groups);
        return ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk&) const {
        // The base part read stays applied when "Coordinates" is missing.
        const ZEBTQDeserializer* coordinates = ZEBTQAnalyticForm::Open(element, u"Coordinates");
        if (!coordinates)
            return ZEBTQStep::Failed;
        ZEBTQCoordinatesReader reader(coordinates);
        std::apply([&](const auto&... group) { (group.Read(entity, reader), ...); }, groups);
        return ZEBTQStep::Done;
    }
};
template <class... KeyGroups>
constexpr ZEBTQAnalyticCoordinatesItem<KeyGroups...> ZEBTQAnalyticCoordinatesRow(KeyGroups... groups) {
    ZEBTQAnalyticCoordinatesItem<KeyGroups...> row{};
    row.key = u"Coordinates";
    row.onFail = ZEBTQQuietAbort;
    row.groups = std::tuple<KeyGroups...>(groups...);
    return row;
}
