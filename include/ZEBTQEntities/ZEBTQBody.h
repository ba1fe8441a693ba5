// The rigid body of the model.
#pragma once

#include "Mathematics/ZEBMath3x3Matrix.h"
#include "Mathematics/ZEBMathAxis.h"
#include "Mathematics/ZEBMathLine.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathTransformation.h"
#include "Mathematics/ZEBMathVector.h"
#include "WorldModel/QELBasicBody3D.h"
#include "ZEBTQEntities/ZEBITQBodyLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

class ZEBTQBody;
class ZEBTQConnector;
class ZEBTQDisplacementSensor;
class ZEBTQGeometry;
class ZEBTQJoint;
class ZEBTQShape;

// A rigid body: its placement, velocities and accelerations, mass properties, fixed and
// out-of-world flags, and the entities attached to it (geometries, joints, shapes, connectors, one
// displacement sensor, impacted child bodies). Each side of a link is set separately: the body never
// calls the partner's own link operation. Destroying a body makes every partner drop it.
//
// A body can mirror a world-model body (SetWDMBody): the world-model body then supplies the
// placement that GetPosition reports and receives the placements the body is given.
//
// Moving a body (UpdatePosition) posts event 9 on it and moves each impacted child body by the
// identity, so that the children's world-model bodies, displacement sensors and observers hear of
// the move. A body is never its own impacted child, and a move reaches each body once.
class ZEBTQ_API ZEBTQBody : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQBody, ZEBTQEntity)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQBody)
public:
    using PointWhereToComputeVelAndAcc = ZEBITQBodyLoader::PointWhereToComputeVelAndAcc;

    // The element "Body"; Deserialize takes the next "Body" child of the node it is given.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    ZEBTQ_DECLARE_LOADER(ZEBITQBodyLoader)

    // Placement ---------------------------------------------------------------------------------
    // The world-model body's placement when one is bound, else the stored one.
    HRESULT GetPosition(ZEBMathTransformation& placement) const;
    // Stores the placement and tells the loader the delta (placement x old^-1), then Unfix; with
    // `updateWorldModel` also the world-model body. Nothing happens when the delta is the identity.
    HRESULT SetPosition(const ZEBMathTransformation& placement, unsigned char updateWorldModel);
    // The placement becomes motion x placement; see the class comment.
    HRESULT UpdatePosition(const ZEBMathTransformation& motion, bool skipIfIdentity);
    // Hands the delta to the loader (then Unfix) without touching the stored placement.
    HRESULT ApplyBodyLoaderTransfo(const ZEBMathTransformation& delta);

    // Kinematics --------------------------------------------------------------------------------
    HRESULT SetVelocity(const ZEBMathVector& linear, const ZEBMathVector& angular);
    // E_FAIL, outputs untouched, until a velocity was set or read.
    HRESULT GetVelocity(ZEBMathVector& linear, ZEBMathVector& angular);
    // Lets the loader refresh the stored velocities first.
    HRESULT GetVelocity(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint& point);
    HRESULT SetAcceleration(const ZEBMathVector& linear, const ZEBMathVector& angular);
    HRESULT GetAcceleration(ZEBMathVector& linear, ZEBMathVector& angular);
    HRESULT GetAcceleration(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint& point);
    HRESULT GetVelocityAndAcceleration(ZEBMathVector& linearVelocity, ZEBMathVector& angularVelocity,
                                       ZEBMathVector& linearAcceleration, ZEBMathVector& angularAcceleration,
                                       ZEBMathPoint& point, unsigned char& flag, ZEBMathLine& line,
                                       PointWhereToComputeVelAndAcc where, const ZEBMathPoint* pointIn,
                                       QELSharedHandle<ZEBTQBody> referenceBody, const ZEBMathAxis* axis);
    HRESULT GetVelocityAndAcceleration(ZEBMathVector& linearVelocity, ZEBMathVector& angularVelocity,
                                       ZEBMathVector& linearAcceleration, ZEBMathVector& angularAcceleration,
                                       ZEBMathPoint& point, PointWhereToComputeVelAndAcc where,
                                       const ZEBMathPoint* pointIn, QELSharedHandle<ZEBTQBody> referenceBody,
                                       const ZEBMathAxis* axis);

    // Mass properties and flags -------------------------------------------------------------------
    HRESULT SetMass(double mass);
    HRESULT GetMass(double& mass) const;
    HRESULT SetCenterOfGravity(const ZEBMathPoint& centre);
    HRESULT GetCenterOfGravity(ZEBMathPoint& centre) const;
    HRESULT SetInertiaMatrix(const ZEBMath3x3Matrix& inertia);
    HRESULT GetInertiaMatrix(ZEBMath3x3Matrix& inertia) const;
    HRESULT SetOutOfWorld(bool outOfWorld);
    HRESULT IsOutOfWorld(bool& outOfWorld) const;
    // Raise or clear the fixed flag, then tell the loader; nothing when the flag is already so.
    void Fix();
    void Unfix();
    void SetFix(bool fixed);
    bool IsFixed() const;

    // World-model binding --------------------------------------------------------------------------
    // Takes the world-model body's placement and name (trimmed) and remembers its floating status.
    void SetWDMBody(QELSharedHandle<QELBasicBody3D>& worldModelBody);
    // Adds the child's world-model body under this body's world-model body.
    HRESULT AddBody(QELSharedHandle<ZEBTQBody>& child);
    // Sets the world-model body's floating flag to `floating`.
    HRESULT SetFloating(bool floating);
    HRESULT Restore_Initial_WDMBody_Floating_status();

    // Links ----------------------------------------------------------------------------------------
    // Add: null reported, E_FAIL; already there S_FALSE. Remove: null reported, E_FAIL; not there
    // S_FALSE. Get: out of range gives null and E_FAIL.
    HRESULT AddGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry);
    HRESULT LinkToJoint(const QELSharedHandle<ZEBTQJoint>& joint);
    HRESULT LinkToShape(const QELSharedHandle<ZEBTQShape>& shape);
    HRESULT LinkToConnector(const QELSharedHandle<ZEBTQConnector>& connector);
    // Also refuses the body itself (reported, E_FAIL).
    HRESULT AddImpactedChildBody(const QELSharedHandle<ZEBTQBody>& child);
    HRESULT RemoveGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry);
    HRESULT RemoveJoint(const QELSharedHandle<ZEBTQJoint>& joint);
    HRESULT RemoveShape(const QELSharedHandle<ZEBTQShape>& shape);
    HRESULT RemoveConnector(const QELSharedHandle<ZEBTQConnector>& connector);
    // Removes an impacted child body.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody>& child);
    HRESULT GetGeometry(int index, QELSharedHandle<ZEBTQGeometry>& geometry) const;
    HRESULT GetLinkedJoint(int index, QELSharedHandle<ZEBTQJoint>& joint) const;
    HRESULT GetLinkedShape(int index, QELSharedHandle<ZEBTQShape>& shape) const;
    HRESULT GetLinkedConnector(int index, QELSharedHandle<ZEBTQConnector>& connector) const;
    HRESULT GetImpactedChildBody(int index, QELSharedHandle<ZEBTQBody>& child) const;
    int GetGeometryCount() const;
    int GetLinkedJointCount() const;
    int GetLinkedShapeCount() const;
    int GetLinkedConnectorCount() const;
    int GetImpactedChildBodyCount() const;

    // Replaces the sensor (null clears it); the previous sensor is not told.
    HRESULT SetDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor>& sensor);
    HRESULT GetDisplacementSensor(QELSharedHandle<ZEBTQDisplacementSensor>& sensor) const;
    // Clears the sensor when it is that one; S_OK on every path.
    HRESULT RemoveDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor>& sensor);

protected:
    ZEBTQBody();
    // Copies the fixed flag, the placement, the kinematics and the mass properties; no links.
    ZEBTQBody(const ZEBTQBody& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQBody() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    void MoveBy(const ZEBMathTransformation& motion);

    ZEBTQLinkList<ZEBTQGeometry> m_geometries;
    ZEBTQLinkList<ZEBTQJoint> m_joints;
    ZEBTQLinkList<ZEBTQShape> m_shapes;
    ZEBTQLinkList<ZEBTQConnector> m_connectors;
    QELSharedHandle<ZEBTQDisplacementSensor> m_displacementSensor;
    ZEBTQLinkList<ZEBTQBody> m_impactedChildren;
    bool m_fixed = false;
    bool m_outOfWorld = false;
    ZEBMathTransformation m_placement;
    ZEBMathVector m_linearVelocity, m_angularVelocity;
    ZEBMathVector m_linearAcceleration, m_angularAcceleration;
    double m_mass = 0.0;
    ZEBMathPoint m_centerOfGravity;
    ZEBMath3x3Matrix m_inertia;
    QELSharedHandle<QELBasicBody3D> m_worldModelBody;
    bool m_initialFloating = false;
    bool m_velocitySet = false;
};
