// A value holding a text.
#pragma once

#include "ZEBTQEntities/ZEBTQValue.h"

// Written as "String" with a string-valued "Value".
class ZEBTQ_API ZEBTQString : public ZEBTQValue {
    ZEBTQ_DECLARE_CLASS(ZEBTQString, ZEBTQValue)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQString)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // The text is passed by value, so the call works on its own string object, not the caller's.
    virtual HRESULT SetValue(ZEBUnicodeString value);
    virtual HRESULT GetValue(ZEBUnicodeString& value) const;

protected:
    // Protected constructors keep outside code from declaring or copying one directly.
    ZEBTQString();
    ZEBTQString(const ZEBTQString& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQString() override;

private:
    // Private: derived classes use the accessors; the physical quantity stays in the base.
    ZEBUnicodeString m_value;
};
