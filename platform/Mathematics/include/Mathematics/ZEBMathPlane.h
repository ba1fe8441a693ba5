// Planes of the mathematics library (conventions: Mathematics/ZEBMathVector.h).
#pragma once

#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "System/ZEBPlatformExport.h"

// A plane: an origin and two in-plane directions, stored as given. Its normal is the cross product
// of the first and the second direction, computed when asked and not normalised. The default plane
// is the xy plane: origin (0, 0, 0), directions (1, 0, 0) and (0, 1, 0), normal (0, 0, 1).
class ZEB_PLATFORM_API ZEBMathPlane {
public:
    ZEBMathPlane() = default;
    ZEBMathPlane(const ZEBMathPoint& origin, const ZEBMathVector& first, const ZEBMathVector& second)
        : m_origin(origin), m_first(first), m_second(second) {}
    // The plane through `origin` perpendicular to `normal`, with an orthonormal pair (u, v) of
    // in-plane directions such that u x v is the unit normal n:
    // 1. n is `normal` divided by its largest absolute component, then by its length (so that
    //    neither very large nor very small normals overflow, and an axis normal such as (0, 0, -2)
    //    gives exactly (0, 0, -1));
    // 2. e is the canonical axis along which n has its smallest absolute component (ties go to the
    //    first of x, y, z);
    // 3. u is e minus its projection on n, normalised; v is n x u.
    // For the normals +-x, +-y, +-z this gives exact unit directions with entries 0 and +-1, e.g.
    // (0, 0, 1) -> u (1, 0, 0), v (0, 1, 0); (1, 0, 0) -> u (0, 1, 0), v (0, 0, 1);
    // (0, 1, 0) -> u (1, 0, 0), v (0, 0, -1).
    // A normal with a component that is not finite, or the zero normal, gives the default
    // directions (1, 0, 0) and (0, 1, 0).
    ZEBMathPlane(const ZEBMathPoint& origin, const ZEBMathVector& normal);

    void SetOrigin(const ZEBMathPoint& origin) { m_origin = origin; }
    void SetDirections(const ZEBMathVector& first, const ZEBMathVector& second);

    void GetOrigin(ZEBMathPoint& origin) const { origin = m_origin; }
    ZEBMathPoint GetOrigin() const { return m_origin; }
    void GetDirections(ZEBMathVector& first, ZEBMathVector& second) const;
    ZEBMathVector GetFirstDirection() const { return m_first; }
    ZEBMathVector GetSecondDirection() const { return m_second; }
    // first x second.
    void GetNormal(ZEBMathVector& normal) const { normal = GetNormal(); }
    ZEBMathVector GetNormal() const;

    bool operator==(const ZEBMathPlane& other) const;

private:
    ZEBMathPoint m_origin;
    ZEBMathVector m_first{1.0, 0.0, 0.0};
    ZEBMathVector m_second{0.0, 1.0, 0.0};
};
