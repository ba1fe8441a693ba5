// The mathematics stand-in: points and vectors.
#include "Services/ServicesTestSupport.h"

#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Pins down access, comparison and arithmetic of points and vectors, which keep separate types:
// subtracting two points gives a vector, and adding a vector to a point gives a point. The
// arithmetic results are compared exactly, without a tolerance, which works because the operands
// are small multiples of one half that a double holds without rounding.
TEST(MathematicsStandIn, CoordinatesByEveryAccessor) {
    ZEBMathPoint p;
    ZEBMathVector v;
    EXPECT_EQ(p, ZEBMathPoint(0.0, 0.0, 0.0)) << "the origin by default";
    EXPECT_EQ(v, ZEBMathVector(0.0, 0.0, 0.0)) << "the null vector by default";

    // Coordinates are set one way and read another, so the setters, the index operator and
    // GetCoord must agree on the same three values.
    p.SetCoord(1.0, 2.0, 3.0);
    v.SetX(4.0);
    v.SetY(5.0);
    v[2] = 6.0;
    double x = 0, y = 0, z = 0;
    p.GetCoord(x, y, z);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_EQ(z, 3.0);
    EXPECT_EQ(p[0], p.GetX());
    EXPECT_EQ(p[1], p.GetY());
    EXPECT_EQ(p[2], p.GetZ());
    v.GetCoord(x, y, z);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y, 5.0);
    EXPECT_EQ(z, 6.0);
    EXPECT_EQ(v.GetZ(), 6.0);
}

TEST(MathematicsStandIn, EqualityIsExact) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Coordinates compare as doubles do: the two zeros are equal, and a NaN differs even from
    // itself. A difference of 1e-15 next to 1.0 is large enough for a double to hold, so it
    // counts.
    EXPECT_EQ(ZEBMathVector(-0.0, 0.0, 1.0), ZEBMathVector(0.0, -0.0, 1.0));
    EXPECT_NE(ZEBMathVector(0.0, 0.0, 1.0), ZEBMathVector(0.0, 0.0, 1.0 + 1e-15));
    EXPECT_NE(ZEBMathVector(nan, 0.0, 0.0), ZEBMathVector(nan, 0.0, 0.0));
    EXPECT_NE(ZEBMathPoint(1.0, 2.0, 3.0), ZEBMathPoint(1.0, 2.0, 4.0));
    EXPECT_NE(ZEBMathPoint(1.0, 2.0, 3.0), ZEBMathPoint(3.0, 2.0, 1.0));
}

TEST(MathematicsStandIn, VectorArithmetic) {
    const ZEBMathVector a(1.0, -2.0, 3.0);
    const ZEBMathVector b(0.5, 4.0, -1.0);
    EXPECT_EQ(a + b, ZEBMathVector(1.5, 2.0, 2.0));
    EXPECT_EQ(a - b, ZEBMathVector(0.5, -6.0, 4.0));
    EXPECT_EQ(-a, ZEBMathVector(-1.0, 2.0, -3.0));
    EXPECT_EQ(a * 2.0, ZEBMathVector(2.0, -4.0, 6.0));
    EXPECT_EQ(-0.5 * a, ZEBMathVector(-0.5, 1.0, -1.5));
    ZEBMathVector c = a;
    c += b;
    // Adding b and then taking a away leaves exactly b: 1.5, 2, 2 minus 1, -2, 3 is 0.5, 4, -1.
    c -= a;
    EXPECT_EQ(c, b);
    // The last coordinate becomes -0.0 here, which still equals the null vector's 0.0.
    c *= 0.0;
    EXPECT_EQ(c, ZEBMathVector());
}

TEST(MathematicsStandIn, PointsAndVectors) {
    const ZEBMathPoint p(1.0, 2.0, 3.0);
    const ZEBMathPoint q(4.0, 0.0, -1.0);
    const ZEBMathVector v(0.5, 0.5, -0.5);
    EXPECT_EQ(q - p, ZEBMathVector(3.0, -2.0, -4.0)) << "from the second point to the first";
    EXPECT_EQ(p + (q - p), q);
    EXPECT_EQ(p + v, ZEBMathPoint(1.5, 2.5, 2.5));
    EXPECT_EQ(p - v, ZEBMathPoint(0.5, 1.5, 3.5));
    // Points can be summed and scaled as well: the sum is 5, 2, 2, and half of it is the midpoint.
    EXPECT_EQ((p + q) * 0.5, ZEBMathPoint(2.5, 1.0, 1.0)) << "the centre";
    EXPECT_EQ(2.0 * p, ZEBMathPoint(2.0, 4.0, 6.0));
    ZEBMathPoint r = p;
    r += v;
    r -= v;
    EXPECT_EQ(r, p);
}

} // namespace
