/*
 * Vector arithmetic in the plane; sums, differences and scaling run the compound operators on a
 * copy of the left operand.
 */
#include "Mathematics/ZEBMathVector2D.h"

bool ZEBMathVector2D::operator==(const ZEBMathVector2D& other) const {
    return SameCoordinates(other);
}

ZEBMathVector2D ZEBMathVector2D::operator+(const ZEBMathVector2D& other) const {
    return ZEBMathVector2D(*this) += other;
}

ZEBMathVector2D ZEBMathVector2D::operator-(const ZEBMathVector2D& other) const {
    return ZEBMathVector2D(*this) -= other;
}

// A coordinate of 0.0 turns into -0.0 here, as the sign is simply flipped.
ZEBMathVector2D ZEBMathVector2D::operator-() const {
    return ZEBMathVector2D(-m_coord[0], -m_coord[1]);
}

ZEBMathVector2D ZEBMathVector2D::operator*(double factor) const {
    return ZEBMathVector2D(*this) *= factor;
}

ZEBMathVector2D& ZEBMathVector2D::operator+=(const ZEBMathVector2D& other) {
    m_coord[0] += other.m_coord[0];
    m_coord[1] += other.m_coord[1];
    return *this;
}

ZEBMathVector2D& ZEBMathVector2D::operator-=(const ZEBMathVector2D& other) {
    m_coord[0] -= other.m_coord[0];
    m_coord[1] -= other.m_coord[1];
    return *this;
}

// Taking `factor` by value matters when it is one of this vector's coordinates: the first
// assignment cannot alter the second.
ZEBMathVector2D& ZEBMathVector2D::operator*=(double factor) {
    m_coord[0] *= factor;
    m_coord[1] *= factor;
    return *this;
}

// Lets the factor stand on the left, with the same result as vector * factor.
ZEBMathVector2D operator*(double factor, const ZEBMathVector2D& vector) {
    return vector * factor;
}
