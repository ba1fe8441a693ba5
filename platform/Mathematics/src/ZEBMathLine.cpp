/*
 * Sets a line's direction without normalising it; equality compares origin and direction, not the
 * geometry.
 */
#include "Mathematics/ZEBMathLine.h"

HRESULT ZEBMathLine::SetDirection(const ZEBMathVector& direction) {
    m_direction = direction;
    return S_OK;
}

bool ZEBMathLine::operator==(const ZEBMathLine& other) const {
    return m_origin == other.m_origin && m_direction == other.m_direction;
}
