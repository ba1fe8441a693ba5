#include "ZEBTQEntities/ZEBTQConstant.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

ZEBTQ_DEFINE_CLASS(ZEBTQConstant, ZEBTQValue, "64F89D0B-01C3-4FB3-92E1-028FB8F66188", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQConstant)

ZEBTQConstant::ZEBTQConstant() = default;
ZEBTQConstant::ZEBTQConstant(const ZEBTQConstant& other, QELDynamicObject::CopyMode mode)
    : ZEBTQValue(other, mode), m_value(other.m_value) {}
ZEBTQConstant::~ZEBTQConstant() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQConstant, ZEBITQConstantLoader)

HRESULT ZEBTQConstant::SetValue(double value) {
    m_value = value;
    return S_OK;
}

HRESULT ZEBTQConstant::GetValue(double& value) const {
    value = m_value;
    return S_OK;
}

HRESULT ZEBTQConstant::Serialize(ZEBTQSerializer* node) const {
    return SerializeKind(node, u"Constant", [this](ZEBTQSerializer* element) {
        double value = 0.0;
        if (FAILED(GetValue(value)))
            return E_FAIL;
        ZEBTQSerializer* child = nullptr;
        return element->AddElement(u"Value", child, value);
    });
}

HRESULT ZEBTQConstant::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return DeserializeKind(node, map, u"Constant", [this](const ZEBTQDeserializer* element) {
        ZEBTQDeserializer* child = nullptr;
        double value = 0.0;
        if (FAILED(element->GetElement(u"Value", child, value)))
            return E_FAIL;
        return SetValue(value);
    });
}
