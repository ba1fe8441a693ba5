#include "ZEBTQEntities/ZEBTQSupport.h"

#include "Common/ZEBTQLinkRoles.h"

ZEBTQ_DEFINE_CLASS(ZEBTQSupport, ZEBTQEntity, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F604", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQSupport)

// "Support": the entity part and, when a target is set, "Target". The target is never told and
// nothing undoes the link, so the support only points at it.
template <> struct ZEBTQKind<ZEBTQSupport> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Support";

    static constexpr auto target = ZEBTQPointerRole(
        &ZEBTQSupport::m_target, {"target", nullptr, nullptr, u"Target"}, &ZEBTQSupport::SetTarget);
    static constexpr auto rows = std::tuple{target};
    static constexpr auto roles = std::tuple{target};
};
ZEBTQ_REGISTER_ROLES(ZEBTQSupport)

ZEBTQSupport::ZEBTQSupport() = default;
ZEBTQSupport::ZEBTQSupport(const ZEBTQSupport&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQSupport::~ZEBTQSupport() = default;

HRESULT ZEBTQSupport::SetTarget(const QELSharedHandle<ZEBTQEntity>& target) {
    m_target.set(target);
    return S_OK;
}

HRESULT ZEBTQSupport::GetTarget(QELSharedHandle<ZEBTQEntity>& target) const {
    target = m_target.get();
    return target ? S_OK : E_FAIL;
}

HRESULT ZEBTQSupport::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

// A target missing from the map leaves the support as it was.
HRESULT ZEBTQSupport::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQSupport)
