/*
 * Adds a list of supports to the attribute part and describes how a parameter's links are stored
 * and written. One description serves both uses: its roles carry the support calls, and Serialize
 * and Deserialize hand the object to the shared kind functions. A new link list therefore needs an
 * entry in the description, not code in those two methods.
 */
#include "ZEBTQEntities/ZEBTQParameter.h"

#include "Parameter/ZEBTQAttributeKind.h"
#include "ZEBTQEntities/ZEBTQSupport.h"

ZEBTQ_DEFINE_CLASS(ZEBTQParameter, ZEBTQAttribute, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F602",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQParameter)

// "Parameter": the attribute part, "ChildrenParameters", "Supports". Supports are not told.
template <> struct ZEBTQKind<ZEBTQParameter> {
    using Base = ZEBTQAttribute;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Parameter";

    // The list itself lives in the attribute base. Adding goes through AddChild, which for a
    // parameter refuses a state or a child that would close a cycle with E_FAIL, and answers
    // S_FALSE for one already listed.
    static constexpr auto children =
        ZEBTQListRole(ZEBTQKind<ZEBTQAttribute>::childParameters,
                      {"children", nullptr, u"ChildrenParameters", u"Parameter"}, &ZEBTQAttribute::AddChild,
                      nullptr, ZEBTQUnlink::No, ZEBTQHold::Holds);
    static constexpr auto supports =
        ZEBTQListRole(&ZEBTQParameter::m_supports, {"supports", nullptr, u"Supports", u"Support"},
                      &ZEBTQParameter::AddSupport, nullptr, ZEBTQUnlink::No, ZEBTQHold::Holds);
    static constexpr auto rows = std::tuple{children, supports};
    static constexpr auto roles = std::tuple{children, supports};
};
ZEBTQ_REGISTER_ROLES(ZEBTQParameter)

namespace {
using ParameterKind = ZEBTQKind<ZEBTQParameter>;
}

ZEBTQParameter::ZEBTQParameter() = default;
// The attribute's copy constructor takes nothing over and the supports are not copied here, so the
// copy starts empty.
ZEBTQParameter::ZEBTQParameter(const ZEBTQParameter& other, QELDynamicObject::CopyMode mode)
    : ZEBTQAttribute(other, mode) {}
ZEBTQParameter::~ZEBTQParameter() = default;

HRESULT ZEBTQParameter::AddSupport(const QELSharedHandle<ZEBTQSupport>& support) {
    return ParameterKind::supports.Add(*this, support);
}
int ZEBTQParameter::GetSupportsCount() const {
    return ParameterKind::supports.Count(*this);
}
HRESULT ZEBTQParameter::GetSupport(int index, QELSharedHandle<ZEBTQSupport>& support) const {
    return ParameterKind::supports.Get(*this, index, support);
}

HRESULT ZEBTQParameter::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQParameter::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQParameter)
