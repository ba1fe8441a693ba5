/*
 * Keeps the planar bodies of a joint and one orientation for each, in two lists that run in step:
 * entry i of one belongs to entry i of the other. Linking, counting and lookup by index go through
 * the list role in the kind description, while removal and clearing also touch the orientations
 * directly. Code that changes one list must change the other in the same place, or later lookups
 * pair a body with the wrong orientation.
 */
#include "ZEBTQEntities/ZEBTQJoint2D.h"

#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody2D.h"

ZEBTQ_DEFINE_CLASS(ZEBTQJoint2D, ZEBTQJoint, "6B6E2CD1-F7E2-401C-89D6-8E633D75DDF1", ZEBTQ_ORPHAN_LINKS)

// The planar joint's own links (the slice writes no element of its own): its planar bodies, two-sided,
// each with an orientation kept in a list beside the bodies.
template <> struct ZEBTQKind<ZEBTQJoint2D> {
    using J = ZEBTQJoint2D;
    static constexpr auto bodies2D = ZEBTQListRole(
        &J::m_bodies2D, {"bodies2D", "joints2D", nullptr, nullptr},
        [](J& j, const QELSharedHandle<ZEBTQBody2D>& body) {
            // A body linked through the role arrives without an orientation, so it gets Out.
            return j.LinkToBody(body, ZEBTQBodyOrientation::Out);
        },
        &ZEBTQBody2D::RemoveJoint, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto roles = std::tuple{bodies2D};
};
ZEBTQ_REGISTER_ROLES(ZEBTQJoint2D)

namespace {
using Joint2DKind = ZEBTQKind<ZEBTQJoint2D>;
}

ZEBTQJoint2D::ZEBTQJoint2D() = default;
// The base is default-constructed and the source ignored, so a copy starts with no planar bodies
// and no orientations.
ZEBTQJoint2D::ZEBTQJoint2D(const ZEBTQJoint2D&, QELDynamicObject::CopyMode) : ZEBTQJoint() {}
ZEBTQJoint2D::~ZEBTQJoint2D() = default;

HRESULT ZEBTQJoint2D::GetLoader(ZEBITQJoint2DLoader*& loader) const {
    return ZEBTQGetTypedLoader(*this, loader);
}

HRESULT ZEBTQJoint2D::LinkToBody(const QELSharedHandle<ZEBTQBody2D>& body,
                                 ZEBTQBodyOrientation::Enum orientation) {
    const HRESULT status = Joint2DKind::bodies2D.Add(*this, body);
    // Only S_OK adds an orientation; on another status the list stays as it was.
    if (status == S_OK)
        m_orientations2D.push_back(orientation);
    return status;
}

HRESULT ZEBTQJoint2D::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody2D>& body) const {
    return Joint2DKind::bodies2D.Get(*this, index, body);
}

HRESULT ZEBTQJoint2D::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody2D>& body,
                                    ZEBTQBodyOrientation::Enum& orientation) const {
    const HRESULT status = GetLinkedBody(index, body);
    // On failure the caller's orientation is left untouched.
    if (SUCCEEDED(status))
        orientation = m_orientations2D[static_cast<std::size_t>(index)];
    return status;
}

HRESULT ZEBTQJoint2D::GetLinkedBodyOrientation(int index, ZEBTQBodyOrientation::Enum& orientation) const {
    // Checked against the bodies, which is enough because both lists have the same length.
    if (!m_bodies2D.inRange(index))
        return E_FAIL;
    orientation = m_orientations2D[static_cast<std::size_t>(index)];
    return S_OK;
}

int ZEBTQJoint2D::GetLinkedBodyCount() const {
    return Joint2DKind::bodies2D.Count(*this);
}

HRESULT ZEBTQJoint2D::RemoveBody(const QELSharedHandle<ZEBTQBody2D>& body) {
    if (!body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // Erasing at the same position keeps the pairs: with bodies A, B, C, removing B at 1 leaves C
    // at 1 with its own orientation. The body is not told here, and one that is not listed gives
    // S_FALSE.
    for (int i = 0; i < m_bodies2D.size(); ++i) {
        if (m_bodies2D[i] == body) {
            m_bodies2D.eraseAt(i);
            m_orientations2D.erase(m_orientations2D.begin() + i);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT ZEBTQJoint2D::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, Joint2DKind::roles);
}

void ZEBTQJoint2D::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, Joint2DKind::roles);
    // The orientations go with the bodies they belong to.
    m_orientations2D.clear();
}

ZEBTQ_DEFINE_COPY(ZEBTQJoint2D)
