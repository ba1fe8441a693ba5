// Planar axis systems of the mathematics library (conventions: Mathematics/ZEBMathVector2D.h).
#pragma once

#include "Mathematics/ZEBMathPoint2D.h"
#include "Mathematics/ZEBMathVector2D.h"
#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

// A planar frame: an origin and a first and second direction, stored as given (neither normalised
// nor orthogonalised). The default axis is the canonical frame: origin (0, 0), directions (1, 0)
// and (0, 1).
class ZEB_PLATFORM_API ZEBMathAxis2D {
public:
    ZEBMathAxis2D() = default;
    ZEBMathAxis2D(const ZEBMathPoint2D& origin, const ZEBMathVector2D& first, const ZEBMathVector2D& second)
        : m_origin(origin), m_first(first), m_second(second) {}

    void SetOrigin(const ZEBMathPoint2D& origin) { m_origin = origin; }
    // Stores both directions as given; always S_OK.
    HRESULT SetDirections(const ZEBMathVector2D& first, const ZEBMathVector2D& second);

    void GetOrigin(ZEBMathPoint2D& origin) const { origin = m_origin; }
    ZEBMathPoint2D GetOrigin() const { return m_origin; }
    void GetDirections(ZEBMathVector2D& first, ZEBMathVector2D& second) const;
    ZEBMathVector2D GetFirstDirection() const { return m_first; }
    ZEBMathVector2D GetSecondDirection() const { return m_second; }

    bool operator==(const ZEBMathAxis2D& other) const;

private:
    ZEBMathPoint2D m_origin;
    ZEBMathVector2D m_first{1.0, 0.0};
    ZEBMathVector2D m_second{0.0, 1.0};
};
