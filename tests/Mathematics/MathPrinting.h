// Readable failure messages for the mathematics types in these tests.
#pragma once

#include "Mathematics/ZEBMath2x2Matrix.h"
#include "Mathematics/ZEBMath3x3Matrix.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathPoint2D.h"
#include "Mathematics/ZEBMathTransformation.h"
#include "Mathematics/ZEBMathTransformation2D.h"
#include "Mathematics/ZEBMathVector.h"
#include "Mathematics/ZEBMathVector2D.h"

#include <ostream>

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads stay
// outside any namespace, like the types. They are inline because several test sources include this
// header.
inline void PrintTo(const ZEBMathVector& v, std::ostream* os) {
    *os << "(" << v[0] << ", " << v[1] << ", " << v[2] << ")";
}
inline void PrintTo(const ZEBMathPoint& p, std::ostream* os) {
    *os << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
}
inline void PrintTo(const ZEBMathVector2D& v, std::ostream* os) {
    *os << "(" << v[0] << ", " << v[1] << ")";
}
inline void PrintTo(const ZEBMathPoint2D& p, std::ostream* os) {
    *os << "(" << p[0] << ", " << p[1] << ")";
}
// Rows are parted by semicolons, so the identity reads [1 0 0; 0 1 0; 0 0 1].
inline void PrintTo(const ZEBMath3x3Matrix& m, std::ostream* os) {
    *os << "[";
    for (int r = 0; r < 3; ++r)
        *os << (r ? "; " : "") << m(r, 0) << " " << m(r, 1) << " " << m(r, 2);
    *os << "]";
}
inline void PrintTo(const ZEBMath2x2Matrix& m, std::ostream* os) {
    *os << "[" << m(0, 0) << " " << m(0, 1) << "; " << m(1, 0) << " " << m(1, 1) << "]";
}
// The identity reads [1 0 0; 0 1 0; 0 0 1] + (0, 0, 0). The matrix and vector overloads must be
// declared above this one to be found by the calls here.
inline void PrintTo(const ZEBMathTransformation& t, std::ostream* os) {
    PrintTo(t.GetMatrix(), os);
    *os << " + ";
    PrintTo(t.GetVector(), os);
}
inline void PrintTo(const ZEBMathTransformation2D& t, std::ostream* os) {
    PrintTo(t.GetMatrix(), os);
    *os << " + ";
    PrintTo(t.GetVector(), os);
}
