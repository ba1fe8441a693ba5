/*
 * Sets a 2D line's direction unnormalised; two descriptions of one line can compare unequal.
 */
#include "Mathematics/ZEBMathLine2D.h"

HRESULT ZEBMathLine2D::SetDirection(const ZEBMathVector2D& direction) {
    m_direction = direction;
    return S_OK;
}

bool ZEBMathLine2D::operator==(const ZEBMathLine2D& other) const {
    return m_origin == other.m_origin && m_direction == other.m_direction;
}
