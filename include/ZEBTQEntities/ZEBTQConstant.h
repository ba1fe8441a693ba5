// A value holding one number.
#pragma once

#include "ZEBTQEntities/ZEBTQValue.h"

// Implemented by the host; the library only casts an entity's loader to it.
class ZEBTQ_API ZEBITQConstantLoader : public virtual ZEBITQValueLoader {};

// Written as "Constant" with a double-valued "Value".
class ZEBTQ_API ZEBTQConstant : public ZEBTQValue {
    ZEBTQ_DECLARE_CLASS(ZEBTQConstant, ZEBTQValue)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQConstant)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    using ZEBTQValue::GetLoader;
    virtual HRESULT GetLoader(ZEBITQConstantLoader*& loader) const;
    virtual HRESULT SetValue(double value);
    virtual HRESULT GetValue(double& value) const;

protected:
    ZEBTQConstant();
    ZEBTQConstant(const ZEBTQConstant& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQConstant() override;

private:
    double m_value = 0.0;
};
