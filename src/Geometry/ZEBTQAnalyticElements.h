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
#include "Mathematics/ZEBMathCoordinates2D.h"
#include "Mathematics/ZEBMathCoordinates3D.h"
#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathPlane.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathPoint2D.h"
#include "Mathematics/ZEBMathVector.h"
#include "Mathematics/ZEBMathVector2D.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <type_traits>

// The keys of one group of three components, in the order x, y, z (a planar group has no z).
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

// The planar groups: x and y only.
inline constexpr ZEBTQCoordinateKeys ZEBTQPlanarOriginKeys{u"Ox", u"Oy", nullptr};
inline constexpr ZEBTQCoordinateKeys ZEBTQPlanarCenterKeys{u"Cx", u"Cy", nullptr};
inline constexpr ZEBTQCoordinateKeys ZEBTQPlanarDirectionKeys{u"Dx", u"Dy", nullptr};

// The direction stored for the components (x, y, z) read from a tree, by a class whose field is a
// ZEBMathDirection (classes that hand their vectors to a mathematics object store them as read):
//   s = (x*x + y*y) + z*z;
//   s exactly 1: (x, y, z) unchanged;
//   s exactly 0 (all zero, or squares that underflow): (1, 0, 0);
//   s infinite while every component is finite (squares that overflow): each component is first
//     divided by the largest magnitude m, and the rule above applies to (x/m, y/m, z/m), whose s
//     lies in [1, 3]; so (1e200, 0, 0) gives (1, 0, 0);
//   otherwise k = 1/sqrt(s), once, and (k*x, k*y, k*z).
// No tolerance and no guard: (3, 4, 0) gives (3 * 0.2, 4 * 0.2, 0) = (0.6000000000000001, 0.8, 0),
// a NaN component gives NaN components, and an infinite component gives k = 0.
// The library is built with -ffp-contract=off, so neither the sum nor the products are fused.
// Inline so that the rule can be exercised on its own.
inline ZEBMathDirection ZEBTQNormalizeDirection(double x, double y, double z) {
    const double s = (x * x + y * y) + z * z;
    if (s == 1.0)
        return ZEBMathDirection(x, y, z);
    if (s == 0.0)
        return ZEBMathDirection(1.0, 0.0, 0.0);
    if (std::isinf(s) && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        const double m = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
        return ZEBTQNormalizeDirection(x / m, y / m, z / m);
    }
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
    // A planar group: x and y under the group's first two keys.
    void Write(const ZEBTQCoordinateKeys& keys, const ZEBMathCoordinates2D& coordinates);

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
    // A planar group, through the first two temporaries, as read.
    ZEBMathPoint2D ReadPoint2D(const ZEBTQCoordinateKeys& keys);
    ZEBMathVector2D ReadVector2D(const ZEBTQCoordinateKeys& keys);
    // A scalar, straight into `field`: a missing key leaves the field as it was.
    void ReadScalar(const char16_t* key, double& field);

    // A double is one key (the x of `keys`, see ZEBTQOneKey), read into a temporary that starts at 0.
    template <class V> V Read(const ZEBTQCoordinateKeys& keys) {
        if constexpr (std::is_same_v<V, double>) {
            double value = 0.0;
            ReadScalar(keys.x, value);
            return value;
        } else if constexpr (std::is_same_v<V, ZEBMathPoint>)
            return ReadPoint(keys);
        else if constexpr (std::is_same_v<V, ZEBMathDirection>)
            return ReadDirection(keys);
        else if constexpr (std::is_same_v<V, ZEBMathPoint2D>)
            return ReadPoint2D(keys);
        else if constexpr (std::is_same_v<V, ZEBMathVector2D>)
            return ReadVector2D(keys);
        else
            return ReadVector(keys);
    }

private:
    void ReadGroup(const ZEBTQCoordinateKeys& keys);
    void ReadPlanarGroup(const ZEBTQCoordinateKeys& keys);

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

// The keys of a group of one double: `key` alone.
constexpr ZEBTQCoordinateKeys ZEBTQOneKey(const char16_t* key) {
    return {key, nullptr, nullptr};
}

// Some groups of keys of "Coordinates", one group per value of `Groups` (ZEBMathPoint, ZEBMathVector,
// ZEBMathDirection, or double for one key given by ZEBTQOneKey): the getter gives them as a tuple,
// the setter takes them as arguments, once every group is read. A double read this way starts at 0,
// so a missing key gives 0 to the setter; a scalar kept in a field when its key is missing is a
// ZEBTQScalarKey instead.
template <class Access, class... Groups> struct ZEBTQKeyGroups {
    std::array<ZEBTQCoordinateKeys, sizeof...(Groups)> keys;
    Access access;

    // The groups into a duplicate: the access's own copy when it has one (a value that the keys
    // carry only in part, such as a plane), otherwise the getter's values given to the setter.
    template <class T> void Copy(T& copy, const T& source) const {
        if constexpr (requires { access.copy(copy, source); })
            access.copy(copy, source);
        else
            std::apply([&](const Groups&... value) { access.set(copy, value...); }, access.get(source));
    }
    template <class T> void Write(const T& entity, ZEBTQCoordinatesWriter& out) const {
        const std::tuple<Groups...> values = access.get(entity);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (writeGroup(out, keys[I], std::get<I>(values)), ...);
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

private:
    static void writeGroup(ZEBTQCoordinatesWriter& out, const ZEBTQCoordinateKeys& keys, double value) {
        out.Write(keys.x, value);
    }
    static void writeGroup(ZEBTQCoordinatesWriter& out, const ZEBTQCoordinateKeys& keys,
                           const ZEBMathCoordinates3D& value) {
        out.Write(keys, value);
    }
    static void writeGroup(ZEBTQCoordinatesWriter& out, const ZEBTQCoordinateKeys& keys,
                           const ZEBMathCoordinates2D& value) {
        out.Write(keys, value);
    }
};
template <class... Groups, class Access>
constexpr ZEBTQKeyGroups<Access, Groups...> ZEBTQKeys(std::array<ZEBTQCoordinateKeys, sizeof...(Groups)> keys,
                                                      Access access) {
    return {keys, access};
}

// One group of keys straight from and into a field of the class: a ZEBMathPoint stored as read, a
// ZEBMathDirection normalised by ZEBTQNormalizeDirection.
template <class C, class V> struct ZEBTQFieldKeysItem {
    ZEBTQCoordinateKeys keys;
    V C::*field;
    void Copy(C& copy, const C& source) const { copy.*field = source.*field; }
    void Write(const C& entity, ZEBTQCoordinatesWriter& out) const { out.Write(keys, entity.*field); }
    void Read(C& entity, ZEBTQCoordinatesReader& in) const { entity.*field = in.template Read<V>(keys); }
};
template <class C, class V>
constexpr ZEBTQFieldKeysItem<C, V> ZEBTQFieldKeys(const ZEBTQCoordinateKeys& keys, V C::*field) {
    return {keys, field};
}

// One scalar key read straight into its field: a missing key leaves the field as it was.
template <class C> struct ZEBTQScalarKeyItem {
    const char16_t* key;
    double C::*field;
    void Copy(C& copy, const C& source) const { copy.*field = source.*field; }
    void Write(const C& entity, ZEBTQCoordinatesWriter& out) const { out.Write(key, entity.*field); }
    void Read(C& entity, ZEBTQCoordinatesReader& in) const { in.ReadScalar(key, entity.*field); }
};
template <class C> constexpr ZEBTQScalarKeyItem<C> ZEBTQScalarKey(const char16_t* key, double C::*field) {
    return {key, field};
}

// The row "Coordinates" of the family: written and read through one writer and one reader, so the
// groups share the reader's temporaries. A "Coordinates" that cannot be added, or is missing, fails
// the element (reported by the form); a key that cannot be written or read is reported and the next
// one goes on.
template <class... KeyGroups>
struct ZEBTQAnalyticCoordinatesItem : ZEBTQRow<ZEBTQAnalyticCoordinatesItem<KeyGroups...>> {
    std::tuple<KeyGroups...> groups;
    template <class T> void Copy(T& copy, const T& source) const {
        std::apply([&](const auto&... group) { (group.Copy(copy, source), ...); }, groups);
    }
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

// The keys of a plane held in `member` (the plane geometry and the sketch): its origin and normal;
// read back, the plane is rebuilt from them, so its in-plane directions are those the mathematics
// library chooses for that normal.
template <class T> struct ZEBTQPlaneAccess {
    ZEBMathPlane T::*member;
    std::tuple<ZEBMathPoint, ZEBMathVector> get(const T& entity) const {
        const ZEBMathPlane& plane = entity.*member;
        return std::tuple{plane.GetOrigin(), plane.GetNormal()};
    }
    void set(T& entity, const ZEBMathPoint& origin, const ZEBMathVector& normal) const {
        entity.*member = ZEBMathPlane(origin, normal);
    }
    // A duplicate keeps the plane itself, in-plane directions included.
    void copy(T& copy, const T& source) const { copy.*member = source.*member; }
};
template <class T> constexpr auto ZEBTQPlaneKeys(ZEBMathPlane T::*member) {
    return ZEBTQKeys<ZEBMathPoint, ZEBMathVector>({ZEBTQOriginKeys, ZEBTQNormalKeys},
                                                  ZEBTQPlaneAccess<T>{member});
}
