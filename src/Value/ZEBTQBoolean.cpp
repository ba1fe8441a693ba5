#include "ZEBTQEntities/ZEBTQBoolean.h"

#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

ZEBTQ_DEFINE_CLASS(ZEBTQBoolean, ZEBTQValue, "2FCBEC9A-BD97-4F19-B8AB-670B2EE0BBAC", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQBoolean)

ZEBTQBoolean::ZEBTQBoolean() = default;
ZEBTQBoolean::ZEBTQBoolean(const ZEBTQBoolean& other, QELDynamicObject::CopyMode mode)
    : ZEBTQValue(other, mode), m_value(other.m_value) {}
ZEBTQBoolean::~ZEBTQBoolean() = default;

HRESULT ZEBTQBoolean::SetValue(unsigned char value) {
    m_value = value;
    return S_OK;
}

HRESULT ZEBTQBoolean::GetValue(unsigned char& value) const {
    value = m_value;
    return S_OK;
}

HRESULT ZEBTQBoolean::Serialize(ZEBTQSerializer* node) const {
    return SerializeKind(node, u"Boolean", [this](ZEBTQSerializer* element) {
        unsigned char value = 0;
        if (FAILED(GetValue(value)))
            return E_FAIL;
        ZEBTQSerializer* child = nullptr;
        return element->AddElement(u"Value", child, value ? u"TRUE" : u"FALSE");
    });
}

HRESULT ZEBTQBoolean::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return DeserializeKind(node, map, u"Boolean", [this](const ZEBTQDeserializer* element) {
        ZEBTQDeserializer* child = nullptr;
        std::u16string text;
        if (FAILED(element->GetElement(u"Value", child, text)))
            return E_FAIL;
        return SetValue(text == u"TRUE" ? 1 : 0);
    });
}
