#include "ZEBTQEntities/ZEBTQJoint.h"

#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"
#include "ZEBTQEntities/ZEBTQJointFramesServices.h"

ZEBTQ_DEFINE_CLASS(ZEBTQJoint, ZEBTQEntity, "30EACC4A-72AF-49ac-828E-B6822908F37F", ZEBTQ_ORPHAN_LINKS)

namespace {
// The joint's reports name this unit.
struct ZEBTQJointForm {
    static void Report() { ZEBTQ_REPORT(); }
};
} // namespace

// The joint's part of its kind's element: the entity part, then the bodies, each reference with the
// body's orientation from "V3.1" (below it every body reads back as Out), then the constraints. Both
// links are two-sided; orphaning asks the constraints first, then the bodies.
template <> struct ZEBTQKind<ZEBTQJoint> {
    using J = ZEBTQJoint;
    using Base = ZEBTQEntity;
    using Form = ZEBTQJointForm;
    // A failed entity part is reported, and the joint answers S_OK with nothing more done.
    static constexpr HRESULT basePartFailure = S_OK;

    static constexpr auto constraints =
        ZEBTQListRole(&J::m_constraints, {"constraints", "joint", u"Constraints", u"Constraint"},
                      &J::AddConstraint, &ZEBTQConstraint::RemoveJoint, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto bodies =
        ZEBTQListRole(
            &J::m_bodies, {"bodies", "joints", u"Bodies", u"Body"},
            [](J& j, const QELSharedHandle<ZEBTQBody>& body) {
                return j.LinkToBody(body, ZEBTQBodyOrientation::Out);
            },
            &ZEBTQBody::RemoveJoint, ZEBTQUnlink::Ask, ZEBTQHold::Holds)
            .withEntryAttribute(ZEBTQEntryAttributeOf(
                u"bodyOrientation", ZEBTQGate{u"V3.1", nullptr},
                [](const J& j, int index) {
                    return BodyOrientationToString(j.m_orientations[static_cast<std::size_t>(index)]);
                },
                [](J& j, const QELSharedHandle<ZEBTQBody>& body, const std::u16string* orientation) {
                    return j.LinkToBody(body, orientation ? BodyOrientationFromString(*orientation)
                                                          : ZEBTQBodyOrientation::Out);
                }));
    static constexpr auto rows = std::tuple{bodies, constraints};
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

HRESULT ZEBTQJoint::GetFrames(std::vector<ZEBMathAxis>& frames, unsigned char local,
                              unsigned char compute) const {
    if (compute)
        return ZEBTQJointFramesServices::ComputeFrames(this, frames, local);
    ZEBITQJointLoader* loader = nullptr;
    if (FAILED(GetLoader(loader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return loader ? loader->GetFrames(frames) : S_FALSE;
}

int ZEBTQJoint::GetFrameCount() const {
    std::vector<ZEBMathAxis> frames;
    GetFrames(frames, 0, 0);
    return static_cast<int>(frames.size());
}

HRESULT ZEBTQJoint::GetFrame(int index, ZEBMathAxis& frame, unsigned char local) const {
    std::vector<ZEBMathAxis> frames;
    GetFrames(frames, local, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= frames.size())
        return E_FAIL;
    frame = frames[static_cast<std::size_t>(index)];
    return S_OK;
}

HRESULT ZEBTQJoint::GetSolverEquivalentJointType(ZEBTQSolverEquivalentJointType::Enum& type) const {
    ZEBITQJointLoader* loader = nullptr;
    if (FAILED(GetLoader(loader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return loader ? loader->GetSolverEquivalentJointType(type) : S_FALSE;
}

HRESULT ZEBTQJoint::SetSolverEquivalentJointType(ZEBTQSolverEquivalentJointType::Enum& type) {
    m_solverType = type;
    return S_OK;
}

HRESULT ZEBTQJoint::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQJoint::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

HRESULT ZEBTQJoint::AddConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return JointKind::constraints.Add(*this, constraint);
}
HRESULT ZEBTQJoint::InsertConstraint(int index, const QELSharedHandle<ZEBTQConstraint>& constraint) {
    if (!constraint || index < 0 || index > m_constraints.size()) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_constraints.insertAt(index, constraint);
    return S_OK;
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
    const HRESULT status = JointKind::bodies.Add(*this, body);
    if (status == S_OK)
        m_orientations.push_back(orientation);
    return status;
}
HRESULT ZEBTQJoint::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body) const {
    return JointKind::bodies.Get(*this, index, body);
}
HRESULT ZEBTQJoint::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body,
                                  ZEBTQBodyOrientation::Enum& orientation) const {
    const HRESULT status = GetLinkedBody(index, body);
    if (SUCCEEDED(status))
        orientation = m_orientations[static_cast<std::size_t>(index)];
    return status;
}
HRESULT ZEBTQJoint::GetLinkedBodyOrientation(int index, ZEBTQBodyOrientation::Enum& orientation) const {
    if (!m_bodies.inRange(index))
        return E_FAIL;
    orientation = m_orientations[static_cast<std::size_t>(index)];
    return S_OK;
}
int ZEBTQJoint::GetLinkedBodyCount() const {
    return JointKind::bodies.Count(*this);
}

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

HRESULT ZEBTQJoint::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, JointKind::roles);
}

void ZEBTQJoint::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, JointKind::roles);
    // The orientations go with the bodies they belong to.
    m_orientations.clear();
}

ZEBTQ_DEFINE_COPY(ZEBTQJoint)
