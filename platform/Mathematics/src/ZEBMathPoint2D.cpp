/*
 * The planar counterpart of the point arithmetic: offsets by a vector give points, and a
 * difference of points gives a vector. The binary offset operators change a copy, never the
 * operand.
 */
#include "Mathematics/ZEBMathPoint2D.h"

bool ZEBMathPoint2D::operator==(const ZEBMathPoint2D& other) const {
    return SameCoordinates(other);
}

ZEBMathPoint2D ZEBMathPoint2D::operator+(const ZEBMathVector2D& offset) const {
    return ZEBMathPoint2D(*this) += offset;
}

ZEBMathPoint2D ZEBMathPoint2D::operator-(const ZEBMathVector2D& offset) const {
    return ZEBMathPoint2D(*this) -= offset;
}

// Directed from `other` to this point, so swapping the operands reverses the vector.
ZEBMathVector2D ZEBMathPoint2D::operator-(const ZEBMathPoint2D& other) const {
    return ZEBMathVector2D(m_coord[0] - other.m_coord[0], m_coord[1] - other.m_coord[1]);
}

// Adds coordinates as an intermediate for weighted sums: half the sum of (0, 0) and (4, 2) is (2,
// 1).
ZEBMathPoint2D ZEBMathPoint2D::operator+(const ZEBMathPoint2D& other) const {
    return ZEBMathPoint2D(m_coord[0] + other.m_coord[0], m_coord[1] + other.m_coord[1]);
}

ZEBMathPoint2D ZEBMathPoint2D::operator*(double factor) const {
    return ZEBMathPoint2D(m_coord[0] * factor, m_coord[1] * factor);
}

ZEBMathPoint2D& ZEBMathPoint2D::operator+=(const ZEBMathVector2D& offset) {
    m_coord[0] += offset[0];
    m_coord[1] += offset[1];
    return *this;
}

ZEBMathPoint2D& ZEBMathPoint2D::operator-=(const ZEBMathVector2D& offset) {
    m_coord[0] -= offset[0];
    m_coord[1] -= offset[1];
    return *this;
}

ZEBMathPoint2D operator*(double factor, const ZEBMathPoint2D& point) {
    return point * factor;
}
