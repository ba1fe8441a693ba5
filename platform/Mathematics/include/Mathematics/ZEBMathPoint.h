// Points of the mathematics library (conventions: Mathematics/ZEBMathVector.h).
#pragma once

#include "Mathematics/ZEBMathCoordinates3D.h"
#include "Mathematics/ZEBMathVector.h"
#include "System/ZEBPlatformExport.h"

// A position in space. The difference of two points is the vector from the second to the first;
// a point moved by a vector is a point. The sum of two points and the scaling of a point work
// coordinate by coordinate, for weighted combinations such as a centre (p + q) * 0.5.
class ZEB_PLATFORM_API ZEBMathPoint : public ZEBMathCoordinates3D {
public:
    // The origin.
    ZEBMathPoint() = default;
    ZEBMathPoint(double x, double y, double z);

    bool operator==(const ZEBMathPoint& other) const;

    ZEBMathPoint operator+(const ZEBMathVector& offset) const;
    ZEBMathPoint operator-(const ZEBMathVector& offset) const;
    ZEBMathVector operator-(const ZEBMathPoint& other) const;
    ZEBMathPoint operator+(const ZEBMathPoint& other) const;
    ZEBMathPoint operator*(double factor) const;
    ZEBMathPoint& operator+=(const ZEBMathVector& offset);
    ZEBMathPoint& operator-=(const ZEBMathVector& offset);
};

ZEB_PLATFORM_API ZEBMathPoint operator*(double factor, const ZEBMathPoint& point);
