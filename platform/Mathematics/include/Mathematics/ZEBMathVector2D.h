// Planar vectors of the mathematics library. The planar classes follow the conventions of the
// spatial ones (Mathematics/ZEBMathVector.h) with two coordinates, 0 (x) and 1 (y), and a
// transformation (R, v) with a 2x2 matrix R.
#pragma once

#include "System/ZEBPlatformExport.h"

// A free planar vector: a direction with a length. It is not moved by translations.
class ZEB_PLATFORM_API ZEBMathVector2D {
public:
    // The null vector.
    ZEBMathVector2D() = default;
    ZEBMathVector2D(double x, double y) : m_coord{x, y} {}

    void GetCoord(double& x, double& y) const;
    void SetCoord(double x, double y);
    // The coordinate array: coord[0] is x, coord[1] is y.
    void GetCoord(double coord[2]) const;
    void SetCoord(const double coord[2]);
    double GetX() const { return m_coord[0]; }
    double GetY() const { return m_coord[1]; }
    void SetX(double x) { m_coord[0] = x; }
    void SetY(double y) { m_coord[1] = y; }
    // Coordinate i, which must be 0 or 1.
    double operator[](int i) const { return m_coord[i]; }
    double& operator[](int i) { return m_coord[i]; }

    bool operator==(const ZEBMathVector2D& other) const;

    ZEBMathVector2D operator+(const ZEBMathVector2D& other) const;
    ZEBMathVector2D operator-(const ZEBMathVector2D& other) const;
    ZEBMathVector2D operator-() const;
    ZEBMathVector2D operator*(double factor) const;
    ZEBMathVector2D& operator+=(const ZEBMathVector2D& other);
    ZEBMathVector2D& operator-=(const ZEBMathVector2D& other);
    ZEBMathVector2D& operator*=(double factor);

private:
    double m_coord[2] = {0.0, 0.0};
};

ZEB_PLATFORM_API ZEBMathVector2D operator*(double factor, const ZEBMathVector2D& vector);
