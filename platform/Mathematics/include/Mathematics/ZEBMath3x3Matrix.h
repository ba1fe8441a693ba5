// 3x3 matrices of the mathematics library (conventions: Mathematics/ZEBMathVector.h).
#pragma once

#include "Mathematics/ZEBMathVector.h"
#include "System/ZEBPlatformExport.h"

// A 3x3 matrix of doubles. Rows and columns are indexed 0, 1, 2. The default matrix is the
// identity. Arithmetic is exact IEEE arithmetic in a fixed order, without tolerance; computed
// entries never hold a negative zero (-0.0 comes out as +0.0), so that an exact rotation gives the
// same coefficients whichever way it was computed. Stored entries are kept as given.
class ZEB_PLATFORM_API ZEBMath3x3Matrix {
public:
    // The identity.
    ZEBMath3x3Matrix() = default;
    // The entries row by row, as the matrix is written: mRC is row R, column C (from 1).
    ZEBMath3x3Matrix(double m11, double m12, double m13, double m21, double m22, double m23, double m31,
                     double m32, double m33);
    // The matrix whose columns are the three vectors.
    ZEBMath3x3Matrix(const ZEBMathVector& first, const ZEBMathVector& second, const ZEBMathVector& third);

    // Entry (row, col); both must be 0, 1 or 2.
    double operator()(int row, int col) const { return m_entry[row][col]; }
    double& operator()(int row, int col) { return m_entry[row][col]; }

    // Column `col` (0, 1 or 2).
    ZEBMathVector GetColumn(int col) const;
    void SetColumn(int col, const ZEBMathVector& column);
    ZEBMathVector GetFirstColumn() const { return GetColumn(0); }
    ZEBMathVector GetSecondColumn() const { return GetColumn(1); }
    ZEBMathVector GetThirdColumn() const { return GetColumn(2); }
    void GetFirstColumn(ZEBMathVector& column) const { column = GetColumn(0); }
    void GetSecondColumn(ZEBMathVector& column) const { column = GetColumn(1); }
    void GetThirdColumn(ZEBMathVector& column) const { column = GetColumn(2); }
    void SetFirstColumn(const ZEBMathVector& column) { SetColumn(0, column); }
    void SetSecondColumn(const ZEBMathVector& column) { SetColumn(1, column); }
    void SetThirdColumn(const ZEBMathVector& column) { SetColumn(2, column); }
    void GetColumns(ZEBMathVector& first, ZEBMathVector& second, ZEBMathVector& third) const;
    void SetColumns(const ZEBMathVector& first, const ZEBMathVector& second, const ZEBMathVector& third);

    // Exact comparison, entry by entry.
    bool operator==(const ZEBMath3x3Matrix& other) const;
    // True when the matrix is exactly the identity.
    bool IsIdentity() const;

    ZEBMath3x3Matrix operator*(const ZEBMath3x3Matrix& other) const;
    ZEBMathVector operator*(const ZEBMathVector& vector) const;

    ZEBMath3x3Matrix Transpose() const;
    // Expanded along the first row.
    double Determinant() const;
    // The inverse exists when the determinant is a finite number other than 0 (no tolerance):
    // `inverse` then receives the adjugate divided by the determinant and the result is true.
    // Otherwise the result is false and `inverse` is not touched.
    bool Inverse(ZEBMath3x3Matrix& inverse) const;

private:
    double m_entry[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
};
