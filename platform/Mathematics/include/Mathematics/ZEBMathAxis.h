// Axis systems of the mathematics library (conventions: Mathematics/ZEBMathVector.h).
#pragma once

#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

// A frame: an origin and a first, second and third direction. The axis stores what it is given:
// it neither normalises nor orthogonalises its directions, so a degenerate axis (zero or parallel
// directions) is kept as it is. The default axis is the canonical frame: origin (0, 0, 0),
// directions (1, 0, 0), (0, 1, 0), (0, 0, 1).
class ZEB_PLATFORM_API ZEBMathAxis {
public:
    ZEBMathAxis() = default;
    ZEBMathAxis(const ZEBMathPoint& origin, const ZEBMathVector& first, const ZEBMathVector& second,
                const ZEBMathVector& third);

    void SetOrigin(const ZEBMathPoint& origin) { m_origin = origin; }
    // Stores the three directions as given; always S_OK.
    HRESULT SetDirections(const ZEBMathVector& first, const ZEBMathVector& second,
                          const ZEBMathVector& third);

    void GetOrigin(ZEBMathPoint& origin) const { origin = m_origin; }
    ZEBMathPoint GetOrigin() const { return m_origin; }
    void GetDirections(ZEBMathVector& first, ZEBMathVector& second, ZEBMathVector& third) const;
    ZEBMathVector GetFirstDirection() const { return m_direction[0]; }
    ZEBMathVector GetSecondDirection() const { return m_direction[1]; }
    ZEBMathVector GetThirdDirection() const { return m_direction[2]; }

    // Exact comparison of the origins and of the directions in order.
    bool operator==(const ZEBMathAxis& other) const;

private:
    ZEBMathPoint m_origin;
    ZEBMathVector m_direction[3] = {ZEBMathVector(1.0, 0.0, 0.0), ZEBMathVector(0.0, 1.0, 0.0),
                                    ZEBMathVector(0.0, 0.0, 1.0)};
};
