// Lines of the mathematics library (conventions: Mathematics/ZEBMathVector.h).
#pragma once

#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

// A line: an origin and a direction, both stored as given (the direction is not normalised and may
// be zero). The default line is the x axis: origin (0, 0, 0), direction (1, 0, 0).
class ZEB_PLATFORM_API ZEBMathLine {
public:
    ZEBMathLine() = default;
    ZEBMathLine(const ZEBMathPoint& origin, const ZEBMathVector& direction)
        : m_origin(origin), m_direction(direction) {}

    void SetOrigin(const ZEBMathPoint& origin) { m_origin = origin; }
    // Stores the direction as given; always S_OK.
    HRESULT SetDirection(const ZEBMathVector& direction);

    void GetOrigin(ZEBMathPoint& origin) const { origin = m_origin; }
    ZEBMathPoint GetOrigin() const { return m_origin; }
    void GetDirection(ZEBMathVector& direction) const { direction = m_direction; }
    ZEBMathVector GetDirection() const { return m_direction; }

    bool operator==(const ZEBMathLine& other) const;

private:
    ZEBMathPoint m_origin;
    ZEBMathVector m_direction{1.0, 0.0, 0.0};
};
