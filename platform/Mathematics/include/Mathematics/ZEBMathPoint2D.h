// Planar points of the mathematics library (conventions: Mathematics/ZEBMathVector2D.h).
#pragma once

#include "Mathematics/ZEBMathCoordinates2D.h"
#include "Mathematics/ZEBMathVector2D.h"
#include "System/ZEBPlatformExport.h"

// A position in the plane. The difference of two points is the vector from the second to the
// first; a point moved by a vector is a point. The sum of two points and the scaling of a point
// work coordinate by coordinate, for weighted combinations such as a centre (p + q) * 0.5.
class ZEB_PLATFORM_API ZEBMathPoint2D : public ZEBMathCoordinates2D {
public:
    // The origin.
    ZEBMathPoint2D() = default;
    ZEBMathPoint2D(double x, double y) : ZEBMathCoordinates2D(x, y) {}

    bool operator==(const ZEBMathPoint2D& other) const;

    ZEBMathPoint2D operator+(const ZEBMathVector2D& offset) const;
    ZEBMathPoint2D operator-(const ZEBMathVector2D& offset) const;
    ZEBMathVector2D operator-(const ZEBMathPoint2D& other) const;
    ZEBMathPoint2D operator+(const ZEBMathPoint2D& other) const;
    ZEBMathPoint2D operator*(double factor) const;
    ZEBMathPoint2D& operator+=(const ZEBMathVector2D& offset);
    ZEBMathPoint2D& operator-=(const ZEBMathVector2D& offset);
};

ZEB_PLATFORM_API ZEBMathPoint2D operator*(double factor, const ZEBMathPoint2D& point);
