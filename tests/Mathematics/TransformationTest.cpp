/*
 * Checks the spatial 3x3 matrix and the transformation that joins it to a translation: products,
 * inverses, the exact identity test, the coefficient layout and the change of frame from an axis.
 * Rotations are quarter turns with entries 0, 1 and -1, so products of them carry no rounding and
 * results are compared with plain equality. Where two routes lead to one result, such as a
 * composed product and its factors applied in turn, the tests compare both.
 */
#include "MathPrinting.h"

#include "Mathematics/ZEBMath3x3Matrix.h"
#include "Mathematics/ZEBMathAxis.h"
#include "Mathematics/ZEBMathTransformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Exact quarter turns: Z maps x to y, X maps y to z, Y maps z to x.
const ZEBMath3x3Matrix QuarterZ(0, -1, 0, 1, 0, 0, 0, 0, 1);
const ZEBMath3x3Matrix QuarterX(1, 0, 0, 0, 0, -1, 0, 1, 0);
const ZEBMath3x3Matrix QuarterY(0, 0, 1, 0, 1, 0, -1, 0, 0);

ZEBMathTransformation rotation(const ZEBMath3x3Matrix& m) {
    return ZEBMathTransformation(m, ZEBMathVector());
}
ZEBMathTransformation translation(double x, double y, double z) {
    return ZEBMathTransformation(ZEBMath3x3Matrix(), ZEBMathVector(x, y, z));
}

// Equality cannot see this, because -0.0 == 0.0 is true; the sign bit has to be read. The test for
// zero comes first so that ordinary negative coefficients do not count.
bool hasNegativeZero(const ZEBMathTransformation& t) {
    double coef[12];
    t.GetCoef(coef);
    for (double c : coef)
        if (c == 0.0 && std::signbit(c))
            return true;
    return false;
}

TEST(Matrix3x3, DefaultIsIdentityAndConstructorsReadRowsOrColumns) {
    EXPECT_TRUE(ZEBMath3x3Matrix().IsIdentity());
    // Nine numbers are read row by row, so the entry at row 0, column 1 is 2 and the first column
    // is (1, 4, 7). Three vectors are read as columns, which is why the same digits give the
    // transpose below.
    const ZEBMath3x3Matrix byRows(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(byRows(0, 1), 2.0);
    EXPECT_EQ(byRows(1, 0), 4.0);
    EXPECT_EQ(byRows.GetFirstColumn(), ZEBMathVector(1, 4, 7));
    EXPECT_EQ(byRows.GetThirdColumn(), ZEBMathVector(3, 6, 9));
    const ZEBMath3x3Matrix byColumns(ZEBMathVector(1, 2, 3), ZEBMathVector(4, 5, 6), ZEBMathVector(7, 8, 9));
    EXPECT_EQ(byColumns, byRows.Transpose());
    EXPECT_FALSE(byColumns == byRows);

    ZEBMath3x3Matrix m;
    m.SetSecondColumn(ZEBMathVector(5, 6, 7));
    ZEBMathVector column;
    m.GetSecondColumn(column);
    EXPECT_EQ(column, ZEBMathVector(5, 6, 7));
    EXPECT_EQ(m.GetFirstColumn(), ZEBMathVector(1, 0, 0));
}

TEST(Matrix3x3, ProductsComposeRightOperandFirst) {
    const ZEBMathVector y(0, 1, 0);
    // QuarterZ * QuarterX turns y into z (by X), then leaves z (Z); the other order gives -x.
    EXPECT_EQ((QuarterZ * QuarterX) * y, ZEBMathVector(0, 0, 1));
    EXPECT_EQ((QuarterX * QuarterZ) * y, ZEBMathVector(-1, 0, 0));
    EXPECT_EQ(QuarterZ * (QuarterX * y), (QuarterZ * QuarterX) * y);
    // Four quarter turns about one axis are the identity, exactly.
    EXPECT_TRUE((QuarterY * QuarterY * QuarterY * QuarterY).IsIdentity());
}

TEST(Matrix3x3, DeterminantAndInverse) {
    struct Case {
        const char* name;
        ZEBMath3x3Matrix m;
        double determinant;
    };
    // The dense case expands along its first row to 2 * 0 - 1 * (0 - 2) + 1 * (0 - 3) = -1.
    // Determinants of 1, -1 and 2 divide integers without rounding, so the products with the
    // inverse can be tested for the exact identity.
    const std::vector<Case> cases = {
        {"identity", ZEBMath3x3Matrix(), 1.0},
        {"quarter turn", QuarterZ, 1.0},
        {"product of turns", QuarterX * QuarterY * QuarterZ, 1.0},
        {"mirror", ZEBMath3x3Matrix(1, 0, 0, 0, 1, 0, 0, 0, -1), -1.0},
        {"shear and stretch", ZEBMath3x3Matrix(1, 2, 0, 0, 1, 0, 0, 0, 2), 2.0},
        {"dense", ZEBMath3x3Matrix(2, 1, 1, 1, 3, 2, 1, 0, 0), -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.Determinant(), c.determinant);
        // The nines make the output differ from every expected inverse, so an Inverse that answers
        // true without writing would fail the products below.
        ZEBMath3x3Matrix inverse(9, 9, 9, 9, 9, 9, 9, 9, 9);
        ASSERT_TRUE(c.m.Inverse(inverse));
        EXPECT_TRUE((c.m * inverse).IsIdentity());
        EXPECT_TRUE((inverse * c.m).IsIdentity());
    }
    ZEBMath3x3Matrix inverse;
    ASSERT_TRUE(QuarterZ.Inverse(inverse));
    EXPECT_EQ(inverse, QuarterZ.Transpose());
    ASSERT_TRUE(ZEBMath3x3Matrix(1, 2, 0, 0, 1, 0, 0, 0, 2).Inverse(inverse));
    EXPECT_EQ(inverse, ZEBMath3x3Matrix(1, -2, 0, 0, 1, 0, 0, 0, 0.5));
}

TEST(Matrix3x3, NoInverseLeavesTheOutputAlone) {
    const double huge = 1e200;
    // The third matrix expands to 2 * (3 - 2) + 1 * (1 - 3) = 0. The huge one would need 1e600,
    // far above the largest double. The last has a NaN determinant, which compares unequal to 0,
    // so a test for zero alone would let it through.
    const std::vector<ZEBMath3x3Matrix> singular = {
        ZEBMath3x3Matrix(0, 0, 0, 0, 0, 0, 0, 0, 0),
        ZEBMath3x3Matrix(1, 2, 3, 2, 4, 6, 0, 0, 1),          // two proportional rows
        ZEBMath3x3Matrix(2, 0, 1, 1, 3, 2, 1, 1, 1),          // determinant exactly 0
        ZEBMath3x3Matrix(huge, 0, 0, 0, huge, 0, 0, 0, huge), // determinant overflows
        ZEBMath3x3Matrix(std::nan(""), 0, 0, 0, 1, 0, 0, 0, 1),
    };
    for (const auto& m : singular) {
        ZEBMath3x3Matrix inverse(1, 2, 3, 4, 5, 6, 7, 8, 9);
        EXPECT_FALSE(m.Inverse(inverse));
        EXPECT_EQ(inverse, ZEBMath3x3Matrix(1, 2, 3, 4, 5, 6, 7, 8, 9));
    }
}

TEST(Transformation, ProductAppliesRightOperandFirst) {
    struct Case {
        const char* name;
        ZEBMathTransformation a, b;
        ZEBMathPoint point;
        ZEBMathPoint expected; // (a * b) * point
    };
    // In the placed turns, the right operand takes (1, 0, 0) to (0, 1, 0) and shifts it to (0, 1,
    // 5). The left one then turns that to (5, 1, 0) and shifts it by (1, 2, 3), which gives (6, 3,
    // 3).
    const std::vector<Case> cases = {
        {"turn after shift", rotation(QuarterZ), translation(1, 0, 0), {0, 0, 0}, {0, 1, 0}},
        {"shift after turn", translation(1, 0, 0), rotation(QuarterZ), {0, 0, 0}, {1, 0, 0}},
        {"Z after X", rotation(QuarterZ), rotation(QuarterX), {0, 1, 0}, {0, 0, 1}},
        {"X after Z", rotation(QuarterX), rotation(QuarterZ), {0, 1, 0}, {-1, 0, 0}},
        {"placed turns",
         ZEBMathTransformation(QuarterY, {1, 2, 3}),
         ZEBMathTransformation(QuarterZ, {0, 0, 5}),
         {1, 0, 0},
         {6, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((c.a * c.b) * c.point, c.expected);
        EXPECT_EQ(c.a * (c.b * c.point), c.expected);
    }
}

TEST(Transformation, PointsMoveAndVectorsOnlyTurn) {
    const ZEBMathTransformation t(QuarterZ, ZEBMathVector(10, 20, 30));
    // The turn gives (0, 1, 0) for both operands; the translation (10, 20, 30) is added to the
    // point and left out for the vector.
    EXPECT_EQ(t * ZEBMathPoint(1, 0, 0), ZEBMathPoint(10, 21, 30));
    EXPECT_EQ(t * ZEBMathVector(1, 0, 0), ZEBMathVector(0, 1, 0));
    // An axis moves as its origin (a point) and its directions (vectors).
    const ZEBMathAxis moved = t * ZEBMathAxis();
    EXPECT_EQ(moved.GetOrigin(), ZEBMathPoint(10, 20, 30));
    EXPECT_EQ(moved.GetFirstDirection(), ZEBMathVector(0, 1, 0));
    EXPECT_EQ(moved.GetSecondDirection(), ZEBMathVector(-1, 0, 0));
    EXPECT_EQ(moved.GetThirdDirection(), ZEBMathVector(0, 0, 1));
}

TEST(Transformation, InverseOfATurnAndShift) {
    const ZEBMathTransformation t(QuarterZ, ZEBMathVector(1, 2, 3));
    // Starting from a shift by (7, 7, 7) shows that the whole result is written, the translation
    // included.
    ZEBMathTransformation inverse = translation(7, 7, 7);
    ASSERT_TRUE(t.Inverse(inverse));
    // (R, v)^-1 = (R^T, -R^T v); R^T v = (2, -1, 3).
    EXPECT_EQ(inverse, ZEBMathTransformation(QuarterZ.Transpose(), ZEBMathVector(-2, 1, -3)));
    EXPECT_TRUE((t * inverse).IsIdentity());
    EXPECT_TRUE((inverse * t).IsIdentity());
    EXPECT_FALSE(hasNegativeZero(inverse));
    EXPECT_FALSE(hasNegativeZero(t * inverse));
    EXPECT_EQ(t.Inverse(), inverse);
    ZEBMathTransformation computed;
    EXPECT_EQ(t.ComputeInverse(computed), S_OK);
    EXPECT_EQ(computed, inverse);
    // The identity is its own inverse, without a negative zero in the translation.
    ASSERT_TRUE(ZEBMathTransformation().Inverse(inverse));
    EXPECT_TRUE(inverse.IsIdentity());
    EXPECT_FALSE(hasNegativeZero(inverse));
}

TEST(Transformation, SingularMatrixHasNoInverse) {
    // The third row is null, so every z is flattened to the same value and cannot be recovered.
    // The two forms with an output must leave marker in it, while the form that returns by value
    // answers the identity.
    const ZEBMathTransformation flat(ZEBMath3x3Matrix(1, 0, 0, 0, 1, 0, 0, 0, 0), ZEBMathVector(1, 2, 3));
    const ZEBMathTransformation marker = translation(4, 5, 6);
    ZEBMathTransformation inverse = marker;
    EXPECT_FALSE(flat.Inverse(inverse));
    EXPECT_EQ(inverse, marker);
    EXPECT_EQ(flat.ComputeInverse(inverse), E_FAIL);
    EXPECT_EQ(inverse, marker);
    EXPECT_TRUE(flat.Inverse().IsIdentity());
}

TEST(Transformation, IsIdentityIsExact) {
    // These are the smallest steps away from 0 and 1 that a double can take, so a tolerance of any
    // size in IsIdentity would make their cases fail. Negative zeros still pass, since they
    // compare equal to zero, and NaN fails because it equals nothing.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double nextToOne = std::nextafter(1.0, 2.0);
    struct Case {
        const char* name;
        ZEBMathTransformation t;
        bool identity;
    };
    const std::vector<Case> cases = {
        {"default", ZEBMathTransformation(), true},
        {"negative zeros",
         ZEBMathTransformation(ZEBMath3x3Matrix(1, -0.0, 0, 0, 1, -0.0, 0, 0, 1), {-0.0, 0, -0.0}), true},
        {"four quarter turns", rotation(QuarterX * QuarterX * QuarterX * QuarterX), true},
        {"turn and its inverse", rotation(QuarterZ) * rotation(QuarterZ).Inverse(), true},
        {"smallest shift", translation(0, tiny, 0), false},
        {"diagonal next to one", rotation(ZEBMath3x3Matrix(1, 0, 0, 0, nextToOne, 0, 0, 0, 1)), false},
        {"smallest off-diagonal", rotation(ZEBMath3x3Matrix(1, 0, tiny, 0, 1, 0, 0, 0, 1)), false},
        {"quarter turn", rotation(QuarterY), false},
        {"not a number", translation(std::nan(""), 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.t.IsIdentity(), c.identity);
    }
}

TEST(Transformation, CoefficientsAreColumnsThenTranslation) {
    // Entry (r, c) is 10 (r + 1) + (c + 1), so each coefficient names its place.
    const ZEBMathTransformation t(ZEBMath3x3Matrix(11, 12, 13, 21, 22, 23, 31, 32, 33),
                                  ZEBMathVector(7, 8, 9));
    double coef[12];
    t.GetCoef(coef);
    EXPECT_EQ(std::vector<double>(coef, coef + 12),
              (std::vector<double>{11, 21, 31, 12, 22, 32, 13, 23, 33, 7, 8, 9}));
    EXPECT_EQ(t.GetMatrix().GetFirstColumn(), ZEBMathVector(11, 21, 31));
    EXPECT_EQ(t.GetVector(), ZEBMathVector(7, 8, 9));

    ZEBMathTransformation back;
    back.SetCoef(coef);
    EXPECT_EQ(back, t);

    ZEBMathTransformation parts;
    // Each setter replaces its own part, so a default transformation given both parts must equal
    // the one they came from.
    parts.SetMatrix(t.GetMatrix());
    parts.SetVector(t.GetVector());
    EXPECT_EQ(parts, t);
    ZEBMath3x3Matrix matrix;
    ZEBMathVector vector;
    parts.GetMatrix(matrix);
    parts.GetVector(vector);
    EXPECT_EQ(matrix, t.GetMatrix());
    EXPECT_EQ(vector, t.GetVector());
}

TEST(Transformation, FromAxisToCanonicalFrame) {
    // A frame whose directions are y, z, x, placed at (1, 2, 3).
    const ZEBMathAxis axis(ZEBMathPoint(1, 2, 3), ZEBMathVector(0, 1, 0), ZEBMathVector(0, 0, 1),
                           ZEBMathVector(1, 0, 0));
    // The old shift by (9, 9, 9) must vanish: SetFromAxisToOIJK replaces the content and does not
    // compose with it.
    ZEBMathTransformation t = translation(9, 9, 9);
    t.SetFromAxisToOIJK(axis);
    // Coordinates in the axis map to canonical ones: (a, b, c) -> origin + a d1 + b d2 + c d3.
    EXPECT_EQ(t * ZEBMathPoint(0, 0, 0), ZEBMathPoint(1, 2, 3));
    // Distinct powers of ten show where each coordinate goes: (1, 2, 3) + 1 * (0, 1, 0) + 10 * (0,
    // 0, 1) + 100 * (1, 0, 0) = (101, 3, 13).
    EXPECT_EQ(t * ZEBMathPoint(1, 10, 100), ZEBMathPoint(101, 3, 13));
    EXPECT_EQ(t * ZEBMathAxis(), axis);
    EXPECT_EQ(t.Inverse() * axis, ZEBMathAxis());

    // The frame read from a placement's coefficients builds the placement back.
    const ZEBMathTransformation placement(QuarterX * QuarterZ, ZEBMathVector(-4, 5, 0.5));
    double coef[12];
    placement.GetCoef(coef);
    // Coefficients 0 to 8 hold the three columns, which are the images of the axes, and 9 to 11
    // hold the translation, which is the image of the origin.
    const ZEBMathAxis frame(
        ZEBMathPoint(coef[9], coef[10], coef[11]), ZEBMathVector(coef[0], coef[1], coef[2]),
        ZEBMathVector(coef[3], coef[4], coef[5]), ZEBMathVector(coef[6], coef[7], coef[8]));
    ZEBMathTransformation rebuilt;
    rebuilt.SetFromAxisToOIJK(frame);
    EXPECT_EQ(rebuilt, placement);

    // A degenerate axis is taken as it is.
    const ZEBMathAxis degenerate(ZEBMathPoint(), ZEBMathVector(), ZEBMathVector(2, 0, 0),
                                 ZEBMathVector(2, 0, 0));
    // The null and the two equal directions go into the columns unchanged, neither normalised nor
    // made orthogonal. The matrix then has determinant 0, so Inverse refuses it, here with the
    // same object as input and output.
    rebuilt.SetFromAxisToOIJK(degenerate);
    EXPECT_EQ(rebuilt.GetMatrix(), ZEBMath3x3Matrix(0, 2, 2, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(rebuilt.Inverse(rebuilt));
}

} // namespace
