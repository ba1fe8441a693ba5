#include "ZEBTQEntities/ZEBTQConstraint.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "System/ZEBError.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQSensor.h"
#include "ZEBTQEntities/ZEBTQVariable.h"

ZEBTQ_DEFINE_CLASS(ZEBTQConstraint, ZEBTQEntity, "7F1E045F-4F56-4db2-9392-3DA8A5FC2990", ZEBTQ_ORPHAN_LINKS)

// The constraint's links (the constraint slice writes no element of its own). Orphaning asks the
// joint, then the geometries, then (going on from the geometries' answer) the variables, then the
// sensors. A sensor does not point back; the others do.
template <> struct ZEBTQKind<ZEBTQConstraint> {
    using C = ZEBTQConstraint;
    static constexpr auto joint =
        ZEBTQSingleRole(&C::m_joint, {"joint", "constraints", nullptr, nullptr}, &C::SetJoint,
                        &ZEBTQJoint::RemoveConstraint, ZEBTQUnlink::Ask);
    static constexpr auto geometries =
        ZEBTQListRole(&C::m_geometries, {"geometries", "constraints", nullptr, nullptr}, &C::LinkToGeometry,
                      &ZEBTQGeometry::RemoveConstraint, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto variables =
        ZEBTQListRole(&C::m_variables, {"variables", "constraints", nullptr, nullptr}, &C::LinkToVariable,
                      &ZEBTQVariable::RemoveConstraint, ZEBTQUnlink::AskOnward, ZEBTQHold::Holds);
    static constexpr auto sensors =
        ZEBTQListRole(&C::m_sensors, {"sensors", nullptr, nullptr, nullptr}, &C::LinkToSensor,
                      &ZEBTQSensor::RemoveConstraint, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto roles = std::tuple{joint, geometries, variables, sensors};
};
ZEBTQ_REGISTER_ROLES(ZEBTQConstraint)

namespace {
using ConstraintKind = ZEBTQKind<ZEBTQConstraint>;
}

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
    return ConstraintKind::geometries.Add(*this, geometry);
}
HRESULT ZEBTQConstraint::GetLinkedGeometry(int index, QELSharedHandle<ZEBTQGeometry>& geometry) const {
    return ConstraintKind::geometries.Get(*this, index, geometry);
}
int ZEBTQConstraint::GetLinkedGeometryCount() const {
    return ConstraintKind::geometries.Count(*this);
}

HRESULT ZEBTQConstraint::LinkToVariable(const QELSharedHandle<ZEBTQVariable>& variable) {
    return ConstraintKind::variables.Add(*this, variable);
}
HRESULT ZEBTQConstraint::GetLinkedVariable(int index, QELSharedHandle<ZEBTQVariable>& variable) const {
    return ConstraintKind::variables.Get(*this, index, variable);
}
int ZEBTQConstraint::GetLinkedVariableCount() const {
    return ConstraintKind::variables.Count(*this);
}

HRESULT ZEBTQConstraint::LinkToSensor(const QELSharedHandle<ZEBTQSensor>& sensor) {
    return ConstraintKind::sensors.Add(*this, sensor);
}
HRESULT ZEBTQConstraint::GetLinkedSensor(int index, QELSharedHandle<ZEBTQSensor>& sensor) const {
    return ConstraintKind::sensors.Get(*this, index, sensor);
}
int ZEBTQConstraint::GetLinkedSensorCount() const {
    return ConstraintKind::sensors.Count(*this);
}

namespace {
// Calls `ask` on the constraint's loader and answers what it answers; `none` when there is no
// loader, and `failed` (reported) when the loader cannot be fetched.
template <class R, class Ask> R AskLoader(const ZEBTQConstraint& constraint, R none, R failed, Ask ask) {
    ZEBITQConstraintLoader* loader = nullptr;
    if (FAILED(constraint.GetLoader(loader))) {
        ZEBTQ_REPORT();
        return failed;
    }
    return loader ? ask(*loader) : none;
}
} // namespace

bool ZEBTQConstraint::IsSatisfied(double& error) const {
    return AskLoader(*this, false, false,
                     [&](ZEBITQConstraintLoader& loader) { return loader.IsSatisfied(error); });
}

bool ZEBTQConstraint::IsSatisfied() const {
    return AskLoader(*this, false, false, [](ZEBITQConstraintLoader& loader) {
        bool satisfied = false;
        ZEBXHContext context;
        context.Run([&] { satisfied = loader.IsSatisfied(); });
        return satisfied;
    });
}

HRESULT ZEBTQConstraint::CurrentValue(int index, double& value1, double& value2) const {
    return AskLoader(*this, E_FAIL, E_FAIL, [&](ZEBITQConstraintLoader& loader) {
        return loader.CurrentValue(index, value1, value2);
    });
}

HRESULT ZEBTQConstraint::CurrentValue(double& value) const {
    return AskLoader(*this, E_FAIL, E_FAIL,
                     [&](ZEBITQConstraintLoader& loader) { return loader.CurrentValue(value); });
}

HRESULT ZEBTQConstraint::CurrentOptions(ZEBTQOptionsOrientation& options) const {
    return AskLoader(*this, E_FAIL, E_FAIL,
                     [&](ZEBITQConstraintLoader& loader) { return loader.CurrentOptions(options); });
}

HRESULT ZEBTQConstraint::RemoveGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return ConstraintKind::geometries.Remove(*this, geometry);
}
HRESULT ZEBTQConstraint::RemoveVariable(const QELSharedHandle<ZEBTQVariable>& variable) {
    return ConstraintKind::variables.Remove(*this, variable);
}
HRESULT ZEBTQConstraint::RemoveSensor(const QELSharedHandle<ZEBTQSensor>& sensor) {
    return ConstraintKind::sensors.Remove(*this, sensor);
}
HRESULT ZEBTQConstraint::RemoveJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    return ZEBTQDropLink(m_joint, joint);
}

HRESULT ZEBTQConstraint::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, ConstraintKind::roles);
}

void ZEBTQConstraint::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, ConstraintKind::roles);
}

ZEBTQ_DEFINE_COPY(ZEBTQConstraint)
