/*
 * Gives a body its placement, motion values, mass values, links and file form. The placement is
 * held here and, once SetWDMBody has bound a world-model body, there too: reads then go to the
 * world model, while motions are computed from the member. SetPosition passes the relative motion
 * to the loader; UpdatePosition makes no loader call of its own but goes on through the impacted
 * children. The link lists are reached through the roles declared in ZEBTQKind<ZEBTQBody>, which
 * orphaning uses as well.
 */
#include "ZEBTQEntities/ZEBTQBody.h"

#include "Body/ZEBTQBodyKinematics.h"
#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQConnector.h"
#include "ZEBTQEntities/ZEBTQDisplacementSensor.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQShape.h"

#include <unordered_set>
#include <vector>

ZEBTQ_DEFINE_CLASS(ZEBTQBody, ZEBTQEntity, "DC8D8FB9-6ECD-4707-93D5-A11AF41E855B", ZEBTQ_ORPHAN_LINKS)
ZEBTQ_DEFINE_CREATABLE(ZEBTQBody)

// "Body": the entity part, the placement ("Position", read back through SetPosition, which tells
// the loader), "Velocity" and "Acceleration" (two vectors each; any non-zero velocity component read
// marks a set velocity), "Weight" (mass, centre of gravity, inertia matrix by columns), "is_fixed"
// (read back through SetFix), from "V2.1" "OutOfWorld", then the partners. Every link is two-sided
// and undone when the body is orphaned, which first asks the displacement sensor, then each list.
template <> struct ZEBTQKind<ZEBTQBody> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    using B = ZEBTQBody;
    static constexpr const char16_t* element = u"Body";

    static constexpr auto displacementSensor = ZEBTQSingleRole(
        &B::m_displacementSensor, {"displacementSensor", "body", nullptr, u"DisplacementSensor"},
        &B::SetDisplacementSensor, &ZEBTQDisplacementSensor::RemoveBody, ZEBTQUnlink::Ask);
    static constexpr auto geometries =
        ZEBTQListRole(&B::m_geometries, {"geometries", "body", u"Geometries", u"Geometry"}, &B::AddGeometry,
                      &ZEBTQGeometry::RemoveBody, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto joints =
        ZEBTQListRole(&B::m_joints, {"joints", "bodies", u"Joints", u"Joint"}, &B::LinkToJoint,
                      &ZEBTQJoint::RemoveBody, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto shapes =
        ZEBTQListRole(&B::m_shapes, {"shapes", "bodies", u"Shapes", u"Shape"}, &B::LinkToShape,
                      &ZEBTQShape::RemoveBody, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto connectors =
        ZEBTQListRole(&B::m_connectors, {"connectors", "firstBody", u"Connectors", u"Connector"},
                      &B::LinkToConnector, &ZEBTQConnector::RemoveBody, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    // The children do not point back: orphaning asks each to drop the body from its own children.
    static constexpr auto impactedChildren =
        ZEBTQListRole(&B::m_impactedChildren,
                      {"impactedChildren", nullptr, u"ImpactedChildrenBodies", u"ImpactedChildBody"},
                      &B::AddImpactedChildBody, &B::RemoveBody, ZEBTQUnlink::Ask, ZEBTQHold::Holds);

    // Exact comparison, without tolerance: -0.0 counts as zero, and a NaN component counts as
    // non-zero.
    static bool anyNonZero(const ZEBMathVector& v) {
        return v.GetX() != 0.0 || v.GetY() != 0.0 || v.GetZ() != 0.0;
    }

    static constexpr auto rows = std::tuple{
        ZEBTQTransformationRow(u"Position",
                               ZEBTQAccess(&B::GetPosition,
                                           [](B& b, const ZEBMathTransformation& placement) {
                                               // Passing 1 also moves a bound world-model body, and
                                               // makes the answer S_OK whatever the loader
                                               // returned.
                                               return b.SetPosition(placement, 1);
                                           }),
                               ZEBTQReport),
        ZEBTQGroupRow(
            u"Velocity", ZEBTQReport,
            ZEBTQCoordinatesRow<ZEBMathVector>(u"LinearVelocity",
                                               ZEBTQAccess([](const B& b) { return b.m_linearVelocity; },
                                                           [](B& b, const ZEBMathVector& v) {
                                                               b.m_linearVelocity = v;
                                                               // Or-ing can only raise the mark, so a zero angular
                                                               // velocity read after a non-zero linear one does not
                                                               // clear it.
                                                               b.m_velocitySet |= anyNonZero(v);
                                                           }),
                                               ZEBTQQuiet),
            ZEBTQCoordinatesRow<ZEBMathVector>(u"AngularVelocity",
                                               ZEBTQAccess([](const B& b) { return b.m_angularVelocity; },
                                                           [](B& b, const ZEBMathVector& v) {
                                                               b.m_angularVelocity = v;
                                                               b.m_velocitySet |= anyNonZero(v);
                                                           }),
                                               ZEBTQQuiet)),
        ZEBTQGroupRow(u"Acceleration", ZEBTQReport,
                      ZEBTQCoordinatesRow<ZEBMathVector>(u"LinearAcceleration",
                                                         ZEBTQMember(&B::m_linearAcceleration), ZEBTQQuiet),
                      ZEBTQCoordinatesRow<ZEBMathVector>(u"AngularAcceleration",
                                                         ZEBTQMember(&B::m_angularAcceleration), ZEBTQQuiet)),
        ZEBTQGroupRow(
            u"Weight", ZEBTQReport, ZEBTQValueRow<double>(u"Mass", ZEBTQMember(&B::m_mass), ZEBTQReport),
            ZEBTQCoordinatesRow<ZEBMathPoint>(u"COG", ZEBTQMember(&B::m_centerOfGravity), ZEBTQQuiet),
            ZEBTQMatrixRow(u"InertiaMatrix", ZEBTQMember(&B::m_inertia), ZEBTQReport)),
        // Fixed only for exactly "yes".
        ZEBTQAttributeRow<std::u16string>(
            u"is_fixed",
            ZEBTQAccess([](const B& b) { return b.m_fixed ? u"yes" : u"no"; },
                        [](B& b, const std::u16string& text) { b.SetFix(text == u"yes"); }),
            ZEBTQReport),
        ZEBTQValueRow<bool>(u"OutOfWorld", ZEBTQMember(&B::m_outOfWorld), ZEBTQReport).from(u"V2.1"),
        geometries, joints, shapes, connectors, displacementSensor, impactedChildren};
    // The order differs from that of the rows: here the sensor comes first, there it follows the
    // connectors.
    static constexpr auto roles =
        std::tuple{displacementSensor, geometries, joints, shapes, connectors, impactedChildren};
};
ZEBTQ_REGISTER_ROLES(ZEBTQBody)

namespace {
using BodyKind = ZEBTQKind<ZEBTQBody>;
}

ZEBTQBody::ZEBTQBody() = default;

// Takes over values only. The entity part starts afresh, and the links, the world-model body, the
// velocity mark and the out-of-world flag are left to their defaults. The placement is the one
// held in the source's member, not the one its world-model body would answer.
ZEBTQBody::ZEBTQBody(const ZEBTQBody& other, QELDynamicObject::CopyMode)
    : ZEBTQEntity(), m_fixed(other.m_fixed), m_placement(other.m_placement),
      m_linearVelocity(other.m_linearVelocity), m_angularVelocity(other.m_angularVelocity),
      m_linearAcceleration(other.m_linearAcceleration), m_angularAcceleration(other.m_angularAcceleration),
      m_mass(other.m_mass), m_centerOfGravity(other.m_centerOfGravity), m_inertia(other.m_inertia) {}

ZEBTQBody::~ZEBTQBody() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQBody, ZEBITQBodyLoader)

// Placement -------------------------------------------------------------------------------------

HRESULT ZEBTQBody::GetPosition(ZEBMathTransformation& placement) const {
    // With a world-model body bound, a move made directly on that body shows here although
    // m_placement does not follow it.
    if (m_worldModelBody)
        m_worldModelBody->GetPosition(placement);
    else
        placement = m_placement;
    return S_OK;
}

// Stores an absolute placement and derives from it the motion that the loader needs. With
// updateWorldModel zero the caller gets the loader's result; otherwise the world-model body is set
// too and the answer is S_OK, with failures of ApplyTransfo and of the world model only reported.
HRESULT ZEBTQBody::SetPosition(const ZEBMathTransformation& placement, unsigned char updateWorldModel) {
    ZEBMathTransformation delta;
    ZEBMathTransformation inverse;
    // Without an inverse no motion can be derived: delta keeps its initial value, the early return
    // is passed over and the new placement is stored all the same.
    if (m_placement.Inverse(inverse)) {
        // Solves delta * old = new. From a translation by (1, 0, 0) to one by (3, 0, 0), delta is
        // the translation by (2, 0, 0). An identity delta means the placement held here is already
        // the wanted one, and neither the loader nor the world model is called.
        delta = placement * inverse;
        if (delta.IsIdentity())
            return S_OK;
    }
    // Must come after delta, which needs the old value. It is not rolled back when the loader or
    // the world model fails later.
    m_placement = placement;
    ZEBITQBodyLoader* loader = nullptr;
    HRESULT result = GetLoader(loader);
    if (loader) {
        if (FAILED(loader->ApplyTransfo(delta)))
            ZEBTQ_REPORT();
        // Runs even after a failed ApplyTransfo, and its result replaces that of GetLoader. The
        // flag m_fixed is not touched, so IsFixed answers as before. Without a loader, result
        // stays what GetLoader gave.
        result = loader->Unfix();
    }
    if (!updateWorldModel)
        return result;
    // The world model takes the whole placement, not delta as the loader does.
    if (m_worldModelBody && FAILED(m_worldModelBody->SetPosition(placement)))
        ZEBTQ_REPORT();
    return S_OK;
}

// Applies the motion to this body alone. The impacted children are visited with an identity
// motion: their placement stays, but their world-model body is set again and their update event is
// sent. If A impacts B and C, and B impacts D, the order is A, B, D, C.
HRESULT ZEBTQBody::UpdatePosition(const ZEBMathTransformation& motion, bool skipIfIdentity) {
    if (skipIfIdentity && motion.IsIdentity())
        return S_OK;
    // Depth first, each body's impacted children in link order as they stand once the body has
    // moved, and each body once however the links are drawn. The bodies still to move wait on a
    // stack of their own (the next one on top), so a chain as long as a file makes it takes no call
    // level per body.
    std::unordered_set<const ZEBTQBody*> visited{this};
    // Owning handles keep a waiting body alive even if a notification on the way unlinks it from
    // its parent.
    std::vector<QELSharedHandle<ZEBTQBody>> pending;
    const auto moveAndQueueChildren = [&pending](ZEBTQBody& body, const ZEBMathTransformation& by) {
        body.MoveBy(by);
        const std::vector<QELSharedHandle<ZEBTQBody>>& children = body.m_impactedChildren.items();
        // Pushed in reverse so that the first child ends on top: children B and C lie as C, B, and
        // B is popped next.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    };
    moveAndQueueChildren(*this, motion);
    const ZEBMathTransformation identity;
    while (!pending.empty()) {
        // Taken off the stack before its own children are pushed, and held here so that the body
        // outlasts its move and its event.
        const QELSharedHandle<ZEBTQBody> body = std::move(pending.back());
        pending.pop_back();
        // Tested on popping rather than on pushing, which keeps the depth-first order. If A
        // impacts B and C, and B also impacts C, then C waits twice, moves right after B and is
        // skipped the second time. A loop back to the starting body ends here too, as that body is
        // in the set from the start.
        if (visited.insert(body.get()).second)
            moveAndQueueChildren(*body, identity);
    }
    return S_OK;
}

// One body's own part of a move: its placement, its world-model body, its displacement sensor and
// the event.
void ZEBTQBody::MoveBy(const ZEBMathTransformation& motion) {
    // The motion stands on the left, as delta does in SetPosition, so the same matrix means the
    // same move in both.
    m_placement = motion * m_placement;
    // Also done for an identity motion, which then writes m_placement over whatever placement the
    // world-model body had. A failure is reported and the rest of the move goes on.
    if (m_worldModelBody && FAILED(m_worldModelBody->SetPosition(m_placement)))
        ZEBTQ_REPORT();
    // The sensor adds up motions: its displacement is read, multiplied by this one and written
    // back. An inactive sensor gets nothing from this move.
    if (m_displacementSensor && m_displacementSensor->IsActive()) {
        ZEBMathTransformation displacement;
        m_displacementSensor->GetDisplacement(displacement);
        m_displacementSensor->SetDisplacement(motion * displacement);
    }
    // Comes last, so that whoever reacts to the event finds the new placement and the sensor's new
    // displacement in place.
    NotifyUpdate();
}

// Tells the loader of a motion and changes neither m_placement nor the world-model body. Without a
// loader the answer is that of GetLoader; with one it is that of Unfix, which runs even when
// ApplyTransfo has failed and been reported.
HRESULT ZEBTQBody::ApplyBodyLoaderTransfo(const ZEBMathTransformation& delta) {
    ZEBITQBodyLoader* loader = nullptr;
    const HRESULT request = GetLoader(loader);
    if (!loader)
        return request;
    if (FAILED(loader->ApplyTransfo(delta)))
        ZEBTQ_REPORT();
    return loader->Unfix();
}

// Kinematics ------------------------------------------------------------------------------------

HRESULT ZEBTQBody::SetVelocity(const ZEBMathVector& linear, const ZEBMathVector& angular) {
    return ZEBTQStoreVelocity<ZEBITQBodyLoader>(*this, m_linearVelocity, m_angularVelocity, m_velocitySet,
                                                linear, angular);
}

HRESULT ZEBTQBody::GetVelocity(ZEBMathVector& linear, ZEBMathVector& angular) {
    // Both outputs stay untouched on failure. Reading a file raises the mark only for a non-zero
    // component, so zero velocities in a file do not by themselves make this call succeed.
    if (!m_velocitySet)
        return E_FAIL;
    linear = m_linearVelocity;
    angular = m_angularVelocity;
    return S_OK;
}

HRESULT ZEBTQBody::GetVelocity(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint& point) {
    return ZEBTQReadRefreshed<ZEBITQBodyLoader>(
        *this,
        [&](ZEBITQBodyLoader& loader) {
            // The loader is given the members to fill, so refreshed velocities stay in the body
            // for later calls; only the point goes straight to the caller's variable.
            return loader.GetVelocity(m_linearVelocity, m_angularVelocity, point);
        },
        ZEBTQCopyTo(linear, m_linearVelocity), ZEBTQCopyTo(angular, m_angularVelocity));
}

// Unlike the velocity, the acceleration has no mark that it was set and is not sent to the loader.
// GetAcceleration without a point therefore answers S_OK even before a first call here.
HRESULT ZEBTQBody::SetAcceleration(const ZEBMathVector& linear, const ZEBMathVector& angular) {
    m_linearAcceleration = linear;
    m_angularAcceleration = angular;
    return S_OK;
}

HRESULT ZEBTQBody::GetAcceleration(ZEBMathVector& linear, ZEBMathVector& angular) {
    linear = m_linearAcceleration;
    angular = m_angularAcceleration;
    return S_OK;
}

HRESULT ZEBTQBody::GetAcceleration(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint& point) {
    return ZEBTQReadRefreshed<ZEBITQBodyLoader>(
        *this,
        [&](ZEBITQBodyLoader& loader) {
            // As with the velocity, the members are the loader's targets and keep what it writes.
            return loader.GetAcceleration(m_linearAcceleration, m_angularAcceleration, point);
        },
        ZEBTQCopyTo(linear, m_linearAcceleration), ZEBTQCopyTo(angular, m_angularAcceleration));
}

HRESULT ZEBTQBody::GetVelocityAndAcceleration(ZEBMathVector& linearVelocity, ZEBMathVector& angularVelocity,
                                              ZEBMathVector& linearAcceleration,
                                              ZEBMathVector& angularAcceleration, ZEBMathPoint& point,
                                              unsigned char& flag, ZEBMathLine& line,
                                              PointWhereToComputeVelAndAcc where, const ZEBMathPoint* pointIn,
                                              QELSharedHandle<ZEBTQBody> referenceBody,
                                              const ZEBMathAxis* axis) {
    return ZEBTQReadRefreshed<ZEBITQBodyLoader>(
        *this,
        [&](ZEBITQBodyLoader& loader) {
            // All four vectors go through the members, while point, flag and line are the caller's
            // own variables. The loader gets its own handle to the reference body.
            return loader.GetVelocityAndAcceleration(
                m_linearVelocity, m_angularVelocity, m_linearAcceleration, m_angularAcceleration, point, flag,
                line, where, pointIn, QELSharedHandle<ZEBTQBody>(referenceBody), axis);
        },
        ZEBTQCopyTo(linearVelocity, m_linearVelocity), ZEBTQCopyTo(angularVelocity, m_angularVelocity),
        ZEBTQCopyTo(linearAcceleration, m_linearAcceleration),
        ZEBTQCopyTo(angularAcceleration, m_angularAcceleration));
}

HRESULT ZEBTQBody::GetVelocityAndAcceleration(ZEBMathVector& linearVelocity, ZEBMathVector& angularVelocity,
                                              ZEBMathVector& linearAcceleration,
                                              ZEBMathVector& angularAcceleration, ZEBMathPoint& point,
                                              PointWhereToComputeVelAndAcc where, const ZEBMathPoint* pointIn,
                                              QELSharedHandle<ZEBTQBody> referenceBody,
                                              const ZEBMathAxis* axis) {
    // The full overload needs somewhere to put the flag and the line; callers of this one do not
    // get them.
    unsigned char flag = 0;
    ZEBMathLine line;
    return GetVelocityAndAcceleration(linearVelocity, angularVelocity, linearAcceleration,
                                      angularAcceleration, point, flag, line, where, pointIn,
                                      std::move(referenceBody), axis);
}

// Mass properties and flags -----------------------------------------------------------------------

HRESULT ZEBTQBody::SetMass(double mass) {
    // Stored as given, without a range check and without a call to the loader. The same holds for
    // the centre of gravity and the inertia matrix below.
    m_mass = mass;
    return S_OK;
}
HRESULT ZEBTQBody::GetMass(double& mass) const {
    mass = m_mass;
    return S_OK;
}
HRESULT ZEBTQBody::SetCenterOfGravity(const ZEBMathPoint& centre) {
    m_centerOfGravity = centre;
    return S_OK;
}
HRESULT ZEBTQBody::GetCenterOfGravity(ZEBMathPoint& centre) const {
    centre = m_centerOfGravity;
    return S_OK;
}
HRESULT ZEBTQBody::SetInertiaMatrix(const ZEBMath3x3Matrix& inertia) {
    m_inertia = inertia;
    return S_OK;
}
HRESULT ZEBTQBody::GetInertiaMatrix(ZEBMath3x3Matrix& inertia) const {
    inertia = m_inertia;
    return S_OK;
}
HRESULT ZEBTQBody::SetOutOfWorld(bool outOfWorld) {
    m_outOfWorld = outOfWorld;
    return S_OK;
}
HRESULT ZEBTQBody::IsOutOfWorld(bool& outOfWorld) const {
    outOfWorld = m_outOfWorld;
    return S_OK;
}

void ZEBTQBody::Fix() {
    SetFix(true);
}

void ZEBTQBody::Unfix() {
    SetFix(false);
}

// Changes the flag first, then tells the loader; nothing when the flag is already so.
void ZEBTQBody::SetFix(bool fixed) {
    // Spares the loader a repeated call. The is_fixed attribute comes through here as well, so
    // reading "no" into a body that is not fixed does nothing.
    if (m_fixed == fixed)
        return;
    m_fixed = fixed;
    ZEBITQBodyLoader* loader = nullptr;
    // There is no result to return, so a failure is only reported, and the flag keeps its new
    // value. Success with a null loader is a separate case: the flag changes and nothing is
    // reported.
    if (FAILED(GetLoader(loader))) {
        ZEBTQ_REPORT();
        return;
    }
    if (loader)
        fixed ? loader->Fix() : loader->Unfix();
}

bool ZEBTQBody::IsFixed() const {
    return m_fixed;
}

// World-model binding ----------------------------------------------------------------------------

namespace {
// Removes one occurrence at most; a text without the part stays as it is.
void eraseFirst(std::u16string& text, const std::u16string& part) {
    const std::size_t at = text.find(part);
    if (at != std::u16string::npos)
        text.erase(at, part.size());
}
} // namespace

// Binds this body to a world-model body and takes over its placement, name and floating flag,
// replacing those held here. A null handle returns at once and leaves an earlier binding in place.
void ZEBTQBody::SetWDMBody(QELSharedHandle<QELBasicBody3D>& worldModelBody) {
    if (!worldModelBody)
        return;
    worldModelBody->GetPosition(m_placement);
    // Mode 1 gives the whole path from the root, such as "World/Arm/Hand", not just the body's own
    // name.
    std::u16string name = worldModelBody->getEntityName(1, QELBasicEntity::ExternalNameSeparator);
    setEntityName(name);
    m_worldModelBody = worldModelBody;
    // Kept so that Restore_Initial_WDMBody_Floating_status can undo later SetFloating calls.
    m_initialFloating = worldModelBody->isFloating();
    // The world model's external names carry an 18-character prefix and work-state markers.
    name.erase(0, std::min<std::size_t>(18, name.size()));
    // A name of 18 characters or fewer is already empty at this point. The marker occurs with and
    // without a space, and neither spelling contains the other, so both are tried: a prefix of 18
    // characters followed by "Arm--- IN_WORK" ends as "Arm".
    eraseFirst(name, u"---IN_WORK");
    eraseFirst(name, u"--- IN_WORK");
    setEntityName(name);
}

HRESULT ZEBTQBody::AddBody(QELSharedHandle<ZEBTQBody>& child) {
    // Joins the two world-model bodies only; the impacted children that UpdatePosition follows are
    // linked by AddImpactedChildBody. The answer of addBody is dropped, so S_OK also comes back
    // when the child has no world-model body or is already there.
    if (m_worldModelBody && child)
        m_worldModelBody->addBody(QELSharedHandle<QELBasicBody3D>(child->m_worldModelBody));
    return S_OK;
}

HRESULT ZEBTQBody::SetFloating(bool floating) {
    // The flag lives in the world-model body alone. Without one the call stores nothing, and a
    // later binding starts from that body's own flag.
    if (m_worldModelBody)
        m_worldModelBody->setFloating(floating);
    return S_OK;
}

HRESULT ZEBTQBody::Restore_Initial_WDMBody_Floating_status() {
    // Goes back to the flag as it was at the latest SetWDMBody with a non-null body, however many
    // SetFloating calls came between.
    if (m_worldModelBody)
        m_worldModelBody->setFloating(m_initialFloating);
    return S_OK;
}

// Links -----------------------------------------------------------------------------------------

HRESULT ZEBTQBody::AddGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return BodyKind::geometries.Add(*this, geometry);
}
HRESULT ZEBTQBody::LinkToJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    return BodyKind::joints.Add(*this, joint);
}
HRESULT ZEBTQBody::LinkToShape(const QELSharedHandle<ZEBTQShape>& shape) {
    return BodyKind::shapes.Add(*this, shape);
}
HRESULT ZEBTQBody::LinkToConnector(const QELSharedHandle<ZEBTQConnector>& connector) {
    return BodyKind::connectors.Add(*this, connector);
}
HRESULT ZEBTQBody::AddImpactedChildBody(const QELSharedHandle<ZEBTQBody>& child) {
    // Only a direct loop is looked for here. For a longer one, such as A to B to A, UpdatePosition
    // relies on its set of visited bodies to end.
    if (child.get() == this) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return BodyKind::impactedChildren.Add(*this, child);
}
HRESULT ZEBTQBody::RemoveGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return BodyKind::geometries.Remove(*this, geometry);
}
HRESULT ZEBTQBody::RemoveJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    return BodyKind::joints.Remove(*this, joint);
}
HRESULT ZEBTQBody::RemoveShape(const QELSharedHandle<ZEBTQShape>& shape) {
    return BodyKind::shapes.Remove(*this, shape);
}
HRESULT ZEBTQBody::RemoveConnector(const QELSharedHandle<ZEBTQConnector>& connector) {
    return BodyKind::connectors.Remove(*this, connector);
}
HRESULT ZEBTQBody::RemoveBody(const QELSharedHandle<ZEBTQBody>& child) {
    return BodyKind::impactedChildren.Remove(*this, child);
}
HRESULT ZEBTQBody::GetGeometry(int index, QELSharedHandle<ZEBTQGeometry>& geometry) const {
    return BodyKind::geometries.Get(*this, index, geometry);
}
HRESULT ZEBTQBody::GetLinkedJoint(int index, QELSharedHandle<ZEBTQJoint>& joint) const {
    return BodyKind::joints.Get(*this, index, joint);
}
HRESULT ZEBTQBody::GetLinkedShape(int index, QELSharedHandle<ZEBTQShape>& shape) const {
    return BodyKind::shapes.Get(*this, index, shape);
}
HRESULT ZEBTQBody::GetLinkedConnector(int index, QELSharedHandle<ZEBTQConnector>& connector) const {
    return BodyKind::connectors.Get(*this, index, connector);
}
HRESULT ZEBTQBody::GetImpactedChildBody(int index, QELSharedHandle<ZEBTQBody>& child) const {
    return BodyKind::impactedChildren.Get(*this, index, child);
}
int ZEBTQBody::GetGeometryCount() const {
    return BodyKind::geometries.Count(*this);
}
int ZEBTQBody::GetLinkedJointCount() const {
    return BodyKind::joints.Count(*this);
}
int ZEBTQBody::GetLinkedShapeCount() const {
    return BodyKind::shapes.Count(*this);
}
int ZEBTQBody::GetLinkedConnectorCount() const {
    return BodyKind::connectors.Count(*this);
}
int ZEBTQBody::GetImpactedChildBodyCount() const {
    return BodyKind::impactedChildren.Count(*this);
}

HRESULT ZEBTQBody::SetDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor>& sensor) {
    // Sets this side only: a sensor linked before is replaced without being told, and a null
    // handle clears the link.
    m_displacementSensor = sensor;
    return S_OK;
}

HRESULT ZEBTQBody::GetDisplacementSensor(QELSharedHandle<ZEBTQDisplacementSensor>& sensor) const {
    return ZEBTQReadLink(m_displacementSensor, sensor);
}

HRESULT ZEBTQBody::RemoveDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor>& sensor) {
    // A null sensor is reported, yet the answer is still S_OK.
    if (!sensor) {
        ZEBTQ_REPORT();
        return S_OK;
    }
    // Compared first, so that a sensor already replaced by another can take its leave without
    // cutting the new link.
    if (m_displacementSensor == sensor)
        m_displacementSensor = nullptr;
    return S_OK;
}

HRESULT ZEBTQBody::RemoveParent() {
    // Concerns every link listed in the roles, not a single parent.
    return ZEBTQAskPartnersToDrop(*this, BodyKind::roles);
}

void ZEBTQBody::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, BodyKind::roles);
}

HRESULT ZEBTQBody::Serialize(ZEBTQSerializer* node) const {
    // Writing and reading both work from ZEBTQKind<ZEBTQBody>, so a new stored field needs a row
    // there rather than code here.
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQBody::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQBody)
