// Planar transformations of the mathematics library (conventions: Mathematics/ZEBMathVector2D.h).
#pragma once

#include "Mathematics/ZEBMath2x2Matrix.h"
#include "Mathematics/ZEBMathAxis2D.h"
#include "Mathematics/ZEBMathPoint2D.h"
#include "Mathematics/ZEBMathVector2D.h"
#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

// A planar transformation (R, v): a 2x2 matrix R and a translation v, mapping a point x to R x + v
// and a vector w to R w. The default transformation is the identity; `A * B` applies B first.
// Coefficients (GetCoef, SetCoef): 6 doubles, the matrix column by column, then the translation.
// Every test is exact: no tolerance is applied.
class ZEB_PLATFORM_API ZEBMathTransformation2D {
public:
    // The identity.
    ZEBMathTransformation2D() = default;
    ZEBMathTransformation2D(const ZEBMath2x2Matrix& matrix, const ZEBMathVector2D& vector)
        : m_matrix(matrix), m_vector(vector) {}

    void GetCoef(double coef[6]) const;
    void SetCoef(const double coef[6]);

    ZEBMath2x2Matrix GetMatrix() const { return m_matrix; }
    void GetMatrix(ZEBMath2x2Matrix& matrix) const { matrix = m_matrix; }
    void SetMatrix(const ZEBMath2x2Matrix& matrix) { m_matrix = matrix; }
    ZEBMathVector2D GetVector() const { return m_vector; }
    void GetVector(ZEBMathVector2D& vector) const { vector = m_vector; }
    void SetVector(const ZEBMathVector2D& vector) { m_vector = vector; }

    // The transformation from the frame of `axis` to the canonical frame O, I, J: the matrix whose
    // columns are the axis's directions as it holds them, and its origin as translation.
    void SetFromAxisToOIJ(const ZEBMathAxis2D& axis);

    // Exactly the identity matrix and a zero translation.
    bool IsIdentity() const;
    // True when the matrix is a non-zero multiple of an orthogonal matrix: its columns are
    // orthogonal (dot product exactly 0) and of exactly equal, non-zero, finite squared length.
    // Rotations and reflections, scaled or not, are similitudes: a matrix (c -s; s c) is one for
    // any doubles c, s whose squared length c*c + s*s is finite and not 0, since both columns give
    // that same sum and their dot product is -(c*s) + s*c, exactly 0.
    bool IsSimilitude() const;
    // True when the transformation is a scaling x -> c + k (x - c) about a centre c with a ratio k:
    // the matrix is exactly k times the identity with k finite and not 0, and when k is 1 the
    // translation is zero (a translation is not a scaling). `ratio` then receives k and `center`
    // the fixed point v / (1 - k), or the origin (0, 0) for the identity, where every point is
    // fixed. When false, neither output is touched.
    bool IsScaling(ZEBMathPoint2D& center, double& ratio) const;

    // The inverse exists when the matrix has one (a finite non-zero determinant); forms as for
    // ZEBMathTransformation: the bool form leaves `inverse` untouched when there is none, the value
    // form gives the identity then, ComputeInverse answers S_OK or E_FAIL.
    bool Inverse(ZEBMathTransformation2D& inverse) const;
    ZEBMathTransformation2D Inverse() const;
    HRESULT ComputeInverse(ZEBMathTransformation2D& inverse) const;

    ZEBMathTransformation2D operator*(const ZEBMathTransformation2D& other) const;
    ZEBMathPoint2D operator*(const ZEBMathPoint2D& point) const;
    ZEBMathVector2D operator*(const ZEBMathVector2D& vector) const;
    ZEBMathAxis2D operator*(const ZEBMathAxis2D& axis) const;

    bool operator==(const ZEBMathTransformation2D& other) const;

private:
    ZEBMath2x2Matrix m_matrix;
    ZEBMathVector2D m_vector;
};
