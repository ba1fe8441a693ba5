#include "ZEBTQEntities/ZEBTQSensor.h"

#include "Common/ZEBTQAssertionReporter.h"

ZEBTQ_DEFINE_CLASS(ZEBTQSensor, ZEBTQEntity, "C1FACC58-6FB0-4d0f-AEA9-04CCBF7EE9C4", ZEBTQ_ORPHAN_HANDOVER)

ZEBTQSensor::ZEBTQSensor() = default;
ZEBTQSensor::ZEBTQSensor(const ZEBTQSensor&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQSensor::~ZEBTQSensor() = default;

HRESULT ZEBTQSensor::Update() {
    return S_OK;
}
HRESULT ZEBTQSensor::Reset() {
    return S_OK;
}

HRESULT ZEBTQSensor::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    if (!constraint) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQSensor::Serialize(ZEBTQSerializer* node) const {
    if (!node || FAILED(ZEBTQEntity::Serialize(node))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQSensor::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    if (!node || FAILED(ZEBTQEntity::Deserialize(node, map))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}
