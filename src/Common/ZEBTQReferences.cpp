#include "Common/ZEBTQReferences.h"

HRESULT ZEBTQWriteReference(ZEBTQSerializer* parent, const std::u16string& role, const ZEBTQEntity& target,
                            ZEBTQSerializer** added) {
    ZEBTQSerializer* reference = nullptr;
    if (added)
        *added = nullptr;
    if (!parent || FAILED(parent->AddElement(role, reference)) || !reference) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (added)
        *added = reference;
    std::u16string identifier;
    target.GetIdentifier(identifier);
    HRESULT result = reference->AddAttribute(u"id", identifier);
    if (SUCCEEDED(result))
        result =
            reference->AddAttribute(u"name", target.getEntityName(0, QELBasicEntity::ExternalNameSeparator));
    if (FAILED(result))
        ZEBTQ_REPORT();
    return result;
}

QELSharedHandle<ZEBTQEntity> ZEBTQResolveReference(const ZEBTQDeserializer* reference,
                                                   const ZEBTQIdentifierMap& map) {
    std::u16string identifier;
    if (!reference || FAILED(reference->GetAttribute(u"id", identifier))) {
        ZEBTQ_REPORT();
        return {};
    }
    const auto found = map.find(identifier);
    return found == map.end() ? QELSharedHandle<ZEBTQEntity>() : found->second;
}

bool ZEBTQReferenceRange(const ZEBTQDeserializer* node, const std::u16string& listName,
                         const std::u16string& role, ZEBTQDeserializer::ChildList::const_iterator& begin,
                         ZEBTQDeserializer::ChildList::const_iterator& end) {
    if (!node || !node->HasElement(listName))
        return false;
    ZEBTQDeserializer* list = nullptr;
    node->GetElement(listName, list);
    if (!list) {
        ZEBTQ_REPORT();
        return false;
    }
    if (!list->HasElement(role))
        return false;
    list->GetElements(role, begin, end);
    return true;
}

ZEBTQSerializer* ZEBTQAddReferenceList(ZEBTQSerializer* parent, const std::u16string& listName) {
    ZEBTQSerializer* list = nullptr;
    if (FAILED(parent->AddElement(listName, list))) {
        ZEBTQ_REPORT();
        return nullptr;
    }
    return list;
}

QELSharedHandle<ZEBTQEntity> ZEBTQReadReference(const ZEBTQDeserializer* node, const std::u16string& role,
                                                const ZEBTQIdentifierMap& map) {
    if (!node || !node->HasElement(role))
        return {};
    ZEBTQDeserializer* reference = nullptr;
    node->GetElement(role, reference);
    if (!reference) {
        ZEBTQ_REPORT();
        return {};
    }
    return ZEBTQResolveReference(reference, map);
}
