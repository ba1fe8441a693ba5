// Planar directions of the mathematics library (conventions: Mathematics/ZEBMathVector2D.h).
#pragma once

#include "Mathematics/ZEBMathVector2D.h"
#include "System/ZEBPlatformExport.h"

// A planar vector meant to be of unit length. Like the spatial direction it keeps the coordinates
// it is given exactly and never normalises them.
class ZEB_PLATFORM_API ZEBMathDirection2D : public ZEBMathVector2D {
public:
    // The direction of the x axis, (1, 0).
    ZEBMathDirection2D() : ZEBMathVector2D(1.0, 0.0) {}
    ZEBMathDirection2D(double x, double y) : ZEBMathVector2D(x, y) {}
    explicit ZEBMathDirection2D(const ZEBMathVector2D& vector) : ZEBMathVector2D(vector) {}
};
