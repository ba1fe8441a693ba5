/*
 * Manages the links between a shape and its bodies and carries them through serialization. One
 * role description, `bodies`, does the work: the link methods hand their arguments straight to it,
 * and the same constant stands in `rows` for writing and reading and in `roles` for unlinking.
 */
#include "ZEBTQEntities/ZEBTQShape.h"

#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody.h"

ZEBTQ_DEFINE_CLASS(ZEBTQShape, ZEBTQEntity, "22BF6BE3-9C8A-4FE2-B8D0-F2F0209BAA3E", ZEBTQ_ORPHAN_LINKS)

// The shape part: the entity part, then "Bodies". The link is two-sided.
template <> struct ZEBTQKind<ZEBTQShape> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    // Pairs the member list with LinkToBody on this side and RemoveShape on the body's side, so
    // both ends of a link are reachable from this one description.
    static constexpr auto bodies =
        ZEBTQListRole(&ZEBTQShape::m_bodies, {"bodies", "shapes", u"Bodies", u"Body"},
                      &ZEBTQShape::LinkToBody, &ZEBTQBody::RemoveShape, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto rows = std::tuple{bodies};
    static constexpr auto roles = std::tuple{bodies};
};
ZEBTQ_REGISTER_ROLES(ZEBTQShape)

namespace {
using ShapeKind = ZEBTQKind<ZEBTQShape>;
}

ZEBTQShape::ZEBTQShape() = default;
// The source is unnamed and the entity part is default-constructed, so no body link is taken over
// here.
ZEBTQShape::ZEBTQShape(const ZEBTQShape&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQShape::~ZEBTQShape() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQShape, ZEBITQShapeLoader)

HRESULT ZEBTQShape::LinkToBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ShapeKind::bodies.Add(*this, body);
}

HRESULT ZEBTQShape::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body) const {
    return ShapeKind::bodies.Get(*this, index, body);
}

int ZEBTQShape::GetLinkedBodyCount() const {
    return ShapeKind::bodies.Count(*this);
}

HRESULT ZEBTQShape::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ShapeKind::bodies.Remove(*this, body);
}

// Works from `roles`, as ClearContainers does: a list added to `rows` alone would be serialized
// but not unlinked.
HRESULT ZEBTQShape::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, ShapeKind::roles);
}

void ZEBTQShape::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, ShapeKind::roles);
}

HRESULT ZEBTQShape::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQShape::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQShape)
