// The two coordinates that planar points and vectors share (conventions:
// Mathematics/ZEBMathVector2D.h).
#pragma once

#include "System/ZEBPlatformExport.h"

// Storage and access of x and y. Only planar points and vectors derive from it; it compares nothing
// by itself, so that a point is never equal to a vector.
class ZEB_PLATFORM_API ZEBMathCoordinates2D {
public:
    void GetCoord(double& x, double& y) const {
        x = m_coord[0];
        y = m_coord[1];
    }
    void SetCoord(double x, double y) {
        m_coord[0] = x;
        m_coord[1] = y;
    }
    // The coordinate array: coord[0] is x, coord[1] is y.
    void GetCoord(double coord[2]) const { GetCoord(coord[0], coord[1]); }
    void SetCoord(const double coord[2]) { SetCoord(coord[0], coord[1]); }
    double GetX() const { return m_coord[0]; }
    double GetY() const { return m_coord[1]; }
    void SetX(double x) { m_coord[0] = x; }
    void SetY(double y) { m_coord[1] = y; }
    // Coordinate i, which must be 0 or 1.
    double operator[](int i) const { return m_coord[i]; }
    double& operator[](int i) { return m_coord[i]; }

protected:
    ZEBMathCoordinates2D() = default;
    ZEBMathCoordinates2D(double x, double y) : m_coord{x, y} {}

    // Exact comparison, coordinate by coordinate.
    bool SameCoordinates(const ZEBMathCoordinates2D& other) const {
        return m_coord[0] == other.m_coord[0] && m_coord[1] == other.m_coord[1];
    }

    double m_coord[2] = {0.0, 0.0};
};
