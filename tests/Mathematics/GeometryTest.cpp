/*
 * Checks the plane, axis, line, circle and direction values. A plane built from a normal has to
 * derive two directions from it, so those tests verify lengths, right angles and handedness with
 * the local dot and cross helpers. Values given through setters, and those of the other types, are
 * expected back unchanged, even when they are zero, negative or not of unit length.
 */
#include "MathPrinting.h"

#include "Mathematics/ZEBMathAxis.h"
#include "Mathematics/ZEBMathCircle.h"
#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathLine.h"
#include "Mathematics/ZEBMathPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Written out here so that the checks do not depend on the library's own vector arithmetic.
double dot(const ZEBMathVector& a, const ZEBMathVector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Right-handed: x cross y gives z, and swapping the arguments flips the sign. The order of
// arguments in the checks below therefore matters.
ZEBMathVector cross(const ZEBMathVector& a, const ZEBMathVector& b) {
    return ZEBMathVector(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

TEST(Plane, FromAxisNormalGivesExactOrthonormalDirections) {
    struct Case {
        ZEBMathVector normal;
        ZEBMathVector unitNormal;
        ZEBMathVector first, second;
    };
    // In each row second is unitNormal cross first. For the normal (0, 1, 0), first is x, and y
    // cross x gives (0, 0, -1). Turning the normal round keeps first and negates second, so the
    // pair stays right-handed about the normal.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        // Length plays no part, however large or small.
        {{0, 0, 5}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, -1e-300, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{1e300, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    // The comparisons are exact because directions along the axes consist of 0, 1 and -1, which
    // leave no rounding. The rows with 1e-300 and 1e300 rule out a length taken from plain
    // squares: these would underflow to zero or overflow to infinity.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.normal));
        const ZEBMathPlane plane(ZEBMathPoint(1, 2, 3), c.normal);
        ZEBMathVector first, second;
        plane.GetDirections(first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(dot(first, first), 1.0);
        EXPECT_EQ(dot(second, second), 1.0);
        EXPECT_EQ(dot(first, second), 0.0);
        EXPECT_EQ(dot(first, c.unitNormal), 0.0);
        EXPECT_EQ(dot(second, c.unitNormal), 0.0);
        EXPECT_EQ(cross(first, second), c.unitNormal);
        ZEBMathVector normal;
        plane.GetNormal(normal);
        EXPECT_EQ(normal, c.unitNormal);
        EXPECT_EQ(plane.GetOrigin(), ZEBMathPoint(1, 2, 3));
    }
}

TEST(Plane, FromObliqueNormalIsOrthonormalAndDeterministic) {
    for (const ZEBMathVector& n : {ZEBMathVector(1, 2, 2), ZEBMathVector(-3, 0, 4), ZEBMathVector(1, 1, 1),
                                   ZEBMathVector(0.1, -7, 0.2)}) {
        SCOPED_TRACE(::testing::PrintToString(n));
        const ZEBMathPlane plane(ZEBMathPoint(), n);
        ZEBMathVector u, v;
        plane.GetDirections(u, v);
        // The expected normal is the input divided by its length: (1, 2, 2) has length 3 and gives
        // (1/3, 2/3, 2/3). Roots and divisions round, hence the tolerance of 1e-15, a few units in
        // the last place near 1.
        const double length = std::sqrt(dot(n, n));
        const ZEBMathVector normal = plane.GetNormal();
        EXPECT_NEAR(dot(u, u), 1.0, 1e-15);
        EXPECT_NEAR(dot(v, v), 1.0, 1e-15);
        EXPECT_NEAR(dot(u, v), 0.0, 1e-15);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(normal[i], n[i] / length, 1e-15);
        // Exact on purpose: the same normal must give equal directions each time, with no
        // tolerance.
        EXPECT_EQ(ZEBMathPlane(ZEBMathPoint(), n), plane);
    }
}

TEST(Plane, UnusableNormalGivesTheDefaultDirections) {
    const double inf = std::numeric_limits<double>::infinity();
    // None of these can be scaled to unit length: the zero vector has no direction, and an
    // infinite or NaN component turns the division into NaN. The plane then takes x and y as its
    // directions but still keeps the given origin.
    for (const ZEBMathVector& n :
         {ZEBMathVector(), ZEBMathVector(0, inf, 0), ZEBMathVector(std::nan(""), 0, 1)}) {
        const ZEBMathPlane plane(ZEBMathPoint(4, 5, 6), n);
        EXPECT_EQ(plane.GetFirstDirection(), ZEBMathVector(1, 0, 0));
        EXPECT_EQ(plane.GetSecondDirection(), ZEBMathVector(0, 1, 0));
        EXPECT_EQ(plane.GetOrigin(), ZEBMathPoint(4, 5, 6));
    }
}

TEST(Plane, DefaultAndSetDirectionsAreKeptAsGiven) {
    ZEBMathPlane plane;
    EXPECT_EQ(plane.GetOrigin(), ZEBMathPoint());
    EXPECT_EQ(plane.GetNormal(), ZEBMathVector(0, 0, 1));
    // Directions that are neither unit nor orthogonal: the normal is their plain cross product.
    plane.SetDirections(ZEBMathVector(2, 0, 0), ZEBMathVector(1, 3, 0));
    EXPECT_EQ(plane.GetFirstDirection(), ZEBMathVector(2, 0, 0));
    EXPECT_EQ(plane.GetSecondDirection(), ZEBMathVector(1, 3, 0));
    // (2, 0, 0) cross (1, 3, 0) has the z component 2 * 3 - 0 * 1 = 6. A caller that needs a unit
    // normal after SetDirections has to scale it.
    EXPECT_EQ(plane.GetNormal(), ZEBMathVector(0, 0, 6));
    const ZEBMathPlane copy = plane;
    EXPECT_EQ(copy, plane);
}

// Every geometric value keeps what it is given: not normalised, not checked.
TEST(GeometricValues, StoreWhatTheyAreGiven) {
    const ZEBMathPoint o(1, -2, 3);
    const ZEBMathVector zero, twiceZ(0, 0, 2), slanted(1, 1, 0);

    ZEBMathAxis axis;
    EXPECT_EQ(axis, ZEBMathAxis(ZEBMathPoint(), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    axis.SetOrigin(o);
    // A zero vector and a repeated one span no frame, yet the call succeeds. S_OK here says that
    // the values were stored, not that they are usable as axes.
    EXPECT_EQ(axis.SetDirections(twiceZ, zero, twiceZ), S_OK);
    ZEBMathVector d1, d2, d3;
    axis.GetDirections(d1, d2, d3);
    EXPECT_EQ(d1, twiceZ);
    EXPECT_EQ(d2, zero);
    EXPECT_EQ(d3, twiceZ);
    ZEBMathPoint origin;
    axis.GetOrigin(origin);
    EXPECT_EQ(origin, o);
    const ZEBMathAxis axisCopy = axis;
    EXPECT_EQ(axisCopy, axis);

    ZEBMathLine line;
    EXPECT_EQ(line, ZEBMathLine(ZEBMathPoint(), {1, 0, 0}));
    line.SetOrigin(o);
    EXPECT_EQ(line.SetDirection(slanted), S_OK);
    ZEBMathVector direction;
    line.GetDirection(direction);
    EXPECT_EQ(direction, slanted);
    line.GetOrigin(origin);
    EXPECT_EQ(origin, o);
    EXPECT_EQ(line.SetDirection(zero), S_OK);
    EXPECT_EQ(line.GetDirection(), zero);

    ZEBMathCircle circle;
    EXPECT_EQ(circle.GetRadius(), 0.0);
    // A negative radius and an end angle below the start angle are both accepted; no sign is
    // dropped and the angles are neither swapped nor wrapped.
    EXPECT_EQ(circle.Set(o, twiceZ, slanted, -4.5, 1.0, 0.0), S_OK);
    ZEBMathPoint center;
    circle.GetCenter(center);
    EXPECT_EQ(center, o);
    circle.GetDirections(d1, d2);
    EXPECT_EQ(d1, twiceZ);
    EXPECT_EQ(d2, slanted);
    EXPECT_EQ(circle.GetRadius(), -4.5);
    EXPECT_EQ(circle.GetStartAngle(), 1.0);
    EXPECT_EQ(circle.GetEndAngle(), 0.0);
    const ZEBMathCircle circleCopy = circle;
    EXPECT_EQ(circleCopy, circle);
    EXPECT_FALSE(circleCopy == ZEBMathCircle());

    EXPECT_EQ(ZEBMathDirection(), ZEBMathVector(1, 0, 0));
    // A direction keeps its length too, so (0, 0, 2) does not become (0, 0, 1).
    EXPECT_EQ(ZEBMathDirection(0, 0, 2), twiceZ);
    EXPECT_EQ(ZEBMathDirection(slanted), slanted);
}

} // namespace
