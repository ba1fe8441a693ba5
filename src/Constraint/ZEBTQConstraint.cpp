#include "ZEBTQEntities/ZEBTQConstraint.h"

#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQSensor.h"
#include "ZEBTQEntities/ZEBTQVariable.h"

ZEBTQ_DEFINE_CLASS(ZEBTQConstraint, ZEBTQEntity, "7F1E045F-4F56-4db2-9392-3DA8A5FC2990", ZEBTQ_ORPHAN_LINKS)

ZEBTQConstraint::ZEBTQConstraint() = default;
ZEBTQConstraint::ZEBTQConstraint(const ZEBTQConstraint&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQConstraint::~ZEBTQConstraint() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQConstraint, ZEBITQConstraintLoader)

HRESULT ZEBTQConstraint::SetJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    m_joint = joint;
    return S_OK;
}

HRESULT ZEBTQConstraint::GetJoint(QELSharedHandle<ZEBTQJoint>& joint) const {
    joint = m_joint;
    return m_joint ? S_OK : E_FAIL;
}

HRESULT ZEBTQConstraint::LinkToGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return ZEBTQAddLink(m_geometries, geometry);
}
HRESULT ZEBTQConstraint::GetLinkedGeometry(int index, QELSharedHandle<ZEBTQGeometry>& geometry) const {
    return ZEBTQGetLink(m_geometries, index, geometry);
}
int ZEBTQConstraint::GetLinkedGeometryCount() const {
    return m_geometries.size();
}

HRESULT ZEBTQConstraint::LinkToVariable(const QELSharedHandle<ZEBTQVariable>& variable) {
    return ZEBTQAddLink(m_variables, variable);
}
HRESULT ZEBTQConstraint::GetLinkedVariable(int index, QELSharedHandle<ZEBTQVariable>& variable) const {
    return ZEBTQGetLink(m_variables, index, variable);
}
int ZEBTQConstraint::GetLinkedVariableCount() const {
    return m_variables.size();
}

HRESULT ZEBTQConstraint::LinkToSensor(const QELSharedHandle<ZEBTQSensor>& sensor) {
    return ZEBTQAddLink(m_sensors, sensor);
}
HRESULT ZEBTQConstraint::GetLinkedSensor(int index, QELSharedHandle<ZEBTQSensor>& sensor) const {
    return ZEBTQGetLink(m_sensors, index, sensor);
}
int ZEBTQConstraint::GetLinkedSensorCount() const {
    return m_sensors.size();
}

HRESULT ZEBTQConstraint::RemoveGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return ZEBTQRemoveLink(m_geometries, geometry);
}
HRESULT ZEBTQConstraint::RemoveVariable(const QELSharedHandle<ZEBTQVariable>& variable) {
    return ZEBTQRemoveLink(m_variables, variable);
}
HRESULT ZEBTQConstraint::RemoveSensor(const QELSharedHandle<ZEBTQSensor>& sensor) {
    return ZEBTQRemoveLink(m_sensors, sensor);
}
HRESULT ZEBTQConstraint::RemoveJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    return ZEBTQDropLink(m_joint, joint);
}

HRESULT ZEBTQConstraint::RemoveParent() {
    const QELSharedHandle<ZEBTQConstraint> self(this);
    if (m_joint) {
        const QELSharedHandle<ZEBTQJoint> joint = std::exchange(m_joint, nullptr);
        const HRESULT status = joint->RemoveConstraint(self);
        if (FAILED(status))
            return status;
    }
    HRESULT status =
        ZEBTQAskEach(m_geometries, S_OK, [&](const auto& g) { return g->RemoveConstraint(self); });
    status = ZEBTQAskEach(m_variables, status, [&](const auto& v) { return v->RemoveConstraint(self); });
    if (FAILED(status))
        return status;
    return ZEBTQAskEach(m_sensors, S_OK, [&](const auto& s) { return s->RemoveConstraint(self); });
}

void ZEBTQConstraint::ClearContainers() {
    m_geometries.clear();
    m_variables.clear();
    m_sensors.clear();
}
