#include "ZEBTQEntities/ZEBTQMaterial.h"

#include "Common/ZEBTQAssertionReporter.h"

ZEBTQ_DEFINE_CLASS(ZEBTQMaterial, ZEBTQEntity, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F605", ZEBTQ_ORPHAN_HANDOVER)

ZEBTQMaterial::ZEBTQMaterial() = default;
ZEBTQMaterial::ZEBTQMaterial(const ZEBTQMaterial&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQMaterial::~ZEBTQMaterial() = default;

// Hand-written rather than described: a material has no element and writes not even the entity part,
// so there is no table to walk; both directions only refuse a null node.
HRESULT ZEBTQMaterial::Serialize(ZEBTQSerializer* node) const {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQMaterial::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap&) {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

ZEBTQ_DEFINE_COPY(ZEBTQMaterial)
