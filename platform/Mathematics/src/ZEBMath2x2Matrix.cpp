/*
 * Arithmetic on 2x2 matrices indexed by row, then column, with vectors acting as columns.
 * Products, determinant and inverse pass their results through clean, and the inverse builds on
 * Determinant.
 */
#include "Mathematics/ZEBMath2x2Matrix.h"

#include "ZEBMathArithmetic.h"

#include <cmath>

using zeb_math::clean;

ZEBMath2x2Matrix::ZEBMath2x2Matrix(const ZEBMathVector2D& first, const ZEBMathVector2D& second) {
    SetColumn(0, first);
    SetColumn(1, second);
}

// `col` must be 0 or 1; it is not checked.
void ZEBMath2x2Matrix::SetColumn(int col, const ZEBMathVector2D& column) {
    m_entry[0][col] = column[0];
    m_entry[1][col] = column[1];
}

bool ZEBMath2x2Matrix::operator==(const ZEBMath2x2Matrix& other) const {
    return m_entry[0][0] == other.m_entry[0][0] && m_entry[0][1] == other.m_entry[0][1] &&
           m_entry[1][0] == other.m_entry[1][0] && m_entry[1][1] == other.m_entry[1][1];
}

// Relies on the default matrix being the identity; a -0.0 entry counts as 0.
bool ZEBMath2x2Matrix::IsIdentity() const {
    return *this == ZEBMath2x2Matrix();
}

ZEBMath2x2Matrix ZEBMath2x2Matrix::operator*(const ZEBMath2x2Matrix& other) const {
    ZEBMath2x2Matrix product;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            product.m_entry[row][col] =
                clean(m_entry[row][0] * other.m_entry[0][col] + m_entry[row][1] * other.m_entry[1][col]);
    return product;
}

ZEBMathVector2D ZEBMath2x2Matrix::operator*(const ZEBMathVector2D& vector) const {
    return ZEBMathVector2D(clean(m_entry[0][0] * vector[0] + m_entry[0][1] * vector[1]),
                           clean(m_entry[1][0] * vector[0] + m_entry[1][1] * vector[1]));
}

ZEBMath2x2Matrix ZEBMath2x2Matrix::Transpose() const {
    return ZEBMath2x2Matrix(m_entry[0][0], m_entry[1][0], m_entry[0][1], m_entry[1][1]);
}

double ZEBMath2x2Matrix::Determinant() const {
    return clean(m_entry[0][0] * m_entry[1][1] - m_entry[0][1] * m_entry[1][0]);
}

bool ZEBMath2x2Matrix::Inverse(ZEBMath2x2Matrix& inverse) const {
    const double determinant = Determinant();
    // A NaN determinant is not equal to 0, so the finiteness test is what rejects it.
    if (determinant == 0.0 || !std::isfinite(determinant))
        return false;
    // Swaps the diagonal and negates the rest: (1 2; 3 4), determinant -2, gives (-2 1; 1.5 -0.5).
    // Every entry is computed before the assignment, so `inverse` may be this matrix itself.
    inverse = ZEBMath2x2Matrix(clean(m_entry[1][1] / determinant), clean(-m_entry[0][1] / determinant),
                               clean(-m_entry[1][0] / determinant), clean(m_entry[0][0] / determinant));
    return true;
}
