/*
 * Represents a plane by an origin and two directions; the normal is not stored but computed from
 * them.
 */
#include "Mathematics/ZEBMathPlane.h"

#include "ZEBMathArithmetic.h"

#include <cmath>

using zeb_math::clean;

namespace {

// `vector` over its length; the vector must not be zero.
ZEBMathVector unit(const ZEBMathVector& vector) {
    const double length = std::sqrt(zeb_math::dot(vector, vector));
    return ZEBMathVector(clean(vector[0] / length), clean(vector[1] / length), clean(vector[2] / length));
}

} // namespace

// A zero or non-finite normal returns early, leaving both directions at their initial values.
ZEBMathPlane::ZEBMathPlane(const ZEBMathPoint& origin, const ZEBMathVector& normal) : m_origin(origin) {
    double largest = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(normal[i]))
            return;
        largest = std::fmax(largest, std::fabs(normal[i]));
    }
    if (largest == 0.0)
        return;
    // Dividing by the largest component first keeps the squares in unit from overflowing: (1e200,
    // 0, 0) becomes (1, 0, 0).
    const ZEBMathVector n =
        unit(ZEBMathVector(normal[0] / largest, normal[1] / largest, normal[2] / largest));
    // Picks the base axis least aligned with n, so the projection below cannot vanish. For n = (0,
    // 0, 1), axis 0 gives u = (1, 0, 0) and a second direction of (0, 1, 0).
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(n[i]) < std::fabs(n[axis]))
            axis = i;
    ZEBMathVector e;
    e[axis] = 1.0;
    const double along = n[axis];
    const ZEBMathVector u = unit(
        ZEBMathVector(clean(e[0] - along * n[0]), clean(e[1] - along * n[1]), clean(e[2] - along * n[2])));
    m_first = u;
    m_second = zeb_math::cross(n, u);
}

void ZEBMathPlane::SetDirections(const ZEBMathVector& first, const ZEBMathVector& second) {
    m_first = first;
    m_second = second;
}

void ZEBMathPlane::GetDirections(ZEBMathVector& first, ZEBMathVector& second) const {
    first = m_first;
    second = m_second;
}

// Has length 1 only if the directions span a unit area; parallel ones give a zero vector.
ZEBMathVector ZEBMathPlane::GetNormal() const {
    return zeb_math::cross(m_first, m_second);
}

bool ZEBMathPlane::operator==(const ZEBMathPlane& other) const {
    return m_origin == other.m_origin && m_first == other.m_first && m_second == other.m_second;
}
