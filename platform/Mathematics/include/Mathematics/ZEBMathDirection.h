// Directions of the mathematics library (conventions: Mathematics/ZEBMathVector.h).
#pragma once

#include "Mathematics/ZEBMathVector.h"
#include "System/ZEBPlatformExport.h"

// A vector meant to be of unit length. It keeps the coordinates it is given exactly: it never
// normalises them, so a direction built from (0, 0, 2) holds (0, 0, 2). Callers that need a unit
// vector normalise before they build one. Being a vector, a direction goes wherever a vector is
// expected.
class ZEB_PLATFORM_API ZEBMathDirection : public ZEBMathVector {
public:
    // The direction of the x axis, (1, 0, 0).
    ZEBMathDirection() : ZEBMathVector(1.0, 0.0, 0.0) {}
    ZEBMathDirection(double x, double y, double z) : ZEBMathVector(x, y, z) {}
    explicit ZEBMathDirection(const ZEBMathVector& vector) : ZEBMathVector(vector) {}
};
