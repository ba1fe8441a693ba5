/*
 * Implements the affine map p -> matrix * p + vector in the plane, with tests for two special
 * kinds of map. Points are translated, vectors are not, and an axis combines both rules. The tests
 * compare exactly, so rounding in the coefficients can make them fail.
 */
#include "Mathematics/ZEBMathTransformation2D.h"

#include "ZEBMathArithmetic.h"

#include <cmath>

using zeb_math::clean;

// Column by column, then the translation: coef[1] is row 1 of column 0.
void ZEBMathTransformation2D::GetCoef(double coef[6]) const {
    coef[0] = m_matrix(0, 0);
    coef[1] = m_matrix(1, 0);
    coef[2] = m_matrix(0, 1);
    coef[3] = m_matrix(1, 1);
    coef[4] = m_vector[0];
    coef[5] = m_vector[1];
}

void ZEBMathTransformation2D::SetCoef(const double coef[6]) {
    // The matrix constructor takes its entries row by row, so coef[2] comes before coef[1] to undo
    // the column order of GetCoef.
    m_matrix = ZEBMath2x2Matrix(coef[0], coef[2], coef[1], coef[3]);
    m_vector = ZEBMathVector2D(coef[4], coef[5]);
}

void ZEBMathTransformation2D::SetFromAxisToOIJ(const ZEBMathAxis2D& axis) {
    ZEBMathVector2D first, second;
    axis.GetDirections(first, second);
    m_matrix = ZEBMath2x2Matrix(first, second);
    const ZEBMathPoint2D origin = axis.GetOrigin();
    m_vector = ZEBMathVector2D(origin.GetX(), origin.GetY());
}

bool ZEBMathTransformation2D::IsIdentity() const {
    return m_matrix.IsIdentity() && m_vector == ZEBMathVector2D();
}

// True when the columns are perpendicular and equally long, which admits reflections too. Columns
// (0, 2) and (-2, 0) give product 0 and squares 4 and 4, so true. The last two conditions exclude
// a zero matrix and squares that overflow.
bool ZEBMathTransformation2D::IsSimilitude() const {
    const ZEBMathVector2D first = m_matrix.GetFirstColumn();
    const ZEBMathVector2D second = m_matrix.GetSecondColumn();
    const double firstSquared = first[0] * first[0] + first[1] * first[1];
    const double secondSquared = second[0] * second[0] + second[1] * second[1];
    const double product = first[0] * second[0] + first[1] * second[1];
    return product == 0.0 && firstSquared == secondSquared && firstSquared > 0.0 &&
           std::isfinite(firstSquared);
}

// Looks for a uniform scaling about a fixed point; negative ratios count, and the outputs are
// written only on success.
bool ZEBMathTransformation2D::IsScaling(ZEBMathPoint2D& center, double& ratio) const {
    const double k = m_matrix(0, 0);
    if (!(m_matrix(1, 1) == k && m_matrix(0, 1) == 0.0 && m_matrix(1, 0) == 0.0) || k == 0.0 ||
        !std::isfinite(k))
        return false;
    // Ratio 1 would divide by zero below. A pure translation has no fixed point and fails; the
    // identity fixes every point, so a default point serves as center.
    if (k == 1.0) {
        if (!(m_vector == ZEBMathVector2D()))
            return false;
        center = ZEBMathPoint2D();
    } else {
        // The center solves c = k * c + v, so c = v / (1 - k): k = 3 and v = (4, 0) give (-2, 0),
        // and 3 * -2 + 4 is -2 again.
        const double shrink = 1.0 - k;
        center = ZEBMathPoint2D(clean(m_vector[0] / shrink), clean(m_vector[1] / shrink));
    }
    ratio = k;
    return true;
}

bool ZEBMathTransformation2D::Inverse(ZEBMathTransformation2D& inverse) const {
    ZEBMath2x2Matrix matrix;
    if (!m_matrix.Inverse(matrix))
        return false;
    const ZEBMathVector2D moved = matrix * m_vector;
    // Subtracting from 0.0 instead of negating keeps a zero translation at +0.0.
    inverse = ZEBMathTransformation2D(matrix, ZEBMathVector2D(0.0 - moved[0], 0.0 - moved[1]));
    return true;
}

// Returns a default-constructed transformation when the matrix has no inverse, without reporting
// it.
ZEBMathTransformation2D ZEBMathTransformation2D::Inverse() const {
    ZEBMathTransformation2D inverse;
    Inverse(inverse);
    return inverse;
}

HRESULT ZEBMathTransformation2D::ComputeInverse(ZEBMathTransformation2D& inverse) const {
    return Inverse(inverse) ? S_OK : E_FAIL;
}

// Applies `other` first, so its translation passes through this matrix before this translation is
// added.
ZEBMathTransformation2D ZEBMathTransformation2D::operator*(const ZEBMathTransformation2D& other) const {
    const ZEBMathVector2D moved = m_matrix * other.m_vector;
    return ZEBMathTransformation2D(m_matrix * other.m_matrix, ZEBMathVector2D(clean(moved[0] + m_vector[0]),
                                                                              clean(moved[1] + m_vector[1])));
}

ZEBMathPoint2D ZEBMathTransformation2D::operator*(const ZEBMathPoint2D& point) const {
    const ZEBMathVector2D moved = m_matrix * ZEBMathVector2D(point.GetX(), point.GetY());
    return ZEBMathPoint2D(clean(moved[0] + m_vector[0]), clean(moved[1] + m_vector[1]));
}

ZEBMathVector2D ZEBMathTransformation2D::operator*(const ZEBMathVector2D& vector) const {
    return m_matrix * vector;
}

ZEBMathAxis2D ZEBMathTransformation2D::operator*(const ZEBMathAxis2D& axis) const {
    ZEBMathVector2D first, second;
    axis.GetDirections(first, second);
    return ZEBMathAxis2D(*this * axis.GetOrigin(), m_matrix * first, m_matrix * second);
}

bool ZEBMathTransformation2D::operator==(const ZEBMathTransformation2D& other) const {
    return m_matrix == other.m_matrix && m_vector == other.m_vector;
}
