// The base of every constraint of the model.
#pragma once

#include "ZEBTQEntities/ZEBITQConstraintLoader.h"
#include "ZEBTQEntities/ZEBTQConstraintParameter.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

#include <vector>

class ZEBTQGeometry;
class ZEBTQJoint;
class ZEBTQSensor;
class ZEBTQVariable;

// A constraint names the geometries that it relates, the joint it belongs to, the variables linked
// to it and the sensors that watch it, and owns the solver parameter records given to it. Each side
// of a link is set separately (LinkToGeometry does not call the geometry). Orphaning asks the joint
// and every partner to drop the constraint, then empties the lists; the records stay until the
// constraint is freed.
//
// The constraint part, which each kind writes into its own element: the entity part, "Geometries"
// ("Geometry" references), a "Joint" reference, "Variables" ("Variable"), "Sensors" ("Sensor"), each
// only when there is something to refer to, then "ConstraintParameters" with every record, only when
// at least one record is initialised. Reading restores this side of each link and appends the
// records read to those held. A reference naming an entity of another kind throws QELEInvalidCast.
class ZEBTQ_API ZEBTQConstraint : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQConstraint, ZEBTQEntity)
public:
    // The constraint part into `node`, the kind's element. A null node: reported, E_FAIL; an entity
    // part that fails: reported, E_FAIL. Past that, an item that cannot be written is reported and
    // writing goes on; S_OK.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    // The constraint part from `node`, the kind's element; the same statuses as writing.
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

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
    // Appends the record as given (null and repeated records included) and takes ownership of it;
    // S_OK. A record given twice is still freed once.
    virtual HRESULT AddConstraintParameter(ZEBTQConstraintParameter* record);
    // The record at `index`, still owned by the constraint; out of range: E_FAIL, `record` untouched.
    virtual HRESULT GetConstraintParameter(int index, ZEBTQConstraintParameter*& record) const;
    // The entries of the record list, null ones included.
    virtual int GetConstraintParameterCount() const;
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
    // A copy holds no joint and no links; the copy step gives it copies of the records.
    ZEBTQConstraint(const ZEBTQConstraint& other, QELDynamicObject::CopyMode mode);
    // Frees each distinct record once.
    ~ZEBTQConstraint() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    QELSharedHandle<ZEBTQJoint> m_joint;
    ZEBTQLinkList<ZEBTQGeometry> m_geometries;
    ZEBTQLinkList<ZEBTQVariable> m_variables;
    ZEBTQLinkList<ZEBTQSensor> m_sensors;
    std::vector<ZEBTQConstraintParameter*> m_parameters;
};
