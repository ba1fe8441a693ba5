/*
 * Checks the planar transformation, a 2x2 matrix plus a translation, and the small value types
 * around it. Tables of named cases each feed one loop, and SCOPED_TRACE puts the case name into a
 * failure message. Comparisons use plain equality without a tolerance, so the inputs are mostly
 * quarter turns, small integers and halves, which stay exact in binary. Outputs of calls that may
 * refuse are filled beforehand, which shows whether a refusal wrote to them.
 */
#include "MathPrinting.h"

#include "Mathematics/ZEBMath2x2Matrix.h"
#include "Mathematics/ZEBMathAxis2D.h"
#include "Mathematics/ZEBMathDirection2D.h"
#include "Mathematics/ZEBMathLine2D.h"
#include "Mathematics/ZEBMathTransformation2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The exact quarter turn: x -> y, y -> -x.
const ZEBMath2x2Matrix Quarter(0, -1, 1, 0);

ZEBMathTransformation2D make(const ZEBMath2x2Matrix& m, double x = 0, double y = 0) {
    return ZEBMathTransformation2D(m, ZEBMathVector2D(x, y));
}

TEST(Transformation2D, SimilitudeTest) {
    const double c = std::cos(0.5), s = std::sin(0.5);
    struct Case {
        const char* name;
        ZEBMath2x2Matrix m;
        bool similitude;
    };
    // Equal column lengths are not enough: (1, 0) and (0.6, 0.8) both have length 1, but their dot
    // product is 0.6. A mirror passes although its determinant is -1. The 1e200 scaling is
    // refused, as the square of that value exceeds the largest double.
    const std::vector<Case> cases = {
        {"identity", ZEBMath2x2Matrix(), true},
        {"quarter turn", Quarter, true},
        {"inexact turn", ZEBMath2x2Matrix(c, -s, s, c), true},
        {"scaled turn", ZEBMath2x2Matrix(3 * c, -3 * s, 3 * s, 3 * c), true},
        {"mirror", ZEBMath2x2Matrix(1, 0, 0, -1), true},
        {"uniform scaling", ZEBMath2x2Matrix(-2, 0, 0, -2), true},
        {"shear", ZEBMath2x2Matrix(1, 1, 0, 1), false},
        {"stretch", ZEBMath2x2Matrix(1, 0, 0, 2), false},
        {"columns of equal length, not orthogonal", ZEBMath2x2Matrix(1, 0.6, 0, 0.8), false},
        {"zero", ZEBMath2x2Matrix(0, 0, 0, 0), false},
        {"overflowing", ZEBMath2x2Matrix(1e200, 0, 0, 1e200), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The translation plays no part.
        EXPECT_EQ(make(k.m).IsSimilitude(), k.similitude);
        EXPECT_EQ(make(k.m, 5, -5).IsSimilitude(), k.similitude);
    }
}

TEST(Transformation2D, ScalingGivesRatioAndFixedCentre) {
    struct Case {
        const char* name;
        ZEBMathTransformation2D t;
        bool scaling;
        double ratio;
        ZEBMathPoint2D center;
    };
    // The centre solves p = r p + v, so p = v / (1 - r): doubling gives -1 / (1 - 2) = 1 in each
    // coordinate, the half-turn (2, 4) / 2 = (1, 2). With ratio 1 the division has no answer: the
    // identity reports the origin, and a real shift is no scaling. 5e-324 is the smallest positive
    // double, so the off-diagonal check must be exact.
    const std::vector<Case> cases = {
        {"identity", ZEBMathTransformation2D(), true, 1.0, {0, 0}},
        {"doubling about (1, 1)", make(ZEBMath2x2Matrix(2, 0, 0, 2), -1, -1), true, 2.0, {1, 1}},
        {"half-turn about (1, 2)", make(ZEBMath2x2Matrix(-1, 0, 0, -1), 2, 4), true, -1.0, {1, 2}},
        {"halving about the origin", make(ZEBMath2x2Matrix(0.5, 0, 0, 0.5)), true, 0.5, {0, 0}},
        {"translation", make(ZEBMath2x2Matrix(), 1, 0), false, 0, {}},
        {"quarter turn", make(Quarter), false, 0, {}},
        {"stretch", make(ZEBMath2x2Matrix(2, 0, 0, 3)), false, 0, {}},
        {"zero", make(ZEBMath2x2Matrix(0, 0, 0, 0)), false, 0, {}},
        {"smallest off-diagonal", make(ZEBMath2x2Matrix(2, 5e-324, 0, 2)), false, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // No row expects -7, so finding both values unchanged after a refusal shows that IsScaling
        // wrote nothing.
        ZEBMathPoint2D center(-7, -7);
        double ratio = -7;
        ASSERT_EQ(k.t.IsScaling(center, ratio), k.scaling);
        if (k.scaling) {
            EXPECT_EQ(ratio, k.ratio);
            EXPECT_EQ(center, k.center);
            EXPECT_EQ(k.t * center, center);
        } else {
            EXPECT_EQ(ratio, -7.0);
            EXPECT_EQ(center, ZEBMathPoint2D(-7, -7));
        }
    }
}

// The planar identity test of the models built on this library: similitude, scaling, ratio 1.
bool isPlanarIdentity(const ZEBMathTransformation2D& t) {
    ZEBMathPoint2D center;
    double ratio = 0;
    // The order matters: && stops at the first false, so ratio is compared only after IsScaling
    // has filled it. Ratio 1 also rules out a translation, because IsScaling refuses a pure shift.
    return t.IsSimilitude() && t.IsScaling(center, ratio) && ratio == 1.0;
}

TEST(Transformation2D, PlanarIdentityTestOfADelta) {
    const ZEBMathTransformation2D placement = make(Quarter, 3, -1);
    ZEBMathTransformation2D inverse;
    ASSERT_TRUE(placement.Inverse(inverse));
    EXPECT_TRUE(isPlanarIdentity(placement * inverse));
    EXPECT_TRUE((placement * inverse).IsIdentity());
    // The shift is added to a translation that is exactly zero, so 1e-300 survives; added to a
    // coordinate such as 3 it would be rounded away.
    EXPECT_FALSE(isPlanarIdentity(make(ZEBMath2x2Matrix(), 0, 1e-300) * (placement * inverse)));
    EXPECT_FALSE(isPlanarIdentity(make(Quarter) * (placement * inverse)));
}

TEST(Transformation2D, ProductOrderInverseAndCoefficients) {
    const ZEBMathTransformation2D turn = make(Quarter), shift = make(ZEBMath2x2Matrix(), 1, 0);
    // Shifted first, the origin goes to (1, 0) and is then turned to (0, 1). In the other order
    // the turn leaves the origin where it is, and the shift alone shows.
    EXPECT_EQ((turn * shift) * ZEBMathPoint2D(), ZEBMathPoint2D(0, 1));
    EXPECT_EQ((shift * turn) * ZEBMathPoint2D(), ZEBMathPoint2D(1, 0));
    EXPECT_EQ(make(Quarter, 5, 5) * ZEBMathVector2D(1, 0), ZEBMathVector2D(0, 1));

    const ZEBMathTransformation2D t = make(Quarter, 1, 2);
    ZEBMathTransformation2D inverse;
    ASSERT_TRUE(t.Inverse(inverse));
    // R^T (1, 2) = (2, -1).
    EXPECT_EQ(inverse, make(Quarter.Transpose(), -2, 1));
    EXPECT_EQ(t.Inverse(), inverse);
    ZEBMathTransformation2D computed;
    EXPECT_EQ(t.ComputeInverse(computed), S_OK);
    EXPECT_EQ(computed, inverse);

    const ZEBMathTransformation2D flat = make(ZEBMath2x2Matrix(1, 2, 2, 4), 1, 1);
    // The determinant is 1 * 4 - 2 * 2 = 0. The variable computed still holds the inverse found
    // above and must keep it through both refusals.
    EXPECT_FALSE(flat.Inverse(computed));
    EXPECT_EQ(computed, inverse);
    EXPECT_EQ(flat.ComputeInverse(computed), E_FAIL);
    // The form that returns by value has no status to give and answers the identity instead, so a
    // caller that must notice a singular matrix needs one of the other two forms.
    EXPECT_TRUE(flat.Inverse().IsIdentity());

    const ZEBMathTransformation2D coded = make(ZEBMath2x2Matrix(11, 12, 21, 22), 7, 8);
    double coef[6];
    coded.GetCoef(coef);
    EXPECT_EQ(std::vector<double>(coef, coef + 6), (std::vector<double>{11, 21, 12, 22, 7, 8}));
    EXPECT_EQ(coded.GetMatrix().GetFirstColumn(), ZEBMathVector2D(11, 21));
    EXPECT_EQ(coded.GetVector(), ZEBMathVector2D(7, 8));
    ZEBMathTransformation2D back;
    back.SetCoef(coef);
    EXPECT_EQ(back, coded);
}

TEST(Transformation2D, FromAxisToCanonicalFrame) {
    const ZEBMathAxis2D axis(ZEBMathPoint2D(1, 2), ZEBMathVector2D(0, 1), ZEBMathVector2D(-1, 0));
    ZEBMathTransformation2D t;
    // The directions become the matrix columns and the origin the translation: (3, 0) turns to (0,
    // 3) and moves to (1, 5).
    t.SetFromAxisToOIJ(axis);
    EXPECT_EQ(t, make(Quarter, 1, 2));
    EXPECT_EQ(t * ZEBMathAxis2D(), axis);
    EXPECT_EQ(t * ZEBMathPoint2D(3, 0), ZEBMathPoint2D(1, 5));
}

TEST(Matrix2x2, DeterminantInverseAndColumns) {
    const ZEBMath2x2Matrix m(1, 2, 3, 4);
    EXPECT_EQ(m.Determinant(), -2.0);
    ZEBMath2x2Matrix inverse;
    // Dividing (4, -2, -3, 1) by -2 gives halves, which a double holds exactly, so both products
    // can be compared with the identity without a tolerance.
    ASSERT_TRUE(m.Inverse(inverse));
    EXPECT_EQ(inverse, ZEBMath2x2Matrix(-2, 1, 1.5, -0.5));
    EXPECT_TRUE((m * inverse).IsIdentity());
    EXPECT_TRUE((inverse * m).IsIdentity());
    EXPECT_EQ(m.GetFirstColumn(), ZEBMathVector2D(1, 3));
    EXPECT_EQ(ZEBMath2x2Matrix(ZEBMathVector2D(1, 3), ZEBMathVector2D(2, 4)), m);
    EXPECT_EQ(m.Transpose(), ZEBMath2x2Matrix(1, 3, 2, 4));
    EXPECT_TRUE(ZEBMath2x2Matrix().IsIdentity());
    ZEBMath2x2Matrix untouched(9, 9, 9, 9);
    EXPECT_FALSE(ZEBMath2x2Matrix(1, 2, 2, 4).Inverse(untouched));
    EXPECT_EQ(untouched, ZEBMath2x2Matrix(9, 9, 9, 9));
}

TEST(PlanarValues, CoordinateArraysAndStoredValues) {
    ZEBMathVector2D v;
    const double in[2] = {3, -4};
    v.SetCoord(in);
    double out[2] = {0, 0};
    v.GetCoord(out);
    EXPECT_EQ(out[0], 3.0);
    EXPECT_EQ(out[1], -4.0);
    ZEBMathPoint2D p;
    p.SetCoord(in);
    EXPECT_EQ(p, ZEBMathPoint2D(3, -4));
    EXPECT_EQ(p - ZEBMathPoint2D(1, 1), ZEBMathVector2D(2, -5));
    EXPECT_EQ(p + ZEBMathVector2D(1, 1), ZEBMathPoint2D(4, -3));

    ZEBMathLine2D line;
    EXPECT_EQ(line, ZEBMathLine2D(ZEBMathPoint2D(), ZEBMathVector2D(1, 0)));
    line.SetOrigin(ZEBMathPoint2D(1, 2));
    // Directions are kept as given, not normalised: (1, 2) comes back with its own length. Further
    // down, a null first direction is accepted with S_OK as well.
    EXPECT_EQ(line.SetDirection(ZEBMathVector2D(1, 2)), S_OK);
    EXPECT_EQ(line.GetOrigin(), ZEBMathPoint2D(1, 2));
    EXPECT_EQ(line.GetDirection(), ZEBMathVector2D(1, 2));

    ZEBMathAxis2D axis;
    EXPECT_EQ(axis.SetDirections(ZEBMathVector2D(), ZEBMathVector2D(0, 3)), S_OK);
    EXPECT_EQ(axis.GetFirstDirection(), ZEBMathVector2D());
    EXPECT_EQ(axis.GetSecondDirection(), ZEBMathVector2D(0, 3));

    EXPECT_EQ(ZEBMathDirection2D(), ZEBMathVector2D(1, 0));
    EXPECT_EQ(ZEBMathDirection2D(0, 2), ZEBMathVector2D(0, 2));
}

} // namespace
