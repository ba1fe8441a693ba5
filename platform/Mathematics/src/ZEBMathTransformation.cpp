/*
 * Implements the affine map p -> matrix * p + vector in space. Points receive both parts, vectors
 * only the matrix, and an axis is handled as one point and three vectors. Composition and
 * inversion work out the new translation from the matrix product with the old one.
 */
#include "Mathematics/ZEBMathTransformation.h"

#include "ZEBMathArithmetic.h"

using zeb_math::clean;

ZEBMathTransformation::ZEBMathTransformation(const ZEBMath3x3Matrix& matrix, const ZEBMathVector& vector)
    : m_matrix(matrix), m_vector(vector) {}

// Writes the matrix column by column, then the translation: coef[3] is row 0 of column 1, and
// coef[9] to coef[11] are the vector. SetCoef reads the same layout.
void ZEBMathTransformation::GetCoef(double coef[12]) const {
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            coef[3 * col + row] = m_matrix(row, col);
    for (int i = 0; i < 3; ++i)
        coef[9 + i] = m_vector[i];
}

void ZEBMathTransformation::SetCoef(const double coef[12]) {
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m_matrix(row, col) = coef[3 * col + row];
    for (int i = 0; i < 3; ++i)
        m_vector[i] = coef[9 + i];
}

// The result maps the coordinate frame onto `axis`: (0, 0, 0) goes to its origin and (1, 0, 0) to
// the origin plus `first`.
void ZEBMathTransformation::SetFromAxisToOIJK(const ZEBMathAxis& axis) {
    ZEBMathVector first, second, third;
    axis.GetDirections(first, second, third);
    m_matrix.SetColumns(first, second, third);
    const ZEBMathPoint origin = axis.GetOrigin();
    m_vector = ZEBMathVector(origin.GetX(), origin.GetY(), origin.GetZ());
}

bool ZEBMathTransformation::IsIdentity() const {
    return m_matrix.IsIdentity() && m_vector == ZEBMathVector();
}

// Solving y = M * x + v gives x = inverse(M) * y - inverse(M) * v. On a singular matrix it returns
// false and leaves `inverse` as it was.
bool ZEBMathTransformation::Inverse(ZEBMathTransformation& inverse) const {
    ZEBMath3x3Matrix matrix;
    if (!m_matrix.Inverse(matrix))
        return false;
    const ZEBMathVector moved = matrix * m_vector;
    // 0 - x rather than -x, so that a zero translation stays +0.0.
    inverse = ZEBMathTransformation(matrix, ZEBMathVector(0.0 - moved[0], 0.0 - moved[1], 0.0 - moved[2]));
    return true;
}

// Drops the success flag: a matrix that cannot be inverted yields a default-constructed
// transformation. Use the bool or HRESULT form to tell the cases apart.
ZEBMathTransformation ZEBMathTransformation::Inverse() const {
    ZEBMathTransformation inverse;
    Inverse(inverse);
    return inverse;
}

HRESULT ZEBMathTransformation::ComputeInverse(ZEBMathTransformation& inverse) const {
    return Inverse(inverse) ? S_OK : E_FAIL;
}

// Applies `other` first: M1 * (M2 * p + v2) + v1, hence the translation M1 * v2 + v1.
ZEBMathTransformation ZEBMathTransformation::operator*(const ZEBMathTransformation& other) const {
    const ZEBMathVector moved = m_matrix * other.m_vector;
    return ZEBMathTransformation(m_matrix * other.m_matrix,
                                 ZEBMathVector(clean(moved[0] + m_vector[0]), clean(moved[1] + m_vector[1]),
                                               clean(moved[2] + m_vector[2])));
}

ZEBMathPoint ZEBMathTransformation::operator*(const ZEBMathPoint& point) const {
    const ZEBMathVector moved = m_matrix * ZEBMathVector(point.GetX(), point.GetY(), point.GetZ());
    return ZEBMathPoint(clean(moved[0] + m_vector[0]), clean(moved[1] + m_vector[1]),
                        clean(moved[2] + m_vector[2]));
}

ZEBMathVector ZEBMathTransformation::operator*(const ZEBMathVector& vector) const {
    return m_matrix * vector;
}

// Directions are not normalised again, so a scaling in the matrix shows in their lengths.
ZEBMathAxis ZEBMathTransformation::operator*(const ZEBMathAxis& axis) const {
    ZEBMathVector first, second, third;
    axis.GetDirections(first, second, third);
    return ZEBMathAxis(*this * axis.GetOrigin(), m_matrix * first, m_matrix * second, m_matrix * third);
}

bool ZEBMathTransformation::operator==(const ZEBMathTransformation& other) const {
    return m_matrix == other.m_matrix && m_vector == other.m_vector;
}
