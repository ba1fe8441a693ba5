// Planar vectors of the mathematics library. The planar classes follow the conventions of the
// spatial ones (Mathematics/ZEBMathVector.h) with two coordinates, 0 (x) and 1 (y), and a
// transformation (R, v) with a 2x2 matrix R.
#pragma once

#include "Mathematics/ZEBMathCoordinates2D.h"
#include "System/ZEBPlatformExport.h"

// A free planar vector: a direction with a length. It is not moved by translations.
class ZEB_PLATFORM_API ZEBMathVector2D : public ZEBMathCoordinates2D {
public:
    // The null vector.
    ZEBMathVector2D() = default;
    ZEBMathVector2D(double x, double y) : ZEBMathCoordinates2D(x, y) {}

    bool operator==(const ZEBMathVector2D& other) const;

    ZEBMathVector2D operator+(const ZEBMathVector2D& other) const;
    ZEBMathVector2D operator-(const ZEBMathVector2D& other) const;
    ZEBMathVector2D operator-() const;
    ZEBMathVector2D operator*(double factor) const;
    ZEBMathVector2D& operator+=(const ZEBMathVector2D& other);
    ZEBMathVector2D& operator-=(const ZEBMathVector2D& other);
    ZEBMathVector2D& operator*=(double factor);
};

ZEB_PLATFORM_API ZEBMathVector2D operator*(double factor, const ZEBMathVector2D& vector);
