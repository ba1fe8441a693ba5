// Rigid (and general affine) transformations of the mathematics library (conventions:
// Mathematics/ZEBMathVector.h).
#pragma once

#include "Mathematics/ZEBMath3x3Matrix.h"
#include "Mathematics/ZEBMathAxis.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

// A transformation (R, v): a 3x3 matrix R and a translation vector v, mapping a point x to R x + v
// and a free vector w to R w (vectors are not moved by translations). The default transformation
// is the identity. The matrix is not required to be a rotation; whatever is set is kept.
//
// Coefficients (GetCoef, SetCoef): 12 doubles, the matrix column by column (coef[0..2] the first
// column, [3..5] the second, [6..8] the third), then the translation (coef[9..11]). Read as a frame,
// coefficients 0-2, 3-5 and 6-8 are its directions and 9-11 its origin.
//
// Products are computed entry by entry in a fixed order, exactly, and never give a negative zero.
class ZEB_PLATFORM_API ZEBMathTransformation {
public:
    // The identity.
    ZEBMathTransformation() = default;
    ZEBMathTransformation(const ZEBMath3x3Matrix& matrix, const ZEBMathVector& vector);

    void GetCoef(double coef[12]) const;
    void SetCoef(const double coef[12]);

    ZEBMath3x3Matrix GetMatrix() const { return m_matrix; }
    void GetMatrix(ZEBMath3x3Matrix& matrix) const { matrix = m_matrix; }
    void SetMatrix(const ZEBMath3x3Matrix& matrix) { m_matrix = matrix; }
    ZEBMathVector GetVector() const { return m_vector; }
    void GetVector(ZEBMathVector& vector) const { vector = m_vector; }
    void SetVector(const ZEBMathVector& vector) { m_vector = vector; }

    // The transformation from the frame of `axis` to the canonical frame O, I, J, K: the matrix
    // whose columns are the axis's first, second and third direction, as the axis holds them, and
    // the axis's origin as translation. It maps the coordinates of a point expressed in the axis
    // to its canonical coordinates; applied to the canonical frame it gives the axis back.
    void SetFromAxisToOIJK(const ZEBMathAxis& axis);

    // True when the matrix is exactly the identity and the translation exactly zero (an entry of
    // -0.0 counts as 0). There is no tolerance: a rotation by an angle whose cosine rounds to 1 is
    // not the identity unless its sine entries are zero as well.
    bool IsIdentity() const;

    // The inverse (R^-1, -R^-1 v), which exists when the matrix has an inverse
    // (ZEBMath3x3Matrix::Inverse: a finite non-zero determinant). When it exists, `inverse`
    // receives it and the result is true; otherwise the result is false and `inverse` is not
    // touched.
    bool Inverse(ZEBMathTransformation& inverse) const;
    // The inverse, or the identity when there is none.
    ZEBMathTransformation Inverse() const;
    // As Inverse(inverse), with S_OK when the inverse exists and E_FAIL (`inverse` untouched)
    // otherwise.
    HRESULT ComputeInverse(ZEBMathTransformation& inverse) const;

    // `*this * other` applies `other` first, then this transformation.
    ZEBMathTransformation operator*(const ZEBMathTransformation& other) const;
    ZEBMathPoint operator*(const ZEBMathPoint& point) const;
    // The matrix applied to the vector; the translation plays no part.
    ZEBMathVector operator*(const ZEBMathVector& vector) const;
    // The axis moved: its origin as a point, its directions as vectors.
    ZEBMathAxis operator*(const ZEBMathAxis& axis) const;

    // Exact comparison of the matrices and of the translations.
    bool operator==(const ZEBMathTransformation& other) const;

private:
    ZEBMath3x3Matrix m_matrix;
    ZEBMathVector m_vector;
};
