#include "ZEBTQEntities/ZEBTQGeometry2D.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody2D.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"
#include "ZEBTQEntities/ZEBTQSketch.h"

ZEBTQ_DEFINE_CLASS(ZEBTQGeometry2D, ZEBTQGeometry, "6022510F-CB60-4C97-AF2B-7B467469472E", ZEBTQ_ORPHAN_LINKS)

// The planar part, after the geometry part: "Constraints" from the planar list, "Body2D" and
// "Sketch". The planar body and the constraints are two-sided; orphaning asks the planar body, then
// (going on from its answer) each constraint. The sketch is never told and orphaning keeps it.
//
// The geometry part reads "Constraints" through the virtual LinkToConstraint, which fills the planar
// list, and the inherited list that it writes from stays empty; so the planar list is written here,
// just after the geometry part, and not read a second time.
template <> struct ZEBTQKind<ZEBTQGeometry2D> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQElementForm;
    using G = ZEBTQGeometry2D;

    static constexpr auto body2D =
        ZEBTQSingleRole(&G::m_body2D, {"body2D", "geometries2D", nullptr, u"Body2D"},
                        static_cast<HRESULT (G::*)(const QELSharedHandle<ZEBTQBody2D>&)>(&G::SetBody),
                        &ZEBTQBody2D::RemoveGeometry, ZEBTQUnlink::Ask);
    static constexpr auto constraints2D = ZEBTQListRole(
        &G::m_constraints2D, {"constraints2D", "geometries", u"Constraints", u"Constraint"},
        &G::LinkToConstraint, &ZEBTQConstraint::RemoveGeometry, ZEBTQUnlink::AskOnward, ZEBTQHold::Holds);
    static constexpr auto sketch = ZEBTQSingleRole(&G::m_sketch, {"sketch", nullptr, nullptr, u"Sketch"},
                                                   &G::SetSketch, nullptr, ZEBTQUnlink::No);

    static constexpr auto writtenConstraints = ZEBTQHookRow(
        u"Constraints",
        [](const G& g, ZEBTQSerializer* element) {
            ZEBTQWriteWalk walk;
            return constraints2D.Write<Form>(g, element, walk);
        },
        [](G&, const ZEBTQDeserializer*, const ZEBTQIdentifierMap&) { return ZEBTQStep::Done; }, ZEBTQQuiet);
    static constexpr auto rows = std::tuple{writtenConstraints, body2D, sketch};
    // Asked in this order: the planar body first, then the constraints.
    static constexpr auto roles = std::tuple{body2D, constraints2D, sketch};
};
ZEBTQ_REGISTER_ROLES(ZEBTQGeometry2D)

namespace {
using Geometry2DKind = ZEBTQKind<ZEBTQGeometry2D>;
}

ZEBTQGeometry2D::ZEBTQGeometry2D() = default;
ZEBTQGeometry2D::ZEBTQGeometry2D(const ZEBTQGeometry2D&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQGeometry2D::~ZEBTQGeometry2D() = default;

HRESULT ZEBTQGeometry2D::GetLoader(ZEBITQGeometry2DLoader*& loader) const {
    return ZEBTQGetTypedLoader(*this, loader);
}

HRESULT ZEBTQGeometry2D::SetBody(const QELSharedHandle<ZEBTQBody2D>& body) {
    return ZEBTQSetLink(m_body2D, body);
}

HRESULT ZEBTQGeometry2D::GetBody(QELSharedHandle<ZEBTQBody2D>& body) const {
    return ZEBTQReadLink(m_body2D, body);
}

HRESULT ZEBTQGeometry2D::RemoveBody(const QELSharedHandle<ZEBTQBody2D>& body) {
    return ZEBTQDropLink(m_body2D, body);
}

HRESULT ZEBTQGeometry2D::SetSketch(const QELSharedHandle<ZEBTQSketch>& sketch) {
    return ZEBTQSetLink(m_sketch, sketch);
}

HRESULT ZEBTQGeometry2D::GetSketch(QELSharedHandle<ZEBTQSketch>& sketch) const {
    return ZEBTQReadLink(m_sketch, sketch);
}

HRESULT ZEBTQGeometry2D::LinkToConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return Geometry2DKind::constraints2D.Add(*this, constraint);
}

HRESULT ZEBTQGeometry2D::GetLinkedConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const {
    return Geometry2DKind::constraints2D.Get(*this, index, constraint);
}

int ZEBTQGeometry2D::GetLinkedConstraintCount() const {
    return Geometry2DKind::constraints2D.Count(*this);
}

HRESULT ZEBTQGeometry2D::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return Geometry2DKind::constraints2D.Remove(*this, constraint);
}

HRESULT ZEBTQGeometry2D::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, Geometry2DKind::roles);
}

void ZEBTQGeometry2D::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, Geometry2DKind::roles);
}

HRESULT ZEBTQGeometry2D::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQGeometry2D::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQGeometry2D)
