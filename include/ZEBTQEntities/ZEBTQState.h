// States: attributes that form forests of states.
#pragma once

#include "ZEBTQEntities/ZEBTQAttribute.h"

class ZEBTQ_API ZEBTQState : public ZEBTQAttribute {
    ZEBTQ_DECLARE_CLASS(ZEBTQState, ZEBTQAttribute)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQState)
public:
    // Written as "State": the attribute part and "ChildrenStates".
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

protected:
    ZEBTQState();
    ZEBTQState(const ZEBTQState& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQState() override;
};
