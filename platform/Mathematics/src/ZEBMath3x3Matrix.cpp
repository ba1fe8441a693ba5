/*
 * Implements a 3x3 matrix of doubles, indexed row first in m_entry, while vectors go in and out as
 * columns. Products, the determinant and the inverse pass their results through clean, so a
 * computed zero comes out as +0.0. Inverse builds on Determinant, and IsIdentity on the exact
 * comparison.
 */
#include "Mathematics/ZEBMath3x3Matrix.h"

#include "ZEBMathArithmetic.h"

#include <cmath>

using zeb_math::clean;

ZEBMath3x3Matrix::ZEBMath3x3Matrix(double m11, double m12, double m13, double m21, double m22, double m23,
                                   double m31, double m32, double m33)
    : m_entry{{m11, m12, m13}, {m21, m22, m23}, {m31, m32, m33}} {}

// The vectors become columns, not rows, so the matrix sends the base vector (1, 0, 0) to `first`.
ZEBMath3x3Matrix::ZEBMath3x3Matrix(const ZEBMathVector& first, const ZEBMathVector& second,
                                   const ZEBMathVector& third) {
    SetColumns(first, second, third);
}

ZEBMathVector ZEBMath3x3Matrix::GetColumn(int col) const {
    return ZEBMathVector(m_entry[0][col], m_entry[1][col], m_entry[2][col]);
}

void ZEBMath3x3Matrix::SetColumn(int col, const ZEBMathVector& column) {
    for (int row = 0; row < 3; ++row)
        m_entry[row][col] = column[row];
}

void ZEBMath3x3Matrix::GetColumns(ZEBMathVector& first, ZEBMathVector& second, ZEBMathVector& third) const {
    first = GetColumn(0);
    second = GetColumn(1);
    third = GetColumn(2);
}

void ZEBMath3x3Matrix::SetColumns(const ZEBMathVector& first, const ZEBMathVector& second,
                                  const ZEBMathVector& third) {
    SetColumn(0, first);
    SetColumn(1, second);
    SetColumn(2, third);
}

// Compares without tolerance. A NaN entry makes a matrix differ even from itself, while 0.0 and
// -0.0 count as equal.
bool ZEBMath3x3Matrix::operator==(const ZEBMath3x3Matrix& other) const {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (!(m_entry[row][col] == other.m_entry[row][col]))
                return false;
    return true;
}

bool ZEBMath3x3Matrix::IsIdentity() const {
    return *this == ZEBMath3x3Matrix();
}

// Applied to a vector, the product acts as `other` first and this matrix second.
ZEBMath3x3Matrix ZEBMath3x3Matrix::operator*(const ZEBMath3x3Matrix& other) const {
    ZEBMath3x3Matrix product;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            product.m_entry[row][col] =
                clean((m_entry[row][0] * other.m_entry[0][col] + m_entry[row][1] * other.m_entry[1][col]) +
                      m_entry[row][2] * other.m_entry[2][col]);
    return product;
}

ZEBMathVector ZEBMath3x3Matrix::operator*(const ZEBMathVector& vector) const {
    ZEBMathVector product;
    for (int row = 0; row < 3; ++row)
        product[row] =
            clean((m_entry[row][0] * vector[0] + m_entry[row][1] * vector[1]) + m_entry[row][2] * vector[2]);
    return product;
}

ZEBMath3x3Matrix ZEBMath3x3Matrix::Transpose() const {
    ZEBMath3x3Matrix transpose;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            transpose.m_entry[row][col] = m_entry[col][row];
    return transpose;
}

// Expands along the first row: a diagonal of 2, 3, 4 gives 2 * (3 * 4 - 0) = 24.
double ZEBMath3x3Matrix::Determinant() const {
    const auto& m = m_entry;
    return clean((m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                  m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]));
}

bool ZEBMath3x3Matrix::Inverse(ZEBMath3x3Matrix& inverse) const {
    const double determinant = Determinant();
    // Refuses only an exact zero, an infinity or a NaN; a nearly singular matrix still passes.
    // `inverse` is left untouched on failure.
    if (determinant == 0.0 || !std::isfinite(determinant))
        return false;
    const auto& m = m_entry;
    // cofactor(r, c) of entry (r, c); the inverse is the transposed cofactor matrix over the
    // determinant.
    auto cofactor = [&m](int r, int c) {
        // The cyclic indices already carry the cofactor's sign: (0, 1) gives m[1][2] * m[2][0] -
        // m[1][0] * m[2][2], so no extra factor of -1 is needed.
        const int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
        return m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
    };
    ZEBMath3x3Matrix result;
    // The swapped arguments, cofactor(col, row), do the transposing.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            result.m_entry[row][col] = clean(cofactor(col, row) / determinant);
    // Stored only once complete, since `inverse` may be this very matrix, which cofactor still
    // reads.
    inverse = result;
    return true;
}
