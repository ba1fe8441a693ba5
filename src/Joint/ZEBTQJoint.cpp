#include "ZEBTQEntities/ZEBTQJoint.h"

#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"

ZEBTQ_DEFINE_CLASS(ZEBTQJoint, ZEBTQEntity, "30EACC4A-72AF-49ac-828E-B6822908F37F", ZEBTQ_ORPHAN_LINKS)

ZEBTQJoint::ZEBTQJoint() = default;
ZEBTQJoint::ZEBTQJoint(const ZEBTQJoint&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQJoint::~ZEBTQJoint() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQJoint, ZEBITQJointLoader)

HRESULT ZEBTQJoint::AddConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return ZEBTQAddLink(m_constraints, constraint);
}
HRESULT ZEBTQJoint::GetConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const {
    return ZEBTQGetLink(m_constraints, index, constraint);
}
int ZEBTQJoint::GetConstraintCount() const {
    return m_constraints.size();
}
HRESULT ZEBTQJoint::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return ZEBTQRemoveLink(m_constraints, constraint);
}

HRESULT ZEBTQJoint::LinkToBody(const QELSharedHandle<ZEBTQBody>& body,
                               ZEBTQBodyOrientation::Enum orientation) {
    const HRESULT status = ZEBTQAddLink(m_bodies, body);
    if (status == S_OK)
        m_orientations.push_back(orientation);
    return status;
}
HRESULT ZEBTQJoint::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body) const {
    return ZEBTQGetLink(m_bodies, index, body);
}
HRESULT ZEBTQJoint::GetLinkedBodyOrientation(int index, ZEBTQBodyOrientation::Enum& orientation) const {
    if (!m_bodies.inRange(index))
        return E_FAIL;
    orientation = m_orientations[static_cast<std::size_t>(index)];
    return S_OK;
}
int ZEBTQJoint::GetLinkedBodyCount() const {
    return m_bodies.size();
}

HRESULT ZEBTQJoint::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    if (!body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    for (int i = 0; i < m_bodies.size(); ++i) {
        if (m_bodies[i] == body) {
            m_bodies.eraseAt(i);
            m_orientations.erase(m_orientations.begin() + i);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT ZEBTQJoint::RemoveParent() {
    const QELSharedHandle<ZEBTQJoint> self(this);
    HRESULT status = ZEBTQAskEach(m_constraints, S_OK, [&](const auto& c) { return c->RemoveJoint(self); });
    if (FAILED(status))
        return status;
    return ZEBTQAskEach(m_bodies, S_OK, [&](const auto& b) { return b->RemoveJoint(self); });
}

void ZEBTQJoint::ClearContainers() {
    m_constraints.clear();
    m_bodies.clear();
    m_orientations.clear();
}
