// Planar points of the mathematics library (conventions: Mathematics/ZEBMathVector2D.h).
#pragma once

#include "Mathematics/ZEBMathVector2D.h"
#include "System/ZEBPlatformExport.h"

// A position in the plane. The difference of two points is the vector from the second to the
// first; a point moved by a vector is a point. The sum of two points and the scaling of a point
// work coordinate by coordinate, for weighted combinations such as a centre (p + q) * 0.5.
class ZEB_PLATFORM_API ZEBMathPoint2D {
public:
    // The origin.
    ZEBMathPoint2D() = default;
    ZEBMathPoint2D(double x, double y) : m_coord{x, y} {}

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

    bool operator==(const ZEBMathPoint2D& other) const;

    ZEBMathPoint2D operator+(const ZEBMathVector2D& offset) const;
    ZEBMathPoint2D operator-(const ZEBMathVector2D& offset) const;
    ZEBMathVector2D operator-(const ZEBMathPoint2D& other) const;
    ZEBMathPoint2D operator+(const ZEBMathPoint2D& other) const;
    ZEBMathPoint2D operator*(double factor) const;
    ZEBMathPoint2D& operator+=(const ZEBMathVector2D& offset);
    ZEBMathPoint2D& operator-=(const ZEBMathVector2D& offset);

private:
    double m_coord[2] = {0.0, 0.0};
};

ZEB_PLATFORM_API ZEBMathPoint2D operator*(double factor, const ZEBMathPoint2D& point);
