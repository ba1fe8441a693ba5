/*
 * Keeps a body's placement by value and builds the tree of bodies on the logical children of the
 * base entity, which holds the one list. Adding therefore follows the base's rules, and reading
 * back filters that list by type.
 */
#include "WorldModel/QELBasicBody3D.h"

QEL_DEFINE_PLATFORM_CLASS(QELBasicBody3D, QELBasicEntity3D, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A0A")

QELSharedHandle<QELBasicBody3D> QELBasicBody3D::create(const std::u16string& name) {
    QELSharedHandle<QELBasicBody3D> body(new QELBasicBody3D());
    body->setEntityName(name);
    return body;
}

HRESULT QELBasicBody3D::GetPosition(ZEBMathTransformation& placement) const {
    placement = m_placement;
    return S_OK;
}

HRESULT QELBasicBody3D::SetPosition(const ZEBMathTransformation& placement) {
    m_placement = placement;
    return S_OK;
}

bool QELBasicBody3D::addBody(const QELSharedHandle<QELBasicBody3D>& child) {
    return addLogicalChild(QELSharedHandle<QELBasicEntity>(child));
}

std::vector<QELSharedHandle<QELBasicBody3D>> QELBasicBody3D::getBodies() const {
    // Children added through addLogicalChild that are not bodies are skipped, so this can hold
    // fewer entries than getLogicalChildCount tells.
    std::vector<QELSharedHandle<QELBasicBody3D>> bodies;
    for (const auto& child : getLogicalChildren())
        if (auto* body = dynamic_cast<QELBasicBody3D*>(child.get()))
            bodies.emplace_back(body);
    return bodies;
}
