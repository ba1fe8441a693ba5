// Parameters: attributes that form forests of parameters.
#pragma once

#include "ZEBTQEntities/ZEBTQAttribute.h"

class ZEBTQ_API ZEBTQParameter : public ZEBTQAttribute {
    ZEBTQ_DECLARE_CLASS(ZEBTQParameter, ZEBTQAttribute)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQParameter)
protected:
    ZEBTQParameter();
    ZEBTQParameter(const ZEBTQParameter& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQParameter() override;
};
