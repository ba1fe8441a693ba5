// Materials: an entity kind without data of its own, kept by the world in a registry of its own.
#pragma once

#include "ZEBTQEntities/ZEBTQEntity.h"

// Not creatable: neither `create` nor the factory makes one. It writes and reads nothing (no element,
// not even the entity part); both operations only refuse a null node.
class ZEBTQ_API ZEBTQMaterial : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQMaterial, ZEBTQEntity)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

protected:
    ZEBTQMaterial();
    ZEBTQMaterial(const ZEBTQMaterial& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQMaterial() override;
};
