/*
 * Keeps a body's planar state and its links to planar partners, and passes changes of position,
 * velocity and fixing to the planar loader when there is one. The ZEBTQKind table ties stored
 * fields and links to their file elements and accessors; the list methods, orphaning and
 * serializing all work from it. Placements change by left multiplication: SetPosition hands the
 * difference to the loader, while UpdatePosition changes stored state and then runs over the
 * impacted children. The kinematic getters that also return a point refresh the stored fields from
 * the loader before copying them out.
 */
#include "ZEBTQEntities/ZEBTQBody2D.h"

#include "Body/ZEBTQBodyKinematics.h"
#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQDisplacementSensor2D.h"
#include "ZEBTQEntities/ZEBTQGeometry2D.h"
#include "ZEBTQEntities/ZEBTQJoint2D.h"
#include "ZEBTQEntities/ZEBTQShape2D.h"
#include "ZEBTQEntities/ZEBTQSketch.h"

#include <unordered_set>
#include <vector>

// The body level keeps the links of its own lists; this level's links are the
// planar ones, which the body level's orphaning reaches through the virtual
// RemoveParent and ClearContainers below.
ZEBTQ_DEFINE_CLASS(ZEBTQBody2D, ZEBTQBody, "51C80380-5151-4C27-AD17-9CB525818264", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQBody2D)

// "Body2D": the entity part, then the planar state only (the 3D state of the
// body level, the spatial fixed flag and the plane placement are neither
// written nor read, and no key depends on the version): "Position" (read back
// through SetPosition, which tells the planar loader), "Velocity" and
// "Acceleration" (a planar vector and an angle each; any velocity read, zero
// included, marks a set velocity), "Weight" (mass, centre of gravity, inertia
// matrix by columns), "is_fixed2D" (read back through SetFix2D), then the
// planar partners with the sketch between the geometries and the joints.
// Orphaning asks the planar displacement sensor, then each planar list; the
// sketch is held but never told, and stays.
template <> struct ZEBTQKind<ZEBTQBody2D> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    using B = ZEBTQBody2D;
    static constexpr const char16_t* element = u"Body2D";

    // The planar geometry and shape keep the base's RemoveBody beside their own.
    static constexpr auto dropFromGeometry = [](ZEBTQGeometry2D& g, const QELSharedHandle<B>& b) {
        // The lambda fixes the argument type to a planar body handle, which settles the choice
        // among the RemoveBody overloads; a bare member pointer would leave it open.
        return g.RemoveBody(b);
    };
    static constexpr auto dropFromShape = [](ZEBTQShape2D& s, const QELSharedHandle<B>& b) {
        return s.RemoveBody(b);
    };

    // The entry names both directions of the link: the setter that fills this body's side and the
    // sensor's RemoveBody that orphaning calls to clear the other side.
    static constexpr auto displacementSensor = ZEBTQSingleRole(
        &B::m_displacementSensor2D, {"displacementSensor2D", "body", nullptr, u"DisplacementSensor"},
        &B::SetDisplacementSensor, &ZEBTQDisplacementSensor2D::RemoveBody, ZEBTQUnlink::Ask);
    static constexpr auto geometries =
        ZEBTQListRole(&B::m_geometries2D, {"geometries2D", "body2D", u"Geometries", u"Geometry"},
                      &B::AddGeometry, dropFromGeometry, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    // No back-link name and no drop function are given, which fits ZEBTQUnlink::No: there is
    // nothing to call on the sketch when the body is orphaned.
    static constexpr auto sketch = ZEBTQSingleRole(&B::m_sketch, {"sketch", nullptr, nullptr, u"Sketch"},
                                                   &B::SetSketch, nullptr, ZEBTQUnlink::No);
    static constexpr auto joints =
        ZEBTQListRole(&B::m_joints2D, {"joints2D", "bodies2D", u"Joints", u"Joint"}, &B::LinkToJoint,
                      &ZEBTQJoint2D::RemoveBody, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto shapes =
        ZEBTQListRole(&B::m_shapes2D, {"shapes2D", "bodies2D", u"Shapes", u"Shape"}, &B::LinkToShape,
                      dropFromShape, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    // The children do not point back: orphaning asks each to drop the body from
    // its own children.
    static constexpr auto impactedChildren =
        ZEBTQListRole(&B::m_impactedChildren2D,
                      {"impactedChildren2D", nullptr, u"ImpactedChildrenBodies", u"ImpactedChildBody"},
                      &B::AddImpactedChildBody, &B::RemoveBody, ZEBTQUnlink::Ask, ZEBTQHold::Holds);

    // The link roles stand in the same tuple as the plain value rows, so one list describes the
    // whole element. Velocity and acceleration are bound straight to the fields, so reading them
    // does not go through SetVelocity or SetAcceleration, whereas position and the fixed flag go
    // through their setters and can reach the loader.
    static constexpr auto rows = std::tuple{
        ZEBTQTransformationRow<ZEBMathTransformation2D>(
            u"Position",
            ZEBTQAccess(
                [](const B& b) { return b.m_placement2D; },
                [](B& b, const ZEBMathTransformation2D& placement) { return b.SetPosition(placement); }),
            ZEBTQReport),
        ZEBTQGroupRow(u"Velocity", ZEBTQReport,
                      ZEBTQCoordinatesRow<ZEBMathVector2D>(
                          u"LinearVelocity", ZEBTQMemberRaising(&B::m_linearVelocity2D, &B::m_velocitySet2D),
                          ZEBTQQuiet),
                      ZEBTQCoordinatesRow<double>(
                          u"AngularVelocity",
                          ZEBTQMemberRaising(&B::m_angularVelocity2D, &B::m_velocitySet2D), ZEBTQQuiet)),
        ZEBTQGroupRow(u"Acceleration", ZEBTQReport,
                      ZEBTQCoordinatesRow<ZEBMathVector2D>(
                          u"LinearAcceleration", ZEBTQMember(&B::m_linearAcceleration2D), ZEBTQQuiet),
                      ZEBTQCoordinatesRow<double>(u"AngularAcceleration",
                                                  ZEBTQMember(&B::m_angularAcceleration2D), ZEBTQQuiet)),
        ZEBTQGroupRow(
            u"Weight", ZEBTQReport, ZEBTQValueRow<double>(u"Mass", ZEBTQMember(&B::m_mass2D), ZEBTQReport),
            ZEBTQCoordinatesRow<ZEBMathPoint2D>(u"COG", ZEBTQMember(&B::m_centerOfGravity2D), ZEBTQQuiet),
            ZEBTQMatrixRow<ZEBMath2x2Matrix>(u"InertiaMatrix", ZEBTQMember(&B::m_inertia2D), ZEBTQReport)),
        // Fixed only for exactly "yes".
        ZEBTQAttributeRow<std::u16string>(
            u"is_fixed2D",
            ZEBTQAccess([](const B& b) { return b.m_fixed2D ? u"yes" : u"no"; },
                        [](B& b, const std::u16string& text) { b.SetFix2D(text == u"yes"); }),
            ZEBTQReport),
        geometries, sketch, joints, shapes, displacementSensor, impactedChildren};
    // This is the list that RemoveParent and ClearContainers walk, so a new link needs an entry
    // here as well as in rows: rows alone would store it without orphaning it. The order differs
    // on purpose of use: the sensor comes first here but after the shapes in rows.
    static constexpr auto roles =
        std::tuple{displacementSensor, geometries, sketch, joints, shapes, impactedChildren};
};
ZEBTQ_REGISTER_ROLES(ZEBTQBody2D)

namespace {
using Body2DKind = ZEBTQKind<ZEBTQBody2D>;
}

ZEBTQBody2D::ZEBTQBody2D() = default;

// The base is default-constructed, so this constructor takes nothing over from the body level of
// the source. The partner links and m_velocitySet2D are left out as well: the copy holds the
// velocity values, but copying them does not mark them as set.
ZEBTQBody2D::ZEBTQBody2D(const ZEBTQBody2D& other, QELDynamicObject::CopyMode)
    : ZEBTQBody(), m_fixed2D(other.m_fixed2D), m_fixed3D(other.m_fixed3D), m_inertia2D(other.m_inertia2D),
      m_centerOfGravity2D(other.m_centerOfGravity2D), m_mass2D(other.m_mass2D),
      m_placement2D(other.m_placement2D), m_planePlacement(other.m_planePlacement),
      m_linearVelocity2D(other.m_linearVelocity2D), m_angularVelocity2D(other.m_angularVelocity2D),
      m_linearAcceleration2D(other.m_linearAcceleration2D),
      m_angularAcceleration2D(other.m_angularAcceleration2D) {}

ZEBTQBody2D::~ZEBTQBody2D() = default;

// The type of the out parameter selects the loader kind. The shared kinematics templates rely on
// this when they call GetLoader with a pointer of their Loader argument, and on the const, since
// they hold the body by const reference.
HRESULT ZEBTQBody2D::GetLoader(ZEBITQBody2DLoader*& loader) const {
    return ZEBTQGetTypedLoader(*this, loader);
}

// Placements
// ------------------------------------------------------------------------------------

// A similitude that is a scaling of ratio exactly 1: a pure translation is a
// similitude but not a scaling, so it is no identity.
bool ZEBTQBody2D::IsIdentity2D(const ZEBMathTransformation2D& transformation) {
    // IsScaling has to be given a centre to fill, but only the ratio matters for the answer.
    ZEBMathPoint2D center;
    double ratio = 0.0;
    // The ratio is compared exactly, without a tolerance: a transformation with ratio 1.0000001
    // counts as a real motion. The && order means ratio is read only after IsScaling has
    // succeeded.
    return transformation.IsSimilitude() && transformation.IsScaling(center, ratio) && ratio == 1.0;
}

HRESULT ZEBTQBody2D::GetPosition(ZEBMathTransformation2D& placement) const {
    placement = m_placement2D;
    return S_OK;
}

// Sets an absolute placement and tells the loader the relative motion. Unlike UpdatePosition it
// leaves the impacted children and the displacement sensor alone and sends no update event itself.
HRESULT ZEBTQBody2D::SetPosition(const ZEBMathTransformation2D& placement) {
    ZEBMathTransformation2D delta;
    ZEBMathTransformation2D inverse;
    if (m_placement2D.Inverse(inverse)) {
        // Solves delta * old = new, the same left-hand convention as MoveBy. With an old
        // translation of (1, 0) and a new one of (4, 0), delta is the translation (3, 0).
        delta = placement * inverse;
        // An unchanged position returns before the loader is asked for, so the Unfix that follows
        // a real move is not called either.
        if (IsIdentity2D(delta))
            return S_OK;
    }
    // Stored before the loader is called, so the loader already finds the new placement on the
    // body, and the field keeps it even if the loader call fails.
    m_placement2D = placement;
    return ApplyBody2DLoaderTransfo(delta);
}

HRESULT
ZEBTQBody2D::ApplyBody2DLoaderTransfo(const ZEBMathTransformation2D& delta) {
    // Without a loader the result of the request itself is returned, so a body that simply has
    // none can still give success.
    ZEBITQBody2DLoader* loader = nullptr;
    const HRESULT request = GetLoader(loader);
    if (!loader)
        return request;
    // A failed transformation is only reported; Unfix still runs, and its result is what the
    // caller gets. A success code therefore does not prove that the transformation was applied.
    if (FAILED(loader->ApplyTransfo2D(delta)))
        ZEBTQ_REPORT();
    // The same object's Unfix, reached through its body-loader base.
    ZEBITQBodyLoader& bodyLoader = *loader;
    return bodyLoader.Unfix();
}

// Moves this body by the given motion and then visits the bodies reachable through the impacted
// children. The identity test applies to the motion passed in only; with skipIfIdentity false, an
// identity motion still walks all of them and sends their events.
HRESULT ZEBTQBody2D::UpdatePosition(const ZEBMathTransformation2D& motion, bool skipIfIdentity) {
    if (skipIfIdentity && IsIdentity2D(motion))
        return S_OK;
    // As the body's move: depth first, each body's planar impacted children in
    // link order as they stand once the body has moved, each body once however
    // the links are drawn, the bodies still to move waiting on a stack of their
    // own so that a chain as long as a file makes it takes no call level per
    // body.
    std::unordered_set<const ZEBTQBody2D*> visited{this};
    // Holds handles copied from the child lists, so a listener that edits a list during
    // NotifyUpdate cannot disturb the entries already waiting.
    std::vector<QELSharedHandle<ZEBTQBody2D>> pending;
    const auto moveAndQueueChildren = [&pending](ZEBTQBody2D& body, const ZEBMathTransformation2D& by) {
        body.MoveBy(by);
        // Read after MoveBy on purpose, because the event sent there may have changed the list.
        const std::vector<QELSharedHandle<ZEBTQBody2D>>& children = body.m_impactedChildren2D.items();
        // Pushed in reverse so that the first child ends on top and is taken first. For children
        // B, C the stack becomes C, B, and B is popped next; B's own children then go above C and
        // come before it.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    };
    moveAndQueueChildren(*this, motion);
    // The children are visited with this default transformation and not with motion: their visit
    // serves the sensor refresh and the update event in MoveBy, while the motion itself is applied
    // to the starting body alone.
    const ZEBMathTransformation2D identity;
    while (!pending.empty()) {
        // The handle is moved out before pop_back, which destroys the element that back() refers
        // to.
        const QELSharedHandle<ZEBTQBody2D> body = std::move(pending.back());
        pending.pop_back();
        // The check is made on popping, so a body may wait on the stack twice. If A has children B
        // and C, and B also has C, then C is queued by both, moved the first time it is popped and
        // dropped the second time. This also ends the walk when links form a cycle.
        if (visited.insert(body.get()).second)
            moveAndQueueChildren(*body, identity);
    }
    return S_OK;
}

// One body's own part of a planar move: its planar placement, its planar
// displacement sensor and the event.
void ZEBTQBody2D::MoveBy(const ZEBMathTransformation2D& motion) {
    // The motion is expressed in the frame outside the placement, hence the left factor; swapping
    // the operands would apply it in the body's own frame.
    m_placement2D = motion * m_placement2D;
    // An inactive sensor keeps its displacement unchanged. An active one gets the same left factor
    // as the placement, which keeps the two in step.
    if (m_displacementSensor2D && m_displacementSensor2D->IsActive()) {
        ZEBMathTransformation2D displacement;
        m_displacementSensor2D->GetDisplacement(displacement);
        m_displacementSensor2D->SetDisplacement(motion * displacement);
    }
    // Sent last, so listeners see the placement and the sensor already updated.
    NotifyUpdate();
}

HRESULT ZEBTQBody2D::Update3DPosition(const ZEBMathTransformation& motion, bool skipIfIdentity) {
    if (skipIfIdentity && motion.IsIdentity())
        return S_OK;
    // Touches the plane placement only: the planar placement, the loader and the impacted children
    // are not involved.
    m_planePlacement = motion * m_planePlacement;
    NotifyUpdate();
    return S_OK;
}

// Replaces the plane placement silently; Update3DPosition is the variant that sends the update
// event.
HRESULT ZEBTQBody2D::Set3DPosition(const ZEBMathTransformation& placement) {
    m_planePlacement = placement;
    return S_OK;
}

HRESULT ZEBTQBody2D::Get3DPosition(ZEBMathTransformation& placement) const {
    placement = m_planePlacement;
    return S_OK;
}

// Kinematics
// ------------------------------------------------------------------------------------

HRESULT ZEBTQBody2D::SetVelocity(const ZEBMathVector2D& linear, const double& angular) {
    // The fields are written before the loader is fetched, so after E_FAIL from a failed fetch
    // they already hold the new velocity while m_velocitySet2D is unchanged. With no loader
    // present the call succeeds on the stored values alone.
    return ZEBTQStoreVelocity<ZEBITQBody2DLoader>(*this, m_linearVelocity2D, m_angularVelocity2D,
                                                  m_velocitySet2D, linear, angular);
}

// Answers from the stored fields without asking the loader, and fails with the outputs untouched
// until a velocity has been set or read from a file.
HRESULT ZEBTQBody2D::GetVelocity(ZEBMathVector2D& linear, double& angular) {
    if (!m_velocitySet2D)
        return E_FAIL;
    linear = m_linearVelocity2D;
    angular = m_angularVelocity2D;
    return S_OK;
}

HRESULT ZEBTQBody2D::GetVelocity(ZEBMathVector2D& linear, double& angular, ZEBMathPoint2D& point) {
    // The loader writes into the members, and the ZEBTQCopyTo objects hold references, so they
    // pick up the refreshed values although they are built beforehand. m_velocitySet2D is neither
    // checked nor raised here. The point goes straight to the loader and keeps the caller's value
    // when there is none.
    return ZEBTQReadRefreshed<ZEBITQBody2DLoader>(
        *this,
        [&](ZEBITQBody2DLoader& loader) {
            return loader.GetVelocity(m_linearVelocity2D, m_angularVelocity2D, point);
        },
        ZEBTQCopyTo(linear, m_linearVelocity2D), ZEBTQCopyTo(angular, m_angularVelocity2D));
}

// Only stores the values; unlike SetVelocity, it does not tell the loader, and no flag records
// that an acceleration was set.
HRESULT ZEBTQBody2D::SetAcceleration(const ZEBMathVector2D& linear, const double& angular) {
    m_linearAcceleration2D = linear;
    m_angularAcceleration2D = angular;
    return S_OK;
}

HRESULT ZEBTQBody2D::GetAcceleration(ZEBMathVector2D& linear, double& angular) {
    linear = m_linearAcceleration2D;
    angular = m_angularAcceleration2D;
    return S_OK;
}

HRESULT ZEBTQBody2D::GetAcceleration(ZEBMathVector2D& linear, double& angular, ZEBMathPoint2D& point) {
    // Success here does not prove fresh values: if the loader is absent or its refresh fails, the
    // outputs are what the members hold.
    return ZEBTQReadRefreshed<ZEBITQBody2DLoader>(
        *this,
        [&](ZEBITQBody2DLoader& loader) {
            return loader.GetAcceleration(m_linearAcceleration2D, m_angularAcceleration2D, point);
        },
        ZEBTQCopyTo(linear, m_linearAcceleration2D), ZEBTQCopyTo(angular, m_angularAcceleration2D));
}

HRESULT ZEBTQBody2D::GetVelocityAndAcceleration(
    ZEBMathVector2D& linearVelocity, double& angularVelocity, ZEBMathVector2D& linearAcceleration,
    double& angularAcceleration, ZEBMathPoint2D& point, unsigned char& flag, ZEBMathPoint2D& secondPoint,
    PointWhereToComputeVelAndAcc where, const ZEBMathPoint2D* pointIn,
    QELSharedHandle<ZEBTQBody2D> referenceBody, const ZEBMathAxis2D* axis) {
    // All four kinematic fields are refreshed in one loader call and then copied out. The point,
    // flag and second point have no stored counterpart, so a caller should initialise them in case
    // there is no loader to fill them.
    return ZEBTQReadRefreshed<ZEBITQBody2DLoader>(
        *this,
        [&](ZEBITQBody2DLoader& loader) {
            return loader.GetVelocityAndAcceleration(
                m_linearVelocity2D, m_angularVelocity2D, m_linearAcceleration2D, m_angularAcceleration2D,
                point, flag, secondPoint, where, pointIn, QELSharedHandle<ZEBTQBody2D>(referenceBody), axis);
        },
        ZEBTQCopyTo(linearVelocity, m_linearVelocity2D), ZEBTQCopyTo(angularVelocity, m_angularVelocity2D),
        ZEBTQCopyTo(linearAcceleration, m_linearAcceleration2D),
        ZEBTQCopyTo(angularAcceleration, m_angularAcceleration2D));
}

// For callers that need no flag or second point: both go into locals that are dropped on return.
HRESULT ZEBTQBody2D::GetVelocityAndAcceleration(
    ZEBMathVector2D& linearVelocity, double& angularVelocity, ZEBMathVector2D& linearAcceleration,
    double& angularAcceleration, ZEBMathPoint2D& point, PointWhereToComputeVelAndAcc where,
    const ZEBMathPoint2D* pointIn, QELSharedHandle<ZEBTQBody2D> referenceBody, const ZEBMathAxis2D* axis) {
    unsigned char flag = 0;
    ZEBMathPoint2D secondPoint;
    return GetVelocityAndAcceleration(linearVelocity, angularVelocity, linearAcceleration,
                                      angularAcceleration, point, flag, secondPoint, where, pointIn,
                                      std::move(referenceBody), axis);
}

void ZEBTQBody2D::ActivateVelocityAndAccelerationComputationForKIN() {
    ZEBITQBody2DLoader* loader = nullptr;
    if (FAILED(GetLoader(loader))) {
        ZEBTQ_REPORT();
        return;
    }
    // Having no loader is normal and passes without a report; only a failed request is reported.
    if (loader)
        loader->ActivateVelocityAndAccelerationComputationForKIN();
}

// Mass properties and flags
// -----------------------------------------------------------------------

HRESULT ZEBTQBody2D::SetMass(double mass) {
    // Mass, centre of gravity and inertia are independent stored values: setting one neither
    // adjusts the others nor checks a range, tells the loader or sends an event.
    m_mass2D = mass;
    return S_OK;
}
HRESULT ZEBTQBody2D::GetMass(double& mass) const {
    mass = m_mass2D;
    return S_OK;
}
HRESULT ZEBTQBody2D::SetCenterOfGravity(const ZEBMathPoint2D& centre) {
    m_centerOfGravity2D = centre;
    return S_OK;
}
HRESULT ZEBTQBody2D::GetCenterOfGravity(ZEBMathPoint2D& centre) const {
    centre = m_centerOfGravity2D;
    return S_OK;
}
HRESULT ZEBTQBody2D::SetInertiaMatrix(const ZEBMath2x2Matrix& inertia) {
    m_inertia2D = inertia;
    return S_OK;
}
HRESULT ZEBTQBody2D::GetInertiaMatrix(ZEBMath2x2Matrix& inertia) const {
    inertia = m_inertia2D;
    return S_OK;
}

// Changes the flag first, then tells the planar loader; nothing when the flag
// is already so.
void ZEBTQBody2D::SetFlag(bool ZEBTQBody2D::*flag, bool fixed, HRESULT (ZEBITQBody2DLoader::*tell)()) {
    // Returning early keeps repeated calls from telling the loader again, as when a file holds the
    // state the body already has.
    if (this->*flag == fixed)
        return;
    // The flag stays changed even when the loader request below fails; that failure is only
    // reported, since the callers return nothing.
    this->*flag = fixed;
    ZEBITQBody2DLoader* loader = nullptr;
    if (FAILED(GetLoader(loader))) {
        ZEBTQ_REPORT();
        return;
    }
    if (loader)
        (loader->*tell)();
}

void ZEBTQBody2D::Fix2D() {
    SetFlag(&ZEBTQBody2D::m_fixed2D, true, &ZEBITQBody2DLoader::Fix2D);
}
void ZEBTQBody2D::Unfix2D() {
    SetFlag(&ZEBTQBody2D::m_fixed2D, false, &ZEBITQBody2DLoader::Unfix2D);
}
void ZEBTQBody2D::Fix3D() {
    SetFlag(&ZEBTQBody2D::m_fixed3D, true, &ZEBITQBody2DLoader::Fix3D);
}
void ZEBTQBody2D::Unfix3D() {
    SetFlag(&ZEBTQBody2D::m_fixed3D, false, &ZEBITQBody2DLoader::Unfix3D);
}
void ZEBTQBody2D::SetFix2D(bool fixed) {
    fixed ? Fix2D() : Unfix2D();
}
void ZEBTQBody2D::SetFix3D(bool fixed) {
    fixed ? Fix3D() : Unfix3D();
}
bool ZEBTQBody2D::IsFixed2D() const {
    return m_fixed2D;
}
bool ZEBTQBody2D::IsFixed3D() const {
    return m_fixed3D;
}

// Sketch and planar displacement sensor
// -----------------------------------------------------------

HRESULT ZEBTQBody2D::SetSketch(const QELSharedHandle<ZEBTQSketch>& sketch) {
    return ZEBTQSetLink(m_sketch, sketch);
}

HRESULT ZEBTQBody2D::GetSketch(QELSharedHandle<ZEBTQSketch>& sketch) const {
    return ZEBTQReadLink(m_sketch, sketch);
}

// Replaces the link on this side only and does not call the sensor. A null handle is accepted and
// clears the link, which MoveBy tests for.
HRESULT ZEBTQBody2D::SetDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor2D>& sensor) {
    m_displacementSensor2D = sensor;
    return S_OK;
}

HRESULT ZEBTQBody2D::GetDisplacementSensor(QELSharedHandle<ZEBTQDisplacementSensor2D>& sensor) const {
    return ZEBTQReadLink(m_displacementSensor2D, sensor);
}

HRESULT ZEBTQBody2D::RemoveDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor2D>& sensor) {
    return ZEBTQDropLink(m_displacementSensor2D, sensor);
}

// Planar links
// ------------------------------------------------------------------------------------

HRESULT
ZEBTQBody2D::AddGeometry(const QELSharedHandle<ZEBTQGeometry2D>& geometry) {
    // The list methods from here on forward to their role in the table, so the handling of null,
    // repeated or out-of-range arguments is set there and shared with orphaning and reading.
    return Body2DKind::geometries.Add(*this, geometry);
}
HRESULT ZEBTQBody2D::LinkToJoint(const QELSharedHandle<ZEBTQJoint2D>& joint) {
    return Body2DKind::joints.Add(*this, joint);
}
HRESULT ZEBTQBody2D::LinkToShape(const QELSharedHandle<ZEBTQShape2D>& shape) {
    return Body2DKind::shapes.Add(*this, shape);
}
HRESULT
ZEBTQBody2D::AddImpactedChildBody(const QELSharedHandle<ZEBTQBody2D>& child) {
    // Catches only a body made its own direct child. A longer loop, such as A to B and back to A,
    // is not looked for here; UpdatePosition copes with one through its visited set.
    if (child.get() == this) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return Body2DKind::impactedChildren.Add(*this, child);
}
HRESULT
ZEBTQBody2D::RemoveGeometry(const QELSharedHandle<ZEBTQGeometry2D>& geometry) {
    return Body2DKind::geometries.Remove(*this, geometry);
}
HRESULT ZEBTQBody2D::RemoveJoint(const QELSharedHandle<ZEBTQJoint2D>& joint) {
    return Body2DKind::joints.Remove(*this, joint);
}
HRESULT ZEBTQBody2D::RemoveShape(const QELSharedHandle<ZEBTQShape2D>& shape) {
    return Body2DKind::shapes.Remove(*this, shape);
}
// Removes a body from the impacted children. Orphaning calls it on each child with the orphaned
// body as argument, so being asked about a body that is not in the list is an ordinary case.
HRESULT ZEBTQBody2D::RemoveBody(const QELSharedHandle<ZEBTQBody2D>& child) {
    return Body2DKind::impactedChildren.Remove(*this, child);
}
HRESULT
ZEBTQBody2D::GetGeometry(int index, QELSharedHandle<ZEBTQGeometry2D>& geometry) const {
    return Body2DKind::geometries.Get(*this, index, geometry);
}
HRESULT
ZEBTQBody2D::GetLinkedJoint(int index, QELSharedHandle<ZEBTQJoint2D>& joint) const {
    return Body2DKind::joints.Get(*this, index, joint);
}
HRESULT
ZEBTQBody2D::GetLinkedShape(int index, QELSharedHandle<ZEBTQShape2D>& shape) const {
    return Body2DKind::shapes.Get(*this, index, shape);
}
HRESULT
ZEBTQBody2D::GetImpactedChildBody(int index, QELSharedHandle<ZEBTQBody2D>& child) const {
    return Body2DKind::impactedChildren.Get(*this, index, child);
}
int ZEBTQBody2D::GetGeometryCount() const {
    return Body2DKind::geometries.Count(*this);
}
int ZEBTQBody2D::GetLinkedJointCount() const {
    return Body2DKind::joints.Count(*this);
}
int ZEBTQBody2D::GetLinkedShapeCount() const {
    return Body2DKind::shapes.Count(*this);
}
int ZEBTQBody2D::GetImpactedChildBodyCount() const {
    return Body2DKind::impactedChildren.Count(*this);
}

// Orphaning, writing and reading
// -------------------------------------------------------------------

HRESULT ZEBTQBody2D::RemoveParent() {
    // Covers the planar links alone; how each partner is treated follows from the ZEBTQUnlink
    // value of its role.
    return ZEBTQAskPartnersToDrop(*this, Body2DKind::roles);
}

void ZEBTQBody2D::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, Body2DKind::roles);
}

HRESULT ZEBTQBody2D::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

// Reading can have effects beyond the fields: the position and fixed flag go through their
// setters, which call the loader if one is available.
HRESULT ZEBTQBody2D::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQBody2D)
