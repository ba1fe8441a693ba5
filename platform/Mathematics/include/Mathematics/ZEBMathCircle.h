// Circles of the mathematics library (conventions: Mathematics/ZEBMathVector.h).
#pragma once

#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

// A circle or an arc of one: a centre, a first and a second direction spanning its plane, a radius
// and two angle limits. Everything is stored as given and nothing is checked or interpreted: the
// directions are not normalised, the radius may be zero or negative, and the two limits are kept
// only to be handed back (the circle does not decide what a start beyond the end means). The
// default circle: centre (0, 0, 0), directions (1, 0, 0) and (0, 1, 0), radius 0, limits 0 and 0.
class ZEB_PLATFORM_API ZEBMathCircle {
public:
    ZEBMathCircle() = default;
    ZEBMathCircle(const ZEBMathPoint& center, const ZEBMathVector& first, const ZEBMathVector& second,
                  double radius, double startAngle, double endAngle);

    // Stores every value; always S_OK.
    HRESULT Set(const ZEBMathPoint& center, const ZEBMathVector& first, const ZEBMathVector& second,
                double radius, double startAngle, double endAngle);

    void GetCenter(ZEBMathPoint& center) const { center = m_center; }
    ZEBMathPoint GetCenter() const { return m_center; }
    void GetDirections(ZEBMathVector& first, ZEBMathVector& second) const;
    double GetRadius() const { return m_radius; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }

    bool operator==(const ZEBMathCircle& other) const;

private:
    ZEBMathPoint m_center;
    ZEBMathVector m_first{1.0, 0.0, 0.0};
    ZEBMathVector m_second{0.0, 1.0, 0.0};
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};
