// The three coordinates that points and vectors share (conventions: Mathematics/ZEBMathVector.h).
#pragma once

#include "System/ZEBPlatformExport.h"

// Storage and access of x, y and z. Only points and vectors derive from it; it compares nothing by
// itself, so that a point is never equal to a vector.
class ZEB_PLATFORM_API ZEBMathCoordinates3D {
public:
    void GetCoord(double& x, double& y, double& z) const {
        x = m_coord[0];
        y = m_coord[1];
        z = m_coord[2];
    }
    void SetCoord(double x, double y, double z) {
        m_coord[0] = x;
        m_coord[1] = y;
        m_coord[2] = z;
    }
    double GetX() const { return m_coord[0]; }
    double GetY() const { return m_coord[1]; }
    double GetZ() const { return m_coord[2]; }
    void SetX(double x) { m_coord[0] = x; }
    void SetY(double y) { m_coord[1] = y; }
    void SetZ(double z) { m_coord[2] = z; }
    // Coordinate i, which must be 0, 1 or 2.
    double operator[](int i) const { return m_coord[i]; }
    double& operator[](int i) { return m_coord[i]; }

protected:
    ZEBMathCoordinates3D() = default;
    ZEBMathCoordinates3D(double x, double y, double z) : m_coord{x, y, z} {}

    // Exact comparison, coordinate by coordinate.
    bool SameCoordinates(const ZEBMathCoordinates3D& other) const {
        return m_coord[0] == other.m_coord[0] && m_coord[1] == other.m_coord[1] &&
               m_coord[2] == other.m_coord[2];
    }

    double m_coord[3] = {0.0, 0.0, 0.0};
};
