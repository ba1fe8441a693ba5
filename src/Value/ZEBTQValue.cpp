#include "ZEBTQEntities/ZEBTQValue.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQEnumerationNames.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

ZEBTQ_DEFINE_CLASS(ZEBTQValue, ZEBTQEntity, "B06D8474-E35A-4405-8D99-EEED7277B78C", ZEBTQ_ORPHAN_HANDOVER)

ZEBTQValue::ZEBTQValue() = default;
ZEBTQValue::ZEBTQValue(const ZEBTQValue& other, QELDynamicObject::CopyMode mode)
    : ZEBTQEntity(other, mode), m_quantity(other.m_quantity) {}
ZEBTQValue::~ZEBTQValue() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQValue, ZEBITQValueLoader)

HRESULT ZEBTQValue::SetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum quantity) {
    if (quantity == ZEBTQPhysicalQuantity::NoPhysicalQuantity) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_quantity = quantity;
    return S_OK;
}

HRESULT ZEBTQValue::GetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum& quantity) const {
    quantity = m_quantity;
    return m_quantity == ZEBTQPhysicalQuantity::NoPhysicalQuantity ? E_FAIL : S_OK;
}

HRESULT ZEBTQValue::Serialize(ZEBTQSerializer* node) const {
    if (!node || FAILED(ZEBTQEntity::Serialize(node))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    std::u16string version;
    node->GetVersion(version);
    ZEBTQPhysicalQuantity::Enum quantity;
    if (FAILED(GetPhysicalQuantity(quantity)))
        return S_FALSE;
    ZEBTQSerializer* child = nullptr;
    const HRESULT added =
        version < u"V4.0" ? node->AddElement(u"PhysicalQuantity", child, static_cast<int>(quantity))
                          : node->AddElement(u"PhysicalQuantity", child, PhysicalQuantityToString(quantity));
    if (FAILED(added)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQValue::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    if (!node || FAILED(ZEBTQEntity::Deserialize(node, map))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    std::u16string version;
    node->GetVersion(version);
    ZEBTQDeserializer* child = nullptr;
    ZEBTQPhysicalQuantity::Enum quantity;
    if (version < u"V4.0") {
        int number = 0;
        if (FAILED(node->GetElement(u"PhysicalQuantity", child, number))) {
            ZEBTQ_REPORT();
            return E_FAIL;
        }
        quantity = static_cast<ZEBTQPhysicalQuantity::Enum>(number);
    } else {
        if (!node->HasElement(u"PhysicalQuantity"))
            return S_FALSE;
        std::u16string name;
        if (FAILED(node->GetElement(u"PhysicalQuantity", child, name))) {
            ZEBTQ_REPORT();
            return E_FAIL;
        }
        quantity = PhysicalQuantityFromString(name);
    }
    if (FAILED(SetPhysicalQuantity(quantity))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQValue::SerializeKind(ZEBTQSerializer* node, const char16_t* elementName,
                                  const std::function<HRESULT(ZEBTQSerializer* element)>& writeValue) const {
    ZEBTQSerializer* element = nullptr;
    if (!node || FAILED(node->AddElement(elementName, element)) || !element) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // S_FALSE (no quantity) goes on.
    if (FAILED(ZEBTQValue::Serialize(element)) || FAILED(writeValue(element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT
ZEBTQValue::DeserializeKind(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map,
                            const char16_t* elementName,
                            const std::function<HRESULT(const ZEBTQDeserializer* element)>& readValue) {
    ZEBTQDeserializer* element = nullptr;
    if (!node || FAILED(node->GetElement(elementName, element)) || !element) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (FAILED(ZEBTQValue::Deserialize(element, map)) || FAILED(readValue(element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}
