// The base of the value entities: named quantities that other entities refer to.
#pragma once

#include "ZEBTQEntities/ZEBITQValueLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQEnumerations.h"

// A value carries a physical quantity (0, "NoPhysicalQuantity", means none is set; once set it can
// be changed but not cleared). Its element holds the entity part, then "PhysicalQuantity" when a
// quantity is set (a number below format "V4.0", a name from "V4.0"), then the kind's "Value".
class ZEBTQ_API ZEBTQValue : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQValue, ZEBTQEntity)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    ZEBTQ_DECLARE_LOADER(ZEBITQValueLoader)
    // Refuses 0 (reported, E_FAIL); any other number is stored.
    virtual HRESULT SetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum quantity);
    // E_FAIL and 0 when no quantity is set.
    virtual HRESULT GetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum& quantity) const;

protected:
    ZEBTQValue();
    ZEBTQValue(const ZEBTQValue& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQValue() override;

private:
    ZEBTQPhysicalQuantity::Enum m_quantity = ZEBTQPhysicalQuantity::NoPhysicalQuantity;
};
