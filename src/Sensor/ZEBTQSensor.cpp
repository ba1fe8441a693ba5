/*
 * Gives sensors a common base with neutral behaviour: Update and Reset succeed without doing
 * anything, and saving and loading add no rows to the entity part. Displacement sensors supply
 * their own versions.
 */
#include "ZEBTQEntities/ZEBTQSensor.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQDescription.h"

ZEBTQ_DEFINE_CLASS(ZEBTQSensor, ZEBTQEntity, "C1FACC58-6FB0-4d0f-AEA9-04CCBF7EE9C4", ZEBTQ_ORPHAN_HANDOVER)

// The sensor part: the entity part only.
template <> struct ZEBTQKind<ZEBTQSensor> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    static constexpr auto rows = std::tuple{};
};

ZEBTQSensor::ZEBTQSensor() = default;
// The source is ignored and the entity part is default-constructed, so nothing is carried over
// here.
ZEBTQSensor::ZEBTQSensor(const ZEBTQSensor&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQSensor::~ZEBTQSensor() = default;

HRESULT ZEBTQSensor::Update() {
    return S_OK;
}
HRESULT ZEBTQSensor::Reset() {
    return S_OK;
}

// A null handle is reported and fails; any other succeeds with no state changed.
HRESULT ZEBTQSensor::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    if (!constraint) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQSensor::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQSensor::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQSensor)
