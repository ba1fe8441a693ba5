#include "ZEBTQEntities/ZEBTQString.h"

#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

ZEBTQ_DEFINE_CLASS(ZEBTQString, ZEBTQValue, "CB11062A-00CA-45A4-9580-5BB2E3DA5F08", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQString)

ZEBTQString::ZEBTQString() = default;
ZEBTQString::ZEBTQString(const ZEBTQString& other, QELDynamicObject::CopyMode mode)
    : ZEBTQValue(other, mode), m_value(other.m_value) {}
ZEBTQString::~ZEBTQString() = default;

HRESULT ZEBTQString::SetValue(ZEBUnicodeString value) {
    m_value = std::move(value);
    return S_OK;
}

HRESULT ZEBTQString::GetValue(ZEBUnicodeString& value) const {
    value = m_value;
    return S_OK;
}

HRESULT ZEBTQString::Serialize(ZEBTQSerializer* node) const {
    return SerializeKind(node, u"String", [this](ZEBTQSerializer* element) {
        ZEBUnicodeString value;
        if (FAILED(GetValue(value)))
            return E_FAIL;
        ZEBTQSerializer* child = nullptr;
        return element->AddElement(u"Value", child, value.str());
    });
}

HRESULT ZEBTQString::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return DeserializeKind(node, map, u"String", [this](const ZEBTQDeserializer* element) {
        ZEBTQDeserializer* child = nullptr;
        std::u16string text;
        if (FAILED(element->GetElement(u"Value", child, text)))
            return E_FAIL;
        return SetValue(ZEBUnicodeString(text));
    });
}
