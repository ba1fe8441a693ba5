#include "ZEBTQEntities/ZEBTQState.h"

ZEBTQ_DEFINE_CLASS(ZEBTQState, ZEBTQAttribute, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F603", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQState)

ZEBTQState::ZEBTQState() = default;
ZEBTQState::ZEBTQState(const ZEBTQState& other, QELDynamicObject::CopyMode mode)
    : ZEBTQAttribute(other, mode) {}
ZEBTQState::~ZEBTQState() = default;

HRESULT ZEBTQState::Serialize(ZEBTQSerializer* node) const {
    ZEBTQSerializer* element = nullptr;
    return SerializeAttribute(node, u"State", u"ChildrenStates", element);
}

HRESULT ZEBTQState::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    const ZEBTQDeserializer* element = nullptr;
    return DeserializeAttribute(node, map, u"State", u"ChildrenStates", element);
}
