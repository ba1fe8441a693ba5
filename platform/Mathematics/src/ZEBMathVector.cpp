/*
 * Vector arithmetic in space, where the binary operators copy the left operand and apply the
 * compound form to the copy.
 */
#include "Mathematics/ZEBMathVector.h"

ZEBMathVector::ZEBMathVector(double x, double y, double z) : ZEBMathCoordinates3D(x, y, z) {}

bool ZEBMathVector::operator==(const ZEBMathVector& other) const {
    return SameCoordinates(other);
}

ZEBMathVector ZEBMathVector::operator+(const ZEBMathVector& other) const {
    return ZEBMathVector(*this) += other;
}

ZEBMathVector ZEBMathVector::operator-(const ZEBMathVector& other) const {
    return ZEBMathVector(*this) -= other;
}

// Negates each coordinate directly, without clean, so a coordinate of 0.0 becomes -0.0.
ZEBMathVector ZEBMathVector::operator-() const {
    return ZEBMathVector(-m_coord[0], -m_coord[1], -m_coord[2]);
}

ZEBMathVector ZEBMathVector::operator*(double factor) const {
    return ZEBMathVector(*this) *= factor;
}

ZEBMathVector& ZEBMathVector::operator+=(const ZEBMathVector& other) {
    for (int i = 0; i < 3; ++i)
        m_coord[i] += other.m_coord[i];
    return *this;
}

// Also works with the vector itself as `other`: each coordinate is read before it is overwritten.
ZEBMathVector& ZEBMathVector::operator-=(const ZEBMathVector& other) {
    for (int i = 0; i < 3; ++i)
        m_coord[i] -= other.m_coord[i];
    return *this;
}

// `factor` is a copy, so scaling a vector by one of its own coordinates uses the original value
// throughout.
ZEBMathVector& ZEBMathVector::operator*=(double factor) {
    for (double& c : m_coord)
        c *= factor;
    return *this;
}

ZEBMathVector operator*(double factor, const ZEBMathVector& vector) {
    return vector * factor;
}
