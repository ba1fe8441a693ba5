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
    // One string kept by the thread: an identifier is mostly too long for a short string.
    thread_local std::u16string identifier;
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
    std::u16string_view text;
    if (!reference || !ZEBTQTreeReading::Text(*reference, u"id", text)) {
        ZEBTQ_REPORT();
        return {};
    }
    // The map is looked up by a string: one kept by the thread, so that a long identifier costs no
    // allocation per reference.
    thread_local std::u16string identifier;
    identifier.assign(text);
    const auto found = map.find(identifier);
    return found == map.end() ? QELSharedHandle<ZEBTQEntity>() : found->second;
}

ZEBTQTreeReading::Children ZEBTQReferenceRun(const ZEBTQDeserializer* node, std::u16string_view listName,
                                             std::u16string_view role) {
    const ZEBTQDeserializer* list = node ? ZEBTQTreeReading::Next(*node, listName) : nullptr;
    return list ? ZEBTQTreeReading::Named(*list, role) : ZEBTQTreeReading::Children();
}

ZEBTQSerializer* ZEBTQAddReferenceList(ZEBTQSerializer* parent, const std::u16string& listName) {
    ZEBTQSerializer* list = nullptr;
    if (FAILED(parent->AddElement(listName, list))) {
        ZEBTQ_REPORT();
        return nullptr;
    }
    return list;
}

QELSharedHandle<ZEBTQEntity> ZEBTQReadReference(const ZEBTQDeserializer* node, std::u16string_view role,
                                                const ZEBTQIdentifierMap& map) {
    // A child found is never null: the tree takes no null child.
    const ZEBTQDeserializer* reference = node ? ZEBTQTreeReading::Next(*node, role) : nullptr;
    return reference ? ZEBTQResolveReference(reference, map) : QELSharedHandle<ZEBTQEntity>();
}
