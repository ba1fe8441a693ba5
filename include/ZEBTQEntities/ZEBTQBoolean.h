// A value holding a flag.
#pragma once

#include "ZEBTQEntities/ZEBTQValue.h"

// Written as "Boolean" with a string-valued "Value", "TRUE" or "FALSE"; only "TRUE" reads as true.
class ZEBTQ_API ZEBTQBoolean : public ZEBTQValue {
    ZEBTQ_DECLARE_CLASS(ZEBTQBoolean, ZEBTQValue)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQBoolean)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // 0 is false, any other value true.
    virtual HRESULT SetValue(unsigned char value);
    virtual HRESULT GetValue(unsigned char& value) const;

protected:
    ZEBTQBoolean();
    ZEBTQBoolean(const ZEBTQBoolean& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQBoolean() override;

private:
    unsigned char m_value = 0;
};
