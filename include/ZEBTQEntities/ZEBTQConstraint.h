// The base of every constraint of the model.
#pragma once

#include "ZEBTQEntities/ZEBITQConstraintLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

class ZEBTQGeometry;
class ZEBTQJoint;
class ZEBTQSensor;
class ZEBTQVariable;

// A constraint names the geometries that it relates, the joint it belongs to, the variables linked
// to it and the sensors that watch it. Each side of a link is set separately (LinkToGeometry does
// not call the geometry). Orphaning asks the joint and every partner to drop the constraint, then
// empties the lists.
class ZEBTQ_API ZEBTQConstraint : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQConstraint, ZEBTQEntity)
public:
    ZEBTQ_DECLARE_LOADER(ZEBITQConstraintLoader)
    // Stores the joint as given (null clears it); the joint is not told.
    virtual HRESULT SetJoint(const QELSharedHandle<ZEBTQJoint>& joint);
    // E_FAIL and null without a joint.
    virtual HRESULT GetJoint(QELSharedHandle<ZEBTQJoint>& joint) const;
    // Null: reported, E_FAIL. Already linked: S_FALSE. The partner is not told.
    virtual HRESULT LinkToGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry);
    virtual HRESULT GetLinkedGeometry(int index, QELSharedHandle<ZEBTQGeometry>& geometry) const;
    virtual int GetLinkedGeometryCount() const;
    virtual HRESULT LinkToVariable(const QELSharedHandle<ZEBTQVariable>& variable);
    virtual HRESULT GetLinkedVariable(int index, QELSharedHandle<ZEBTQVariable>& variable) const;
    virtual int GetLinkedVariableCount() const;
    virtual HRESULT LinkToSensor(const QELSharedHandle<ZEBTQSensor>& sensor);
    virtual HRESULT GetLinkedSensor(int index, QELSharedHandle<ZEBTQSensor>& sensor) const;
    virtual int GetLinkedSensorCount() const;
    // The loader's answer, which fills `error`. No loader: false, `error` untouched; a loader that
    // cannot be fetched: reported, false.
    virtual bool IsSatisfied(double& error) const;
    // The loader's answer, asked inside the framework's error context: a framework error raised by
    // the loader gives false (not reported); any other error passes on. No loader: false.
    virtual bool IsSatisfied() const;
    // The loader's queries, called with the arguments as given and answering its status. No loader:
    // E_FAIL, the arguments untouched; a loader that cannot be fetched: reported, E_FAIL.
    virtual HRESULT CurrentValue(int index, double& value1, double& value2) const;
    virtual HRESULT CurrentValue(double& value) const;
    virtual HRESULT CurrentOptions(ZEBTQOptionsOrientation& options) const;

    // Null: reported, E_FAIL. Not linked: S_FALSE. Otherwise erased, the order of the rest kept.
    HRESULT RemoveGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry);
    HRESULT RemoveVariable(const QELSharedHandle<ZEBTQVariable>& variable);
    HRESULT RemoveSensor(const QELSharedHandle<ZEBTQSensor>& sensor);
    // Null: reported, E_FAIL. Clears the joint when it is that one (S_OK), else S_FALSE.
    HRESULT RemoveJoint(const QELSharedHandle<ZEBTQJoint>& joint);

protected:
    ZEBTQConstraint();
    // A copy holds no joint and no links.
    ZEBTQConstraint(const ZEBTQConstraint& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQConstraint() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    QELSharedHandle<ZEBTQJoint> m_joint;
    ZEBTQLinkList<ZEBTQGeometry> m_geometries;
    ZEBTQLinkList<ZEBTQVariable> m_variables;
    ZEBTQLinkList<ZEBTQSensor> m_sensors;
};
