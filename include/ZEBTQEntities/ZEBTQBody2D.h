// The planar rigid body of the model.
#pragma once

#include "Mathematics/ZEBMath2x2Matrix.h"
#include "Mathematics/ZEBMathAxis2D.h"
#include "Mathematics/ZEBMathPoint2D.h"
#include "Mathematics/ZEBMathTransformation.h"
#include "Mathematics/ZEBMathTransformation2D.h"
#include "Mathematics/ZEBMathVector2D.h"
#include "ZEBTQEntities/ZEBTQBody.h"

class ZEBTQBody2D;
class ZEBTQDisplacementSensor2D;
class ZEBTQGeometry2D;
class ZEBTQJoint2D;
class ZEBTQShape2D;
class ZEBTQSketch;

// Implemented by the host: the solver side of a planar body. The body loader is a virtual base, so
// that the planar body reaches the same object's Unfix after every ApplyTransfo2D. The library calls
// only these operations.
class ZEBTQ_API ZEBITQBody2DLoader : public virtual ZEBITQEntityLoader, public virtual ZEBITQBodyLoader {
public:
    // The body moved in its plane by `delta` (new placement = delta x old placement).
    virtual HRESULT ApplyTransfo2D(const ZEBMathTransformation2D& delta) = 0;
    using ZEBITQBodyLoader::SetVelocity;
    virtual HRESULT SetVelocity(const ZEBMathVector2D& linear, const double& angular) = 0;
    // Refresh the given values in place.
    using ZEBITQBodyLoader::GetVelocity;
    virtual HRESULT GetVelocity(ZEBMathVector2D& linear, double& angular, ZEBMathPoint2D& point) = 0;
    using ZEBITQBodyLoader::GetAcceleration;
    virtual HRESULT GetAcceleration(ZEBMathVector2D& linear, double& angular, ZEBMathPoint2D& point) = 0;
    using ZEBITQBodyLoader::GetVelocityAndAcceleration;
    virtual HRESULT
    GetVelocityAndAcceleration(ZEBMathVector2D& linearVelocity, double& angularVelocity,
                               ZEBMathVector2D& linearAcceleration, double& angularAcceleration,
                               ZEBMathPoint2D& point, unsigned char& flag, ZEBMathPoint2D& secondPoint,
                               PointWhereToComputeVelAndAcc where, const ZEBMathPoint2D* pointIn,
                               QELSharedHandle<ZEBTQBody2D> referenceBody, const ZEBMathAxis2D* axis) = 0;
    virtual HRESULT Fix2D() = 0;
    virtual HRESULT Unfix2D() = 0;
    virtual HRESULT Fix3D() = 0;
    virtual HRESULT Unfix3D() = 0;
    virtual HRESULT ActivateVelocityAndAccelerationComputationForKIN() = 0;
};

// A body that moves in the plane of a sketch. Beside the state it inherits from ZEBTQBody it keeps a
// planar one of its own: a planar placement, the 3D placement of its plane, planar kinematics and
// mass properties, a planar and a spatial fixed flag (both apart from the body's fixed flag), a
// sketch, one planar displacement sensor and lists of planar geometries, joints, shapes and
// impacted child bodies. The planar operations hide the body's operations of the same names; the
// inherited 3D state and lists stay reachable through ZEBTQBody. Orphaning, clearing, writing and
// reading act on the planar links and state only, so destroying a planar body leaves its 3D links.
//
// Moving in the plane (UpdatePosition) posts event 9 and moves each planar impacted child by the
// identity, depth first in link order, each body once; moving the plane (Update3DPosition) posts on
// the body alone. A planar body is never its own impacted child.
class ZEBTQ_API ZEBTQBody2D : public ZEBTQBody {
    ZEBTQ_DECLARE_CLASS(ZEBTQBody2D, ZEBTQBody)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQBody2D)
public:
    // The element "Body2D"; Deserialize takes the next "Body2D" child of the node it is given.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    using ZEBTQBody::GetLoader;
    virtual HRESULT GetLoader(ZEBITQBody2DLoader*& loader) const;

    // Placements ----------------------------------------------------------------------------------
    HRESULT GetPosition(ZEBMathTransformation2D& placement) const;
    // Stores the placement and tells the planar loader the delta (placement x old^-1), then the
    // loader's Unfix, whose status it answers. Nothing happens when the delta is the identity (a
    // similitude that is a scaling of ratio 1: a pure translation is not).
    HRESULT SetPosition(const ZEBMathTransformation2D& placement);
    // The planar placement becomes motion x placement; see the class comment.
    HRESULT UpdatePosition(const ZEBMathTransformation2D& motion, bool skipIfIdentity);
    // The plane placement becomes motion x plane placement; posts event 9.
    HRESULT Update3DPosition(const ZEBMathTransformation& motion, bool skipIfIdentity);
    HRESULT Set3DPosition(const ZEBMathTransformation& placement);
    HRESULT Get3DPosition(ZEBMathTransformation& placement) const;
    // Hands the delta to the planar loader (then Unfix) without touching the stored placement.
    HRESULT ApplyBody2DLoaderTransfo(const ZEBMathTransformation2D& delta);

    // Kinematics ----------------------------------------------------------------------------------
    HRESULT SetVelocity(const ZEBMathVector2D& linear, const double& angular);
    // E_FAIL, outputs untouched, until a velocity was set or read.
    HRESULT GetVelocity(ZEBMathVector2D& linear, double& angular);
    // Lets the planar loader refresh the stored values first.
    HRESULT GetVelocity(ZEBMathVector2D& linear, double& angular, ZEBMathPoint2D& point);
    HRESULT SetAcceleration(const ZEBMathVector2D& linear, const double& angular);
    HRESULT GetAcceleration(ZEBMathVector2D& linear, double& angular);
    HRESULT GetAcceleration(ZEBMathVector2D& linear, double& angular, ZEBMathPoint2D& point);
    HRESULT GetVelocityAndAcceleration(ZEBMathVector2D& linearVelocity, double& angularVelocity,
                                       ZEBMathVector2D& linearAcceleration, double& angularAcceleration,
                                       ZEBMathPoint2D& point, unsigned char& flag,
                                       ZEBMathPoint2D& secondPoint, PointWhereToComputeVelAndAcc where,
                                       const ZEBMathPoint2D* pointIn,
                                       QELSharedHandle<ZEBTQBody2D> referenceBody, const ZEBMathAxis2D* axis);
    HRESULT GetVelocityAndAcceleration(ZEBMathVector2D& linearVelocity, double& angularVelocity,
                                       ZEBMathVector2D& linearAcceleration, double& angularAcceleration,
                                       ZEBMathPoint2D& point, PointWhereToComputeVelAndAcc where,
                                       const ZEBMathPoint2D* pointIn,
                                       QELSharedHandle<ZEBTQBody2D> referenceBody, const ZEBMathAxis2D* axis);
    void ActivateVelocityAndAccelerationComputationForKIN();

    // Mass properties and flags -------------------------------------------------------------------
    // The planar mass, apart from the body's.
    HRESULT SetMass(double mass);
    HRESULT GetMass(double& mass) const;
    HRESULT SetCenterOfGravity(const ZEBMathPoint2D& centre);
    HRESULT GetCenterOfGravity(ZEBMathPoint2D& centre) const;
    HRESULT SetInertiaMatrix(const ZEBMath2x2Matrix& inertia);
    HRESULT GetInertiaMatrix(ZEBMath2x2Matrix& inertia) const;
    // Raise or clear the planar (spatial) fixed flag, then tell the planar loader; nothing when the
    // flag is already so.
    void Fix2D();
    void Unfix2D();
    void Fix3D();
    void Unfix3D();
    void SetFix2D(bool fixed);
    void SetFix3D(bool fixed);
    bool IsFixed2D() const;
    bool IsFixed3D() const;

    // Sketch and planar displacement sensor ---------------------------------------------------------
    // Null: reported, E_FAIL, the stored sketch kept.
    HRESULT SetSketch(const QELSharedHandle<ZEBTQSketch>& sketch);
    HRESULT GetSketch(QELSharedHandle<ZEBTQSketch>& sketch) const;
    // Replaces the sensor (null clears it); the previous sensor is not told.
    HRESULT SetDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor2D>& sensor);
    HRESULT GetDisplacementSensor(QELSharedHandle<ZEBTQDisplacementSensor2D>& sensor) const;
    // Null: reported, E_FAIL; another sensor: S_FALSE; the stored one is cleared, S_OK.
    HRESULT RemoveDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor2D>& sensor);

    // Planar links -----------------------------------------------------------------------------------
    // Add: null reported, E_FAIL; already there S_FALSE. Remove: null reported, E_FAIL; not there
    // S_FALSE. Get: out of range gives null and E_FAIL.
    HRESULT AddGeometry(const QELSharedHandle<ZEBTQGeometry2D>& geometry);
    HRESULT LinkToJoint(const QELSharedHandle<ZEBTQJoint2D>& joint);
    HRESULT LinkToShape(const QELSharedHandle<ZEBTQShape2D>& shape);
    // Also refuses the body itself (reported, E_FAIL).
    HRESULT AddImpactedChildBody(const QELSharedHandle<ZEBTQBody2D>& child);
    HRESULT RemoveGeometry(const QELSharedHandle<ZEBTQGeometry2D>& geometry);
    HRESULT RemoveJoint(const QELSharedHandle<ZEBTQJoint2D>& joint);
    HRESULT RemoveShape(const QELSharedHandle<ZEBTQShape2D>& shape);
    // Removes a planar impacted child body.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody2D>& child);
    HRESULT GetGeometry(int index, QELSharedHandle<ZEBTQGeometry2D>& geometry) const;
    HRESULT GetLinkedJoint(int index, QELSharedHandle<ZEBTQJoint2D>& joint) const;
    HRESULT GetLinkedShape(int index, QELSharedHandle<ZEBTQShape2D>& shape) const;
    HRESULT GetImpactedChildBody(int index, QELSharedHandle<ZEBTQBody2D>& child) const;
    int GetGeometryCount() const;
    int GetLinkedJointCount() const;
    int GetLinkedShapeCount() const;
    int GetImpactedChildBodyCount() const;

protected:
    ZEBTQBody2D();
    // Copies both fixed flags, the planar mass properties, both placements and the planar
    // kinematics onto a default body part; no links, no sketch, no sensor, no velocity set.
    ZEBTQBody2D(const ZEBTQBody2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQBody2D() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    static bool IsIdentity2D(const ZEBMathTransformation2D& transformation);
    void MoveBy(const ZEBMathTransformation2D& motion);
    void SetFlag(bool ZEBTQBody2D::*flag, bool fixed, HRESULT (ZEBITQBody2DLoader::*tell)());

    QELSharedHandle<ZEBTQSketch> m_sketch;
    ZEBTQLinkList<ZEBTQGeometry2D> m_geometries2D;
    QELSharedHandle<ZEBTQDisplacementSensor2D> m_displacementSensor2D;
    ZEBTQLinkList<ZEBTQJoint2D> m_joints2D;
    ZEBTQLinkList<ZEBTQBody2D> m_impactedChildren2D;
    ZEBTQLinkList<ZEBTQShape2D> m_shapes2D;
    bool m_fixed2D = false;
    bool m_fixed3D = false;
    ZEBMath2x2Matrix m_inertia2D;
    ZEBMathPoint2D m_centerOfGravity2D;
    double m_mass2D = 0.0;
    ZEBMathTransformation2D m_placement2D;
    ZEBMathTransformation m_planePlacement;
    ZEBMathVector2D m_linearVelocity2D;
    double m_angularVelocity2D = 0.0;
    ZEBMathVector2D m_linearAcceleration2D;
    double m_angularAcceleration2D = 0.0;
    bool m_velocitySet2D = false;
};
