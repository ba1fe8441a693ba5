// Planar lines of the mathematics library (conventions: Mathematics/ZEBMathVector2D.h).
#pragma once

#include "Mathematics/ZEBMathPoint2D.h"
#include "Mathematics/ZEBMathVector2D.h"
#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

// A planar line: an origin and a direction, both stored as given (the direction is not normalised
// and may be zero). The default line is the x axis: origin (0, 0), direction (1, 0).
class ZEB_PLATFORM_API ZEBMathLine2D {
public:
    ZEBMathLine2D() = default;
    ZEBMathLine2D(const ZEBMathPoint2D& origin, const ZEBMathVector2D& direction)
        : m_origin(origin), m_direction(direction) {}

    void SetOrigin(const ZEBMathPoint2D& origin) { m_origin = origin; }
    // Stores the direction as given; always S_OK.
    HRESULT SetDirection(const ZEBMathVector2D& direction);

    void GetOrigin(ZEBMathPoint2D& origin) const { origin = m_origin; }
    ZEBMathPoint2D GetOrigin() const { return m_origin; }
    void GetDirection(ZEBMathVector2D& direction) const { direction = m_direction; }
    ZEBMathVector2D GetDirection() const { return m_direction; }

    bool operator==(const ZEBMathLine2D& other) const;

private:
    ZEBMathPoint2D m_origin;
    ZEBMathVector2D m_direction{1.0, 0.0};
};
