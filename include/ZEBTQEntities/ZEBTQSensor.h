// The base of every sensor kind.
#pragma once

#include "ZEBTQEntities/ZEBITQSensorLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

class ZEBTQConstraint;

// A sensor holds the values that the host deposits. The world reaches every sensor through Update
// (refresh), Reset (forget) and RemoveConstraint (a constraint that leaves detaches itself).
class ZEBTQ_API ZEBTQSensor : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQSensor, ZEBTQEntity)
public:
    // Writes and reads the entity part into and from the concrete sensor's element.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // The base does nothing: S_OK.
    virtual HRESULT Update();
    virtual HRESULT Reset();
    // Null: reported, E_FAIL; otherwise S_OK with nothing changed.
    virtual HRESULT RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);

protected:
    ZEBTQSensor();
    ZEBTQSensor(const ZEBTQSensor& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQSensor() override;
};
