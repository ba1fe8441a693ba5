// 2x2 matrices of the mathematics library (conventions: Mathematics/ZEBMathVector2D.h).
#pragma once

#include "Mathematics/ZEBMathVector2D.h"
#include "System/ZEBPlatformExport.h"

// A 2x2 matrix of doubles; rows and columns are indexed 0 and 1. The default matrix is the
// identity. As for the 3x3 matrix, arithmetic is exact in a fixed order and computed entries
// never hold a negative zero; stored entries are kept as given.
class ZEB_PLATFORM_API ZEBMath2x2Matrix {
public:
    // The identity.
    ZEBMath2x2Matrix() = default;
    // The entries row by row, as the matrix is written: mRC is row R, column C (from 1).
    ZEBMath2x2Matrix(double m11, double m12, double m21, double m22) : m_entry{{m11, m12}, {m21, m22}} {}
    // The matrix whose columns are the two vectors.
    ZEBMath2x2Matrix(const ZEBMathVector2D& first, const ZEBMathVector2D& second);

    // Entry (row, col); both must be 0 or 1.
    double operator()(int row, int col) const { return m_entry[row][col]; }
    double& operator()(int row, int col) { return m_entry[row][col]; }

    // Column `col` (0 or 1).
    ZEBMathVector2D GetColumn(int col) const { return ZEBMathVector2D(m_entry[0][col], m_entry[1][col]); }
    void SetColumn(int col, const ZEBMathVector2D& column);
    ZEBMathVector2D GetFirstColumn() const { return GetColumn(0); }
    ZEBMathVector2D GetSecondColumn() const { return GetColumn(1); }
    void GetFirstColumn(ZEBMathVector2D& column) const { column = GetColumn(0); }
    void GetSecondColumn(ZEBMathVector2D& column) const { column = GetColumn(1); }
    void SetFirstColumn(const ZEBMathVector2D& column) { SetColumn(0, column); }
    void SetSecondColumn(const ZEBMathVector2D& column) { SetColumn(1, column); }

    bool operator==(const ZEBMath2x2Matrix& other) const;
    // True when the matrix is exactly the identity.
    bool IsIdentity() const;

    ZEBMath2x2Matrix operator*(const ZEBMath2x2Matrix& other) const;
    ZEBMathVector2D operator*(const ZEBMathVector2D& vector) const;

    ZEBMath2x2Matrix Transpose() const;
    double Determinant() const;
    // The inverse exists when the determinant is a finite number other than 0 (no tolerance):
    // `inverse` then receives it and the result is true; otherwise false, `inverse` untouched.
    bool Inverse(ZEBMath2x2Matrix& inverse) const;

private:
    double m_entry[2][2] = {{1.0, 0.0}, {0.0, 1.0}};
};
