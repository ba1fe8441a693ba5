// States: attributes that form forests of states.
#pragma once

#include "ZEBTQEntities/ZEBTQAttribute.h"

class ZEBTQ_API ZEBTQState : public ZEBTQAttribute {
    ZEBTQ_DECLARE_CLASS(ZEBTQState, ZEBTQAttribute)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQState)
protected:
    ZEBTQState();
    ZEBTQState(const ZEBTQState& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQState() override;
};
