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
// Writing fails (reported, E_FAIL) only for a null node, a class element or "Coordinates" that
// cannot be added, or a failing base part; a key that cannot be added is reported and the next
// one is written. Reading fails (reported, E_FAIL) only for a null node, no class element (the
// next one of that name is taken), a failing base part (no key is read) or no "Coordinates"
// (what the base part read stays); a key that is missing or holds no number is reported (by the
// reader node and once more here) and reading goes on.
//
// Every class reads its keys through one ZEBTQCoordinatesReader, so that the components of all its
// point and direction groups pass through the same three temporaries: a missing component keeps
// the value that component had in the class's previous group (0 in the first group).
#pragma once

#include "Mathematics/ZEBMathCoordinates3D.h"
#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

class ZEBTQGeometry;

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

private:
    void ReadGroup(const ZEBTQCoordinateKeys& keys);

    const ZEBTQDeserializer* m_coordinates;
    // Set to 0 once, never reset between groups.
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};

using ZEBTQBasePartWriter = std::function<HRESULT(ZEBTQSerializer* element)>;
using ZEBTQBasePartReader = std::function<HRESULT(const ZEBTQDeserializer* element)>;
using ZEBTQCoordinatesWriting = std::function<void(ZEBTQCoordinatesWriter& coordinates)>;
using ZEBTQCoordinatesReading = std::function<void(ZEBTQCoordinatesReader& coordinates)>;

// Writes the element `elementName` under `node`: the base part by `writeBase`, then "Coordinates"
// filled by `writeKeys`. Results as described at the top of this file.
HRESULT ZEBTQWriteAnalyticElement(ZEBTQSerializer* node, const std::u16string& elementName,
                                  const ZEBTQBasePartWriter& writeBase,
                                  const ZEBTQCoordinatesWriting& writeKeys);
// Takes the next element `elementName` of `node`, reads the base part by `readBase`, then hands
// "Coordinates" to `readKeys`. Results as described at the top of this file.
HRESULT ZEBTQReadAnalyticElement(const ZEBTQDeserializer* node, const std::u16string& elementName,
                                 const ZEBTQBasePartReader& readBase,
                                 const ZEBTQCoordinatesReading& readKeys);

// The same, with the base part of a geometry in space (ZEBTQGeometry's Serialize / Deserialize).
HRESULT ZEBTQWriteAnalyticElement(const ZEBTQGeometry& geometry, ZEBTQSerializer* node,
                                  const std::u16string& elementName,
                                  const ZEBTQCoordinatesWriting& writeKeys);
HRESULT ZEBTQReadAnalyticElement(ZEBTQGeometry& geometry, const ZEBTQDeserializer* node,
                                 const ZEBTQIdentifierMap& map, const std::u16string& elementName,
                                 const ZEBTQCoordinatesReading& readKeys);
