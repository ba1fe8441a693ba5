// A value holding one number.
#pragma once

#include "ZEBTQEntities/ZEBITQConstantLoader.h"
#include "ZEBTQEntities/ZEBTQValue.h"

// Written as "Constant" with a double-valued "Value".
class ZEBTQ_API ZEBTQConstant : public ZEBTQValue {
    ZEBTQ_DECLARE_CLASS(ZEBTQConstant, ZEBTQValue)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQConstant)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    ZEBTQ_DECLARE_LOADER(ZEBITQConstantLoader)
    virtual HRESULT SetValue(double value);
    virtual HRESULT GetValue(double& value) const;

protected:
    // Protected, like the copy constructor and the destructor: code outside the class hierarchy
    // cannot declare a constant as a local variable, nor apply new or delete to it directly.
    ZEBTQConstant();
    ZEBTQConstant(const ZEBTQConstant& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQConstant() override;

private:
    // A constructor that does not set this field leaves it at 0, not at an indeterminate number.
    double m_value = 0.0;
};
