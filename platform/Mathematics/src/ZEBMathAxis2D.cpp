/*
 * Holds a 2D origin and two directions, stored as given: SetDirections neither normalises nor
 * rejects them and always returns S_OK.
 */
#include "Mathematics/ZEBMathAxis2D.h"

HRESULT ZEBMathAxis2D::SetDirections(const ZEBMathVector2D& first, const ZEBMathVector2D& second) {
    m_first = first;
    m_second = second;
    return S_OK;
}

void ZEBMathAxis2D::GetDirections(ZEBMathVector2D& first, ZEBMathVector2D& second) const {
    first = m_first;
    second = m_second;
}

bool ZEBMathAxis2D::operator==(const ZEBMathAxis2D& other) const {
    return m_origin == other.m_origin && m_first == other.m_first && m_second == other.m_second;
}
