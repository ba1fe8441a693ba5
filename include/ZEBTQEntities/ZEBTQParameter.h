// Parameters: attributes that form forests of parameters.
#pragma once

#include "ZEBTQEntities/ZEBTQAttribute.h"

class ZEBTQSupport;

class ZEBTQ_API ZEBTQParameter : public ZEBTQAttribute {
    ZEBTQ_DECLARE_CLASS(ZEBTQParameter, ZEBTQAttribute)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQParameter)
public:
    // Written as "Parameter": the attribute part, "ChildrenParameters" and "Supports".
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Null: reported, E_FAIL. Already there: S_FALSE. The support is not told.
    HRESULT AddSupport(const QELSharedHandle<ZEBTQSupport>& support);
    int GetSupportsCount() const;
    HRESULT GetSupport(int index, QELSharedHandle<ZEBTQSupport>& support) const;

protected:
    ZEBTQParameter();
    ZEBTQParameter(const ZEBTQParameter& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQParameter() override;

private:
    ZEBTQLinkList<ZEBTQSupport> m_supports;
};
