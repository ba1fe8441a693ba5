/*
 * Holds a circle or arc as a center, two directions, a radius and an angle range, and compares
 * such sets of values.
 */
#include "Mathematics/ZEBMathCircle.h"

ZEBMathCircle::ZEBMathCircle(const ZEBMathPoint& center, const ZEBMathVector& first,
                             const ZEBMathVector& second, double radius, double startAngle, double endAngle) {
    Set(center, first, second, radius, startAngle, endAngle);
}

// Stores the values unchecked and always returns S_OK; a negative radius or an end angle below the
// start is kept.
HRESULT ZEBMathCircle::Set(const ZEBMathPoint& center, const ZEBMathVector& first,
                           const ZEBMathVector& second, double radius, double startAngle, double endAngle) {
    m_center = center;
    m_first = first;
    m_second = second;
    m_radius = radius;
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    return S_OK;
}

void ZEBMathCircle::GetDirections(ZEBMathVector& first, ZEBMathVector& second) const {
    first = m_first;
    second = m_second;
}

// Compares the stored values, not the shape, so different angle ranges differ even when they trace
// the same arc.
bool ZEBMathCircle::operator==(const ZEBMathCircle& other) const {
    return m_center == other.m_center && m_first == other.m_first && m_second == other.m_second &&
           m_radius == other.m_radius && m_startAngle == other.m_startAngle && m_endAngle == other.m_endAngle;
}
