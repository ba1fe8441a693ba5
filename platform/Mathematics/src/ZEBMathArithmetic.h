// Helpers shared by the mathematics sources.
#pragma once

#include "Mathematics/ZEBMathVector.h"

namespace zeb_math {

// A computed value with a negative zero turned into +0.0 and every other value unchanged: in the
// default rounding, -0.0 + 0.0 is +0.0 and x + 0.0 is x for every other x.
inline double clean(double value) {
    return value + 0.0;
}

inline double dot(const ZEBMathVector& a, const ZEBMathVector& b) {
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

inline ZEBMathVector cross(const ZEBMathVector& a, const ZEBMathVector& b) {
    return ZEBMathVector(clean(a[1] * b[2] - a[2] * b[1]), clean(a[2] * b[0] - a[0] * b[2]),
                         clean(a[0] * b[1] - a[1] * b[0]));
}

} // namespace zeb_math
