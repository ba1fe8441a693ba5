// Vectors of the mathematics library.
//
// Conventions of the whole library (every class follows them):
// - Coordinates are doubles in a right-handed Cartesian frame, indexed 0 (x), 1 (y), 2 (z).
// - Comparisons are exact: == compares coordinate by coordinate with the double operator ==, so
//   -0.0 equals +0.0 and a NaN coordinate equals nothing. No tolerance is applied anywhere.
// - A transformation (R, v), R a 3x3 matrix and v a translation vector, maps a point x to R x + v.
//   The product A * B applies B first, then A. The coefficients of a transformation (GetCoef) are
//   the matrix column by column, then the translation: 12 doubles.
// - No operation normalises, rounds or checks its arguments unless it says so.
#pragma once

#include "Mathematics/ZEBMathCoordinates3D.h"
#include "System/ZEBPlatformExport.h"

// A free vector: a direction with a length. It is not moved by translations.
class ZEB_PLATFORM_API ZEBMathVector : public ZEBMathCoordinates3D {
public:
    // The null vector.
    ZEBMathVector() = default;
    ZEBMathVector(double x, double y, double z);

    bool operator==(const ZEBMathVector& other) const;

    ZEBMathVector operator+(const ZEBMathVector& other) const;
    ZEBMathVector operator-(const ZEBMathVector& other) const;
    ZEBMathVector operator-() const;
    ZEBMathVector operator*(double factor) const;
    ZEBMathVector& operator+=(const ZEBMathVector& other);
    ZEBMathVector& operator-=(const ZEBMathVector& other);
    ZEBMathVector& operator*=(double factor);
};

ZEB_PLATFORM_API ZEBMathVector operator*(double factor, const ZEBMathVector& vector);
