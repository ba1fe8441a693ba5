/*
 * Gives a planar shape its own list of planar bodies, separate from the body list it inherits. The
 * link methods, the serialization and the unlinking all go through the role `bodies2D`, so none of
 * them touches the inherited list directly.
 */
#include "ZEBTQEntities/ZEBTQShape2D.h"

#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody2D.h"

ZEBTQ_DEFINE_CLASS(ZEBTQShape2D, ZEBTQShape, "4F69F836-7402-47C0-B4F8-27FF45E4039F", ZEBTQ_ORPHAN_LINKS)

// The planar shape part: the entity part (not the shape part: the inherited list of a planar shape is
// not written), then "Bodies" with one "Body2D" per planar body. The link is two-sided.
template <> struct ZEBTQKind<ZEBTQShape2D> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    using S = ZEBTQShape2D;
    // The container is called "Bodies" just as in ZEBTQShape; because `Base` skips the shape part,
    // the two lists do not compete for that name. The cast selects the overload that takes a
    // planar body, since the bare member name is ambiguous when several overloads are visible.
    static constexpr auto bodies2D =
        ZEBTQListRole(&S::m_bodies2D, {"bodies2D", "shapes2D", u"Bodies", u"Body2D"},
                      static_cast<HRESULT (S::*)(const QELSharedHandle<ZEBTQBody2D>&)>(&S::LinkToBody),
                      &ZEBTQBody2D::RemoveShape, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto rows = std::tuple{bodies2D};
    static constexpr auto roles = std::tuple{bodies2D};
};
ZEBTQ_REGISTER_ROLES(ZEBTQShape2D)

namespace {
using Shape2DKind = ZEBTQKind<ZEBTQShape2D>;
}

ZEBTQShape2D::ZEBTQShape2D() = default;
// Default-constructs the shape part, so neither list is filled from the source here.
ZEBTQShape2D::ZEBTQShape2D(const ZEBTQShape2D&, QELDynamicObject::CopyMode) : ZEBTQShape() {}
ZEBTQShape2D::~ZEBTQShape2D() = default;

HRESULT ZEBTQShape2D::GetLoader(ZEBITQShape2DLoader*& loader) const {
    return ZEBTQGetTypedLoader(*this, loader);
}

HRESULT ZEBTQShape2D::LinkToBody(const QELSharedHandle<ZEBTQBody2D>& body) {
    return Shape2DKind::bodies2D.Add(*this, body);
}

HRESULT ZEBTQShape2D::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody2D>& body) const {
    return Shape2DKind::bodies2D.Get(*this, index, body);
}

// Counts planar bodies only: with two of them linked the answer is 2, whatever the inherited list
// holds.
int ZEBTQShape2D::GetLinkedBodyCount() const {
    return Shape2DKind::bodies2D.Count(*this);
}

HRESULT ZEBTQShape2D::RemoveBody(const QELSharedHandle<ZEBTQBody2D>& body) {
    return Shape2DKind::bodies2D.Remove(*this, body);
}

// The roles passed here hold `bodies2D` alone; the inherited `bodies` role is not among them.
HRESULT ZEBTQShape2D::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, Shape2DKind::roles);
}

void ZEBTQShape2D::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, Shape2DKind::roles);
}

HRESULT ZEBTQShape2D::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQShape2D::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQShape2D)
