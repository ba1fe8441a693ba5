#include "ZEBTQEntities/ZEBTQGeometry.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQLoaders.h"
#include "Common/ZEBTQReferences.h"
#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"

ZEBTQ_DEFINE_CLASS(ZEBTQGeometry, ZEBTQEntity, "75F51E72-CC9C-44c3-AE3B-5F1AF2E51326", ZEBTQ_ORPHAN_LINKS)

ZEBTQGeometry::ZEBTQGeometry() = default;
ZEBTQGeometry::ZEBTQGeometry(const ZEBTQGeometry&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQGeometry::~ZEBTQGeometry() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQGeometry, ZEBITQGeometryLoader)

HRESULT ZEBTQGeometry::SetBody(const QELSharedHandle<ZEBTQBody>& body) {
    if (!body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_body = body;
    return S_OK;
}

HRESULT ZEBTQGeometry::GetBody(QELSharedHandle<ZEBTQBody>& body) const {
    body = m_body;
    return m_body ? S_OK : E_FAIL;
}

HRESULT ZEBTQGeometry::LinkToConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return ZEBTQAddLink(m_constraints, constraint);
}

HRESULT ZEBTQGeometry::GetLinkedConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const {
    if (index < 0 || index >= GetLinkedConstraintCount()) {
        constraint = nullptr;
        return E_FAIL;
    }
    return ZEBTQGetLink(m_constraints, index, constraint);
}

int ZEBTQGeometry::GetLinkedConstraintCount() const {
    return m_constraints.size();
}

HRESULT ZEBTQGeometry::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ZEBTQDropLink(m_body, body);
}

HRESULT ZEBTQGeometry::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return ZEBTQRemoveLink(m_constraints, constraint);
}

HRESULT ZEBTQGeometry::RemoveParent() {
    const QELSharedHandle<ZEBTQGeometry> self(this);
    HRESULT status = S_OK;
    if (m_body) {
        const QELSharedHandle<ZEBTQBody> body = std::exchange(m_body, nullptr);
        status = body->RemoveGeometry(self);
        if (FAILED(status))
            return status;
    }
    return ZEBTQAskEach(m_constraints, status,
                        [&](const QELSharedHandle<ZEBTQConstraint>& c) { return c->RemoveGeometry(self); });
}

void ZEBTQGeometry::ClearContainers() {
    m_constraints.clear();
}

HRESULT ZEBTQGeometry::Serialize(ZEBTQSerializer* node) const {
    if (!node || FAILED(ZEBTQEntity::Serialize(node))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    QELSharedHandle<ZEBTQBody> body;
    if (SUCCEEDED(GetBody(body)))
        ZEBTQWriteReference(node, u"Body", *body);
    std::vector<QELSharedHandle<ZEBTQConstraint>> constraints;
    for (int i = 0; i < GetLinkedConstraintCount(); ++i) {
        QELSharedHandle<ZEBTQConstraint> constraint;
        GetLinkedConstraint(i, constraint);
        constraints.push_back(constraint);
    }
    ZEBTQWriteReferenceList(node, u"Constraints", u"Constraint", constraints);
    return S_OK;
}

HRESULT ZEBTQGeometry::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    if (!node || FAILED(ZEBTQEntity::Deserialize(node, map))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (const QELSharedHandle<ZEBTQBody> body{ZEBTQReadReference(node, u"Body", map)};
        body && FAILED(SetBody(body)))
        ZEBTQ_REPORT();
    ZEBTQReadLinkList<ZEBTQConstraint>(
        node, u"Constraints", u"Constraint", map,
        [this](const QELSharedHandle<ZEBTQConstraint>& c) { return LinkToConstraint(c); });
    return S_OK;
}
