#include "ZEBTQEntities/ZEBTQJointFramesServices.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Mathematics/ZEBMathTransformation.h"
#include "ZEBTQEntities/ZEBTQAxisSystem.h"
#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQPoint.h"
#include "ZEBTQEntities/ZEBTQWorld.h"

namespace {

enum class FrameRule { AxisSystems, Points, Placements, Loader };

FrameRule RuleFor(ZEBTQSolverEquivalentJointType::Enum type) {
    switch (static_cast<std::int32_t>(type)) {
    case 0:
    case 8:
    case 32:
        return FrameRule::AxisSystems;
    case 17:
    case 23:
        return FrameRule::Points;
    case 19:
    case 21:
        return FrameRule::Placements;
    default:
        return FrameRule::Loader;
    }
}

// A type that no rule but the loader's knows: what a joint that gives no type is taken to be.
constexpr auto UnknownType = static_cast<ZEBTQSolverEquivalentJointType::Enum>(-1);

// The frame of a placement: its matrix's columns as directions, its translation as origin.
ZEBMathAxis PlacementFrame(const ZEBMathTransformation& placement) {
    double c[12];
    placement.GetCoef(c);
    return ZEBMathAxis(ZEBMathPoint(c[9], c[10], c[11]), ZEBMathVector(c[0], c[1], c[2]),
                       ZEBMathVector(c[3], c[4], c[5]), ZEBMathVector(c[6], c[7], c[8]));
}

ZEBMathTransformation PlacementOf(const ZEBTQBody& body) {
    ZEBMathTransformation placement;
    body.GetPosition(placement);
    return placement;
}

// The first geometry of class G carried by `body` among the geometries of the joint's constraints,
// in their order; null when there is none. Geometries of another class or on another body, and
// constraints or geometries that cannot be had, are passed over.
template <class G> QELSharedHandle<G> FirstGeometryOn(const ZEBTQJoint& joint, const ZEBTQBody& body) {
    for (int c = 0; c < joint.GetConstraintCount(); ++c) {
        QELSharedHandle<ZEBTQConstraint> constraint;
        if (FAILED(joint.GetConstraint(c, constraint)) || !constraint)
            continue;
        for (int g = 0; g < constraint->GetLinkedGeometryCount(); ++g) {
            QELSharedHandle<ZEBTQGeometry> geometry;
            if (FAILED(constraint->GetLinkedGeometry(g, geometry)) || !geometry)
                continue;
            QELSharedHandle<ZEBTQBody> carrier;
            geometry->GetBody(carrier);
            if (carrier.get() == &body && geometry->isDerivedFrom(G::ClassInfo_))
                return QELSharedHandle<G>(geometry);
        }
    }
    return {};
}

// The frame of an ordinary body under an axis-system, point or placement rule, with its kind.
ZEBMathAxis BodyFrame(const ZEBTQJoint& joint, const ZEBTQBody& body, FrameRule rule,
                      ZEBTQFrameKind::Enum& kind) {
    const ZEBMathTransformation placement = PlacementOf(body);
    kind = ZEBTQFrameKind::World;
    ZEBMathAxis frame = PlacementFrame(placement);
    if (rule == FrameRule::AxisSystems) {
        if (const auto axisSystem = FirstGeometryOn<ZEBTQAxisSystem>(joint, body)) {
            axisSystem->GetAxisSystem(frame);
            kind = ZEBTQFrameKind::Local;
        }
    } else if (rule == FrameRule::Points) {
        if (const auto point = FirstGeometryOn<ZEBTQPoint>(joint, body)) {
            ZEBMathPoint at;
            point->GetPoint(at);
            frame.SetOrigin(placement * at);
        }
    }
    return frame;
}

// The global body of the joint's world; null for a joint in no world.
QELSharedHandle<ZEBTQBody> GlobalBodyOf(const ZEBTQJoint& joint) {
    QELSharedHandle<ZEBTQWorld> world;
    joint.GetWorld(world);
    QELSharedHandle<ZEBTQBody> global;
    if (world)
        world->GetGlobalBody(global);
    return global;
}

} // namespace

HRESULT ZEBTQJointFramesServices::ComputeFrames(const ZEBTQJoint* joint, std::vector<ZEBMathAxis>& frames,
                                                unsigned char local) {
    HRESULT status = S_FALSE;
    if (!joint) {
        ZEBTQ_REPORT();
        return S_FALSE;
    }
    ZEBTQSolverEquivalentJointType::Enum type = UnknownType;
    joint->GetSolverEquivalentJointType(type);
    const FrameRule rule = RuleFor(type);

    std::vector<ZEBMathAxis> computed;
    std::vector<ZEBTQFrameKind::Enum> kinds;
    if (rule == FrameRule::Loader) {
        ZEBITQJointLoader* loader = nullptr;
        status = joint->GetLoader(loader);
        if (loader) {
            status = loader->GetFrames(computed);
            if (status == S_OK)
                kinds.assign(computed.size(), ZEBTQFrameKind::World);
        }
    } else {
        const QELSharedHandle<ZEBTQBody> global = GlobalBodyOf(*joint);
        for (int i = 0; i < joint->GetLinkedBodyCount(); ++i) {
            QELSharedHandle<ZEBTQBody> body;
            if (FAILED(joint->GetLinkedBody(i, body)) || !body)
                continue;
            ZEBTQFrameKind::Enum kind = ZEBTQFrameKind::Identity;
            computed.push_back(body == global ? ZEBMathAxis() : BodyFrame(*joint, *body, rule, kind));
            kinds.push_back(kind);
        }
    }

    if (computed.size() != kinds.size()) {
        ZEBTQ_REPORT();
    } else {
        for (std::size_t i = 0; i < computed.size(); ++i) {
            const ZEBTQFrameKind::Enum kind = kinds[i];
            if (kind == ZEBTQFrameKind::Identity) {
                frames.push_back(ZEBMathAxis());
                continue;
            }
            if ((kind == ZEBTQFrameKind::World) == !local) {
                frames.push_back(computed[i]);
                continue;
            }
            // Into the other coordinates, through the placement of the frame's body; a frame without
            // a body (the loader gave more frames than the joint has bodies) is dropped.
            QELSharedHandle<ZEBTQBody> body;
            if (FAILED(joint->GetLinkedBody(static_cast<int>(i), body)) || !body)
                continue;
            const ZEBMathTransformation placement = PlacementOf(*body);
            if (!local) {
                frames.push_back(placement * computed[i]);
                continue;
            }
            // A placement without an inverse has no body coordinates: reported, the frame dropped.
            ZEBMathTransformation inverse;
            if (FAILED(placement.ComputeInverse(inverse))) {
                ZEBTQ_REPORT();
                continue;
            }
            frames.push_back(inverse * computed[i]);
        }
    }
    return frames.empty() ? status : S_OK;
}
