/*
 * Keeps a joint's links to its constraints and bodies, with an orientation for each body. The link
 * methods pass through the two roles in ZEBTQKind<ZEBTQJoint>. Orientations sit in m_orientations
 * at the index of their body, so whatever adds to or removes from m_bodies must do the same there.
 */
#include "ZEBTQEntities/ZEBTQJoint.h"

#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"

ZEBTQ_DEFINE_CLASS(ZEBTQJoint, ZEBTQEntity, "30EACC4A-72AF-49ac-828E-B6822908F37F", ZEBTQ_ORPHAN_LINKS)

// The joint's links (the joint slice writes no element of its own). Both are two-sided; each body
// also has an orientation, kept in a list beside the bodies.
template <> struct ZEBTQKind<ZEBTQJoint> {
    using J = ZEBTQJoint;
    static constexpr auto constraints =
        ZEBTQListRole(&J::m_constraints, {"constraints", "joint", nullptr, nullptr}, &J::AddConstraint,
                      &ZEBTQConstraint::RemoveJoint, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    // A link made through the role names only a body, so it gets the orientation Out. Going
    // through LinkToBody keeps both lists the same length.
    static constexpr auto bodies = ZEBTQListRole(
        &J::m_bodies, {"bodies", "joints", nullptr, nullptr},
        [](J& j, const QELSharedHandle<ZEBTQBody>& body) {
            return j.LinkToBody(body, ZEBTQBodyOrientation::Out);
        },
        &ZEBTQBody::RemoveJoint, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto roles = std::tuple{constraints, bodies};
};
ZEBTQ_REGISTER_ROLES(ZEBTQJoint)

namespace {
using JointKind = ZEBTQKind<ZEBTQJoint>;
}

ZEBTQJoint::ZEBTQJoint() = default;
ZEBTQJoint::ZEBTQJoint(const ZEBTQJoint&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQJoint::~ZEBTQJoint() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQJoint, ZEBITQJointLoader)

HRESULT ZEBTQJoint::AddConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return JointKind::constraints.Add(*this, constraint);
}
HRESULT ZEBTQJoint::GetConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const {
    return JointKind::constraints.Get(*this, index, constraint);
}
int ZEBTQJoint::GetConstraintCount() const {
    return JointKind::constraints.Count(*this);
}
HRESULT ZEBTQJoint::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return JointKind::constraints.Remove(*this, constraint);
}

HRESULT ZEBTQJoint::LinkToBody(const QELSharedHandle<ZEBTQBody>& body,
                               ZEBTQBodyOrientation::Enum orientation) {
    // Only S_OK adds an orientation. Any other status, S_FALSE included, must not, or later
    // orientations would slip to the wrong body.
    const HRESULT status = JointKind::bodies.Add(*this, body);
    if (status == S_OK)
        m_orientations.push_back(orientation);
    return status;
}
HRESULT ZEBTQJoint::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body) const {
    return JointKind::bodies.Get(*this, index, body);
}
HRESULT ZEBTQJoint::GetLinkedBodyOrientation(int index, ZEBTQBodyOrientation::Enum& orientation) const {
    // The check on m_bodies also guards m_orientations, since both have the same length. On
    // failure the output is left untouched.
    if (!m_bodies.inRange(index))
        return E_FAIL;
    orientation = m_orientations[static_cast<std::size_t>(index)];
    return S_OK;
}
int ZEBTQJoint::GetLinkedBodyCount() const {
    return JointKind::bodies.Count(*this);
}

// Searches by hand because the index is needed for both lists: with bodies A, B, C and
// orientations x, y, z, removing B at index 1 leaves A, C and x, z. A body that is not linked
// gives S_FALSE, and null is reported and gives E_FAIL.
HRESULT ZEBTQJoint::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    if (!body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    for (int i = 0; i < m_bodies.size(); ++i) {
        if (m_bodies[i] == body) {
            m_bodies.eraseAt(i);
            m_orientations.erase(m_orientations.begin() + i);
            return S_OK;
        }
    }
    return S_FALSE;
}

// The order of the roles applies: constraints first, then bodies.
HRESULT ZEBTQJoint::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, JointKind::roles);
}

void ZEBTQJoint::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, JointKind::roles);
    // The orientations go with the bodies they belong to.
    m_orientations.clear();
}

ZEBTQ_DEFINE_COPY(ZEBTQJoint)
