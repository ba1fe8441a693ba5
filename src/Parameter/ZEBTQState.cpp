/*
 * Describes a state as an attribute whose only links of its own are child states, and leaves
 * reading and writing to the shared kind functions. Values come from the attribute part named as
 * its base.
 */
#include "ZEBTQEntities/ZEBTQState.h"

#include "Parameter/ZEBTQAttributeKind.h"

ZEBTQ_DEFINE_CLASS(ZEBTQState, ZEBTQAttribute, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F603", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQState)

// "State": the attribute part and "ChildrenStates".
template <> struct ZEBTQKind<ZEBTQState> {
    using Base = ZEBTQAttribute;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"State";

    // Child states are kept in the attribute base and added through AddChild, which refuses
    // parameters and cycles.
    static constexpr auto children = ZEBTQListRole(
        ZEBTQKind<ZEBTQAttribute>::childStates, {"children", nullptr, u"ChildrenStates", u"State"},
        &ZEBTQAttribute::AddChild, nullptr, ZEBTQUnlink::No, ZEBTQHold::Holds);
    static constexpr auto rows = std::tuple{children};
    static constexpr auto roles = std::tuple{children};
};
ZEBTQ_REGISTER_ROLES(ZEBTQState)

ZEBTQState::ZEBTQState() = default;
// Nothing of the source reaches the copy: the attribute's copy constructor ignores it.
ZEBTQState::ZEBTQState(const ZEBTQState& other, QELDynamicObject::CopyMode mode)
    : ZEBTQAttribute(other, mode) {}
ZEBTQState::~ZEBTQState() = default;

HRESULT ZEBTQState::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQState::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQState)
