/*
 * Forms the common base of the geometry kinds: it links a geometry to one body and to a list of
 * constraints. Two role descriptors in the ZEBTQKind table say how each link is stored, named,
 * made and undone. The constraint methods work through their role, while the body methods use
 * helpers on m_body directly. RemoveParent and ClearContainers run over both roles.
 */
#include "ZEBTQEntities/ZEBTQGeometry.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"
#include "ZEBTQEntities/ZEBTQGeometry2D.h"

ZEBTQ_DEFINE_CLASS(ZEBTQGeometry, ZEBTQEntity, "75F51E72-CC9C-44c3-AE3B-5F1AF2E51326", ZEBTQ_ORPHAN_LINKS)

// The geometry part: the entity part, "Body" and "Constraints". Both links are two-sided; orphaning
// asks the body, then (going on from the body's answer) each constraint.
template <> struct ZEBTQKind<ZEBTQGeometry> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    using G = ZEBTQGeometry;

    static constexpr auto body = ZEBTQSingleRole(&G::m_body, {"body", "geometries", nullptr, u"Body"},
                                                 &G::SetBody, &ZEBTQBody::RemoveGeometry, ZEBTQUnlink::Ask);
    static constexpr auto constraints = ZEBTQListRole(
        &G::m_constraints, {"constraints", "geometries", u"Constraints", u"Constraint"}, &G::LinkToConstraint,
        &ZEBTQConstraint::RemoveGeometry, ZEBTQUnlink::AskOnward, ZEBTQHold::Holds);
    // The same descriptors serve twice: rows drives writing and reading, roles drives orphaning
    // and clearing. A new link needs an entry in both.
    static constexpr auto rows = std::tuple{body, constraints};
    static constexpr auto roles = std::tuple{body, constraints};
};
ZEBTQ_REGISTER_ROLES(ZEBTQGeometry)

namespace {
using GeometryKind = ZEBTQKind<ZEBTQGeometry>;
}

ZEBTQGeometry::ZEBTQGeometry() = default;
ZEBTQGeometry::ZEBTQGeometry(const ZEBTQGeometry&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQGeometry::~ZEBTQGeometry() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQGeometry, ZEBITQGeometryLoader)

HRESULT ZEBTQGeometry::SetBody(const QELSharedHandle<ZEBTQBody>& body) {
    // The helper gets the field and the new handle but not this geometry, so the body's own entry
    // for it is not made here.
    return ZEBTQSetLink(m_body, body);
}

HRESULT ZEBTQGeometry::GetBody(QELSharedHandle<ZEBTQBody>& body) const {
    return ZEBTQReadLink(m_body, body);
}

HRESULT ZEBTQGeometry::LinkToConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return GeometryKind::constraints.Add(*this, constraint);
}

HRESULT ZEBTQGeometry::GetLinkedConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const {
    return GeometryKind::constraints.Get(*this, index, constraint);
}

int ZEBTQGeometry::GetLinkedConstraintCount() const {
    return GeometryKind::constraints.Count(*this);
}

HRESULT ZEBTQGeometry::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ZEBTQDropLink(m_body, body);
}

// A constraint that goes calls this through a geometry handle: a planar geometry keeps its
// constraints in its own list, so the call goes on there (without a virtual slot of its own).
HRESULT ZEBTQGeometry::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    // The class test must come before the cast, which is valid only for a planar geometry. The
    // planar method must not call this one for the same object, since the test would send the call
    // straight back to it.
    if (isDerivedFrom(ZEBTQGeometry2D::ClassInfo_))
        return static_cast<ZEBTQGeometry2D*>(this)->RemoveConstraint(constraint);
    return GeometryKind::constraints.Remove(*this, constraint);
}

HRESULT ZEBTQGeometry::RemoveParent() {
    // The order inside roles matters here: the body is asked before the constraints.
    return ZEBTQAskPartnersToDrop(*this, GeometryKind::roles);
}

void ZEBTQGeometry::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, GeometryKind::roles);
}

HRESULT ZEBTQGeometry::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQGeometry::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQGeometry)
