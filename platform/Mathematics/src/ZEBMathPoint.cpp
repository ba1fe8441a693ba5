/*
 * Point arithmetic in space: a vector offsets a point, and the difference of two points is a
 * vector. The binary offset operators work on a copy through the compound ones.
 */
#include "Mathematics/ZEBMathPoint.h"

ZEBMathPoint::ZEBMathPoint(double x, double y, double z) : ZEBMathCoordinates3D(x, y, z) {}

bool ZEBMathPoint::operator==(const ZEBMathPoint& other) const {
    return SameCoordinates(other);
}

ZEBMathPoint ZEBMathPoint::operator+(const ZEBMathVector& offset) const {
    return ZEBMathPoint(*this) += offset;
}

ZEBMathPoint ZEBMathPoint::operator-(const ZEBMathVector& offset) const {
    return ZEBMathPoint(*this) -= offset;
}

// The vector leads from `other` to this point: (3, 0, 0) - (1, 0, 0) is (2, 0, 0).
ZEBMathVector ZEBMathPoint::operator-(const ZEBMathPoint& other) const {
    return ZEBMathVector(m_coord[0] - other.m_coord[0], m_coord[1] - other.m_coord[1],
                         m_coord[2] - other.m_coord[2]);
}

// The sum depends on where the coordinate origin lies; it serves in combinations such as 0.5 * (p
// + q), the midpoint.
ZEBMathPoint ZEBMathPoint::operator+(const ZEBMathPoint& other) const {
    return ZEBMathPoint(m_coord[0] + other.m_coord[0], m_coord[1] + other.m_coord[1],
                        m_coord[2] + other.m_coord[2]);
}

ZEBMathPoint ZEBMathPoint::operator*(double factor) const {
    return ZEBMathPoint(m_coord[0] * factor, m_coord[1] * factor, m_coord[2] * factor);
}

// Changes this point in place and returns it, so operator+ can apply it to its copy.
ZEBMathPoint& ZEBMathPoint::operator+=(const ZEBMathVector& offset) {
    for (int i = 0; i < 3; ++i)
        m_coord[i] += offset[i];
    return *this;
}

ZEBMathPoint& ZEBMathPoint::operator-=(const ZEBMathVector& offset) {
    for (int i = 0; i < 3; ++i)
        m_coord[i] -= offset[i];
    return *this;
}

ZEBMathPoint operator*(double factor, const ZEBMathPoint& point) {
    return point * factor;
}
