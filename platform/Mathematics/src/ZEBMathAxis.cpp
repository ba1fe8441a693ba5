/*
 * Holds an origin and three directions in space, stored as given: nothing is normalised or tested
 * for being perpendicular.
 */
#include "Mathematics/ZEBMathAxis.h"

ZEBMathAxis::ZEBMathAxis(const ZEBMathPoint& origin, const ZEBMathVector& first, const ZEBMathVector& second,
                         const ZEBMathVector& third)
    : m_origin(origin), m_direction{first, second, third} {}

// Succeeds for every input, including zero or parallel vectors, so S_OK says nothing about their
// quality.
HRESULT ZEBMathAxis::SetDirections(const ZEBMathVector& first, const ZEBMathVector& second,
                                   const ZEBMathVector& third) {
    m_direction[0] = first;
    m_direction[1] = second;
    m_direction[2] = third;
    return S_OK;
}

void ZEBMathAxis::GetDirections(ZEBMathVector& first, ZEBMathVector& second, ZEBMathVector& third) const {
    first = m_direction[0];
    second = m_direction[1];
    third = m_direction[2];
}

// Directions are compared position by position, so their order matters.
bool ZEBMathAxis::operator==(const ZEBMathAxis& other) const {
    return m_origin == other.m_origin && m_direction[0] == other.m_direction[0] &&
           m_direction[1] == other.m_direction[1] && m_direction[2] == other.m_direction[2];
}
