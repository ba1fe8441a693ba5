/*
 * Builds a steerable body for tests and counts each placement call before the chosen result
 * decides whether it is stored.
 */
#include "Testing/QELTestBody3D.h"

QELSharedHandle<QELTestBody3D> QELTestBody3D::create(const std::u16string& name) {
    QELSharedHandle<QELTestBody3D> body(new QELTestBody3D());
    body->setEntityName(name);
    return body;
}

HRESULT QELTestBody3D::SetPosition(const ZEBMathTransformation& placement) {
    ++m_setPositionCalls;
    if (FAILED(m_setPositionResult))
        return m_setPositionResult;
    QELBasicBody3D::SetPosition(placement);
    // Hands on a success code such as S_FALSE, which the base's S_OK would hide.
    return m_setPositionResult;
}
