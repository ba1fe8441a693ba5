#include "ZEBTQEntities/ZEBTQBody.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQLoaders.h"
#include "Common/ZEBTQReferences.h"
#include "Common/ZEBTQTransformElements.h"
#include "ZEBTQEntities/ZEBTQConnector.h"
#include "ZEBTQEntities/ZEBTQDisplacementSensor.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"
#include "ZEBTQEntities/ZEBTQShape.h"

#include <unordered_set>
#include <vector>

ZEBTQ_DEFINE_CLASS(ZEBTQBody, ZEBTQEntity, "DC8D8FB9-6ECD-4707-93D5-A11AF41E855B", ZEBTQ_ORPHAN_LINKS)
ZEBTQ_DEFINE_CREATABLE(ZEBTQBody)

ZEBTQBody::ZEBTQBody() = default;

ZEBTQBody::ZEBTQBody(const ZEBTQBody& other, QELDynamicObject::CopyMode)
    : ZEBTQEntity(), m_fixed(other.m_fixed), m_placement(other.m_placement),
      m_linearVelocity(other.m_linearVelocity), m_angularVelocity(other.m_angularVelocity),
      m_linearAcceleration(other.m_linearAcceleration), m_angularAcceleration(other.m_angularAcceleration),
      m_mass(other.m_mass), m_centerOfGravity(other.m_centerOfGravity), m_inertia(other.m_inertia) {}

ZEBTQBody::~ZEBTQBody() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQBody, ZEBITQBodyLoader)

// Placement -------------------------------------------------------------------------------------

HRESULT ZEBTQBody::GetPosition(ZEBMathTransformation& placement) const {
    if (m_worldModelBody)
        m_worldModelBody->GetPosition(placement);
    else
        placement = m_placement;
    return S_OK;
}

HRESULT ZEBTQBody::SetPosition(const ZEBMathTransformation& placement, unsigned char updateWorldModel) {
    ZEBMathTransformation delta;
    ZEBMathTransformation inverse;
    if (m_placement.Inverse(inverse)) {
        delta = placement * inverse;
        if (delta.IsIdentity())
            return S_OK;
    }
    m_placement = placement;
    ZEBITQBodyLoader* loader = nullptr;
    HRESULT result = GetLoader(loader);
    if (loader) {
        if (FAILED(loader->ApplyTransfo(delta)))
            ZEBTQ_REPORT();
        result = loader->Unfix();
    }
    if (!updateWorldModel)
        return result;
    if (m_worldModelBody && FAILED(m_worldModelBody->SetPosition(placement)))
        ZEBTQ_REPORT();
    return S_OK;
}

HRESULT ZEBTQBody::UpdatePosition(const ZEBMathTransformation& motion, bool skipIfIdentity) {
    if (skipIfIdentity && motion.IsIdentity())
        return S_OK;
    // Depth first, each body's impacted children in link order as they stand once the body has
    // moved, and each body once however the links are drawn. The bodies still to move wait on a
    // stack of their own (the next one on top), so a chain as long as a file makes it takes no call
    // level per body.
    std::unordered_set<const ZEBTQBody*> visited{this};
    std::vector<QELSharedHandle<ZEBTQBody>> pending;
    const auto moveAndQueueChildren = [&pending](ZEBTQBody& body, const ZEBMathTransformation& by) {
        body.MoveBy(by);
        const std::vector<QELSharedHandle<ZEBTQBody>>& children = body.m_impactedChildren.items();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    };
    moveAndQueueChildren(*this, motion);
    const ZEBMathTransformation identity;
    while (!pending.empty()) {
        const QELSharedHandle<ZEBTQBody> body = std::move(pending.back());
        pending.pop_back();
        if (visited.insert(body.get()).second)
            moveAndQueueChildren(*body, identity);
    }
    return S_OK;
}

// One body's own part of a move: its placement, its world-model body, its displacement sensor and
// the event.
void ZEBTQBody::MoveBy(const ZEBMathTransformation& motion) {
    m_placement = motion * m_placement;
    if (m_worldModelBody && FAILED(m_worldModelBody->SetPosition(m_placement)))
        ZEBTQ_REPORT();
    if (m_displacementSensor && m_displacementSensor->IsActive()) {
        ZEBMathTransformation displacement;
        m_displacementSensor->GetDisplacement(displacement);
        m_displacementSensor->SetDisplacement(motion * displacement);
    }
    NotifyUpdate();
}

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
    m_linearVelocity = linear;
    m_angularVelocity = angular;
    ZEBITQBodyLoader* loader = nullptr;
    if (FAILED(GetLoader(loader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_velocitySet = true;
    return loader ? loader->SetVelocity(linear, angular) : S_OK;
}

HRESULT ZEBTQBody::GetVelocity(ZEBMathVector& linear, ZEBMathVector& angular) {
    if (!m_velocitySet)
        return E_FAIL;
    linear = m_linearVelocity;
    angular = m_angularVelocity;
    return S_OK;
}

// Lets the loader refresh stored fields in place; E_FAIL only when the loader cannot be fetched.
template <class Refresh> HRESULT ZEBTQBody::RefreshFromLoader(Refresh refresh) {
    ZEBITQBodyLoader* loader = nullptr;
    if (FAILED(GetLoader(loader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (loader && FAILED(refresh(*loader)))
        ZEBTQ_REPORT();
    return S_OK;
}

HRESULT ZEBTQBody::GetVelocity(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint& point) {
    if (FAILED(RefreshFromLoader([&](ZEBITQBodyLoader& loader) {
            return loader.GetVelocity(m_linearVelocity, m_angularVelocity, point);
        })))
        return E_FAIL;
    linear = m_linearVelocity;
    angular = m_angularVelocity;
    return S_OK;
}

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
    if (FAILED(RefreshFromLoader([&](ZEBITQBodyLoader& loader) {
            return loader.GetAcceleration(m_linearAcceleration, m_angularAcceleration, point);
        })))
        return E_FAIL;
    linear = m_linearAcceleration;
    angular = m_angularAcceleration;
    return S_OK;
}

HRESULT ZEBTQBody::GetVelocityAndAcceleration(ZEBMathVector& linearVelocity, ZEBMathVector& angularVelocity,
                                              ZEBMathVector& linearAcceleration,
                                              ZEBMathVector& angularAcceleration, ZEBMathPoint& point,
                                              unsigned char& flag, ZEBMathLine& line,
                                              PointWhereToComputeVelAndAcc where, const ZEBMathPoint* pointIn,
                                              QELSharedHandle<ZEBTQBody> referenceBody,
                                              const ZEBMathAxis* axis) {
    if (FAILED(RefreshFromLoader([&](ZEBITQBodyLoader& loader) {
            return loader.GetVelocityAndAcceleration(
                m_linearVelocity, m_angularVelocity, m_linearAcceleration, m_angularAcceleration, point, flag,
                line, where, pointIn, QELSharedHandle<ZEBTQBody>(referenceBody), axis);
        })))
        return E_FAIL;
    linearVelocity = m_linearVelocity;
    angularVelocity = m_angularVelocity;
    linearAcceleration = m_linearAcceleration;
    angularAcceleration = m_angularAcceleration;
    return S_OK;
}

HRESULT ZEBTQBody::GetVelocityAndAcceleration(ZEBMathVector& linearVelocity, ZEBMathVector& angularVelocity,
                                              ZEBMathVector& linearAcceleration,
                                              ZEBMathVector& angularAcceleration, ZEBMathPoint& point,
                                              PointWhereToComputeVelAndAcc where, const ZEBMathPoint* pointIn,
                                              QELSharedHandle<ZEBTQBody> referenceBody,
                                              const ZEBMathAxis* axis) {
    unsigned char flag = 0;
    ZEBMathLine line;
    return GetVelocityAndAcceleration(linearVelocity, angularVelocity, linearAcceleration,
                                      angularAcceleration, point, flag, line, where, pointIn,
                                      std::move(referenceBody), axis);
}

// Mass properties and flags -----------------------------------------------------------------------

HRESULT ZEBTQBody::SetMass(double mass) {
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
    if (m_fixed == fixed)
        return;
    m_fixed = fixed;
    ZEBITQBodyLoader* loader = nullptr;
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
void eraseFirst(std::u16string& text, const std::u16string& part) {
    const std::size_t at = text.find(part);
    if (at != std::u16string::npos)
        text.erase(at, part.size());
}
} // namespace

void ZEBTQBody::SetWDMBody(QELSharedHandle<QELBasicBody3D>& worldModelBody) {
    if (!worldModelBody)
        return;
    worldModelBody->GetPosition(m_placement);
    std::u16string name = worldModelBody->getEntityName(1, QELBasicEntity::ExternalNameSeparator);
    setEntityName(name);
    m_worldModelBody = worldModelBody;
    m_initialFloating = worldModelBody->isFloating();
    // The world model's external names carry an 18-character prefix and work-state markers.
    name.erase(0, std::min<std::size_t>(18, name.size()));
    eraseFirst(name, u"---IN_WORK");
    eraseFirst(name, u"--- IN_WORK");
    setEntityName(name);
}

HRESULT ZEBTQBody::AddBody(QELSharedHandle<ZEBTQBody>& child) {
    if (m_worldModelBody && child)
        m_worldModelBody->addBody(QELSharedHandle<QELBasicBody3D>(child->m_worldModelBody));
    return S_OK;
}

HRESULT ZEBTQBody::SetFloating(bool floating) {
    if (m_worldModelBody)
        m_worldModelBody->setFloating(floating);
    return S_OK;
}

HRESULT ZEBTQBody::Restore_Initial_WDMBody_Floating_status() {
    if (m_worldModelBody)
        m_worldModelBody->setFloating(m_initialFloating);
    return S_OK;
}

// Links -----------------------------------------------------------------------------------------

HRESULT ZEBTQBody::AddGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return ZEBTQAddLink(m_geometries, geometry);
}
HRESULT ZEBTQBody::LinkToJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    return ZEBTQAddLink(m_joints, joint);
}
HRESULT ZEBTQBody::LinkToShape(const QELSharedHandle<ZEBTQShape>& shape) {
    return ZEBTQAddLink(m_shapes, shape);
}
HRESULT ZEBTQBody::LinkToConnector(const QELSharedHandle<ZEBTQConnector>& connector) {
    return ZEBTQAddLink(m_connectors, connector);
}
HRESULT ZEBTQBody::AddImpactedChildBody(const QELSharedHandle<ZEBTQBody>& child) {
    if (child.get() == this) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return ZEBTQAddLink(m_impactedChildren, child);
}
HRESULT ZEBTQBody::RemoveGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return ZEBTQRemoveLink(m_geometries, geometry);
}
HRESULT ZEBTQBody::RemoveJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    return ZEBTQRemoveLink(m_joints, joint);
}
HRESULT ZEBTQBody::RemoveShape(const QELSharedHandle<ZEBTQShape>& shape) {
    return ZEBTQRemoveLink(m_shapes, shape);
}
HRESULT ZEBTQBody::RemoveConnector(const QELSharedHandle<ZEBTQConnector>& connector) {
    return ZEBTQRemoveLink(m_connectors, connector);
}
HRESULT ZEBTQBody::RemoveBody(const QELSharedHandle<ZEBTQBody>& child) {
    return ZEBTQRemoveLink(m_impactedChildren, child);
}
HRESULT ZEBTQBody::GetGeometry(int index, QELSharedHandle<ZEBTQGeometry>& geometry) const {
    return ZEBTQGetLink(m_geometries, index, geometry);
}
HRESULT ZEBTQBody::GetLinkedJoint(int index, QELSharedHandle<ZEBTQJoint>& joint) const {
    return ZEBTQGetLink(m_joints, index, joint);
}
HRESULT ZEBTQBody::GetLinkedShape(int index, QELSharedHandle<ZEBTQShape>& shape) const {
    return ZEBTQGetLink(m_shapes, index, shape);
}
HRESULT ZEBTQBody::GetLinkedConnector(int index, QELSharedHandle<ZEBTQConnector>& connector) const {
    return ZEBTQGetLink(m_connectors, index, connector);
}
HRESULT ZEBTQBody::GetImpactedChildBody(int index, QELSharedHandle<ZEBTQBody>& child) const {
    return ZEBTQGetLink(m_impactedChildren, index, child);
}
int ZEBTQBody::GetGeometryCount() const {
    return m_geometries.size();
}
int ZEBTQBody::GetLinkedJointCount() const {
    return m_joints.size();
}
int ZEBTQBody::GetLinkedShapeCount() const {
    return m_shapes.size();
}
int ZEBTQBody::GetLinkedConnectorCount() const {
    return m_connectors.size();
}
int ZEBTQBody::GetImpactedChildBodyCount() const {
    return m_impactedChildren.size();
}

HRESULT ZEBTQBody::SetDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor>& sensor) {
    m_displacementSensor = sensor;
    return S_OK;
}

HRESULT ZEBTQBody::GetDisplacementSensor(QELSharedHandle<ZEBTQDisplacementSensor>& sensor) const {
    sensor = m_displacementSensor;
    return m_displacementSensor ? S_OK : E_FAIL;
}

HRESULT ZEBTQBody::RemoveDisplacementSensor(const QELSharedHandle<ZEBTQDisplacementSensor>& sensor) {
    if (!sensor) {
        ZEBTQ_REPORT();
        return S_OK;
    }
    if (m_displacementSensor == sensor)
        m_displacementSensor = nullptr;
    return S_OK;
}

HRESULT ZEBTQBody::RemoveParent() {
    const QELSharedHandle<ZEBTQBody> self(this);
    if (m_displacementSensor) {
        const QELSharedHandle<ZEBTQDisplacementSensor> sensor = std::exchange(m_displacementSensor, nullptr);
        const HRESULT status = sensor->RemoveBody(self);
        if (FAILED(status))
            return status;
    }
    HRESULT status = ZEBTQAskEach(m_geometries, S_OK, [&](const auto& g) { return g->RemoveBody(self); });
    if (FAILED(status))
        return status;
    status = ZEBTQAskEach(m_joints, S_OK, [&](const auto& j) { return j->RemoveBody(self); });
    if (FAILED(status))
        return status;
    status = ZEBTQAskEach(m_shapes, S_OK, [&](const auto& s) { return s->RemoveBody(self); });
    if (FAILED(status))
        return status;
    status = ZEBTQAskEach(m_connectors, S_OK, [&](const auto& c) { return c->RemoveBody(self); });
    if (FAILED(status))
        return status;
    return ZEBTQAskEach(m_impactedChildren, S_OK, [&](const auto& child) { return child->RemoveBody(self); });
}

void ZEBTQBody::ClearContainers() {
    m_geometries.clear();
    m_joints.clear();
    m_shapes.clear();
    m_connectors.clear();
    m_impactedChildren.clear();
}

// Writing and reading -----------------------------------------------------------------------------

namespace {
// A group element holding two named vectors.
void writeVectorPair(ZEBTQSerializer* body, const char16_t* group, const char16_t* firstName,
                     const ZEBMathVector& first, const char16_t* secondName, const ZEBMathVector& second) {
    ZEBTQSerializer* element = nullptr;
    if (FAILED(body->AddElement(group, element)) || !element) {
        ZEBTQ_REPORT();
        return;
    }
    ZEBTQSerializationServices::Serialize(element, first, firstName);
    ZEBTQSerializationServices::Serialize(element, second, secondName);
}

// Reads a vector whose missing components count as 0; false when its element is missing.
bool readVector(const ZEBTQDeserializer* parent, const char16_t* name, ZEBMathVector& vector) {
    ZEBMathVector read;
    if (FAILED(ZEBTQSerializationServices::Deserialize(parent, name, ZEBTQIdentifierMap(), read)))
        return false;
    vector = read;
    return true;
}

bool anyNonZero(const ZEBMathVector& v) {
    return v.GetX() != 0.0 || v.GetY() != 0.0 || v.GetZ() != 0.0;
}
} // namespace

HRESULT ZEBTQBody::Serialize(ZEBTQSerializer* node) const {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    std::u16string version;
    if (FAILED(node->GetVersion(version))) {
        ZEBTQ_REPORT();
        version.clear();
    }
    ZEBTQSerializer* body = nullptr;
    if (FAILED(node->AddElement(u"Body", body)) || !body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (FAILED(ZEBTQEntity::Serialize(body))) {
        ZEBTQ_REPORT();
    } else {
        ZEBTQSerializer* position = nullptr;
        if (FAILED(body->AddElement(u"Position", position)) || !position) {
            ZEBTQ_REPORT();
        } else {
            ZEBMathTransformation placement;
            GetPosition(placement);
            ZEBTQWriteTransformation(position, placement);
        }
        writeVectorPair(body, u"Velocity", u"LinearVelocity", m_linearVelocity, u"AngularVelocity",
                        m_angularVelocity);
        writeVectorPair(body, u"Acceleration", u"LinearAcceleration", m_linearAcceleration,
                        u"AngularAcceleration", m_angularAcceleration);
        ZEBTQSerializer* weight = nullptr;
        if (FAILED(body->AddElement(u"Weight", weight)) || !weight) {
            ZEBTQ_REPORT();
        } else {
            ZEBTQSerializer* child = nullptr;
            if (FAILED(weight->AddElement(u"Mass", child, m_mass)))
                ZEBTQ_REPORT();
            ZEBTQSerializationServices::Serialize(weight, m_centerOfGravity, u"COG");
            ZEBTQSerializer* inertia = nullptr;
            if (FAILED(weight->AddElement(u"InertiaMatrix", inertia)) || !inertia)
                ZEBTQ_REPORT();
            else
                ZEBTQWriteMatrixColumns(inertia, m_inertia);
        }
        if (FAILED(body->AddAttribute(u"is_fixed", m_fixed ? u"yes" : u"no")))
            ZEBTQ_REPORT();
        ZEBTQSerializer* child = nullptr;
        if (version >= u"V2.1" && FAILED(body->AddElement(u"OutOfWorld", child, m_outOfWorld)))
            ZEBTQ_REPORT();
    }
    ZEBTQWriteReferenceList(body, u"Geometries", u"Geometry", m_geometries);
    ZEBTQWriteReferenceList(body, u"Joints", u"Joint", m_joints);
    ZEBTQWriteReferenceList(body, u"Shapes", u"Shape", m_shapes);
    ZEBTQWriteReferenceList(body, u"Connectors", u"Connector", m_connectors);
    if (m_displacementSensor)
        ZEBTQWriteReference(body, u"DisplacementSensor", *m_displacementSensor);
    ZEBTQWriteReferenceList(body, u"ImpactedChildrenBodies", u"ImpactedChildBody", m_impactedChildren);
    return S_OK;
}

HRESULT ZEBTQBody::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    std::u16string version;
    if (FAILED(node->GetVersion(version))) {
        ZEBTQ_REPORT();
        version.clear();
    }
    ZEBTQDeserializer* body = nullptr;
    node->GetElement(u"Body", body);
    if (!body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (FAILED(ZEBTQEntity::Deserialize(body, map))) {
        ZEBTQ_REPORT();
    } else {
        ZEBTQDeserializer* position = nullptr;
        body->GetElement(u"Position", position);
        if (!position) {
            ZEBTQ_REPORT();
        } else if (FAILED(SetPosition(ZEBTQReadTransformation(position), 1))) {
            ZEBTQ_REPORT();
        }

        ZEBTQDeserializer* group = nullptr;
        body->GetElement(u"Velocity", group);
        if (!group) {
            ZEBTQ_REPORT();
        } else {
            // Any non-zero component tells that a velocity was set, negative ones included.
            if (readVector(group, u"LinearVelocity", m_linearVelocity))
                m_velocitySet |= anyNonZero(m_linearVelocity);
            if (readVector(group, u"AngularVelocity", m_angularVelocity))
                m_velocitySet |= anyNonZero(m_angularVelocity);
        }

        group = nullptr;
        body->GetElement(u"Acceleration", group);
        if (!group) {
            ZEBTQ_REPORT();
        } else {
            readVector(group, u"LinearAcceleration", m_linearAcceleration);
            readVector(group, u"AngularAcceleration", m_angularAcceleration);
        }

        ZEBTQDeserializer* weight = nullptr;
        body->GetElement(u"Weight", weight);
        if (!weight) {
            ZEBTQ_REPORT();
        } else {
            ZEBTQDeserializer* child = nullptr;
            if (FAILED(weight->GetElement(u"Mass", child, m_mass)))
                ZEBTQ_REPORT();
            ZEBMathPoint centre;
            if (SUCCEEDED(
                    ZEBTQSerializationServices::Deserialize(weight, u"COG", ZEBTQIdentifierMap(), centre)))
                m_centerOfGravity = centre;
            ZEBTQDeserializer* inertia = nullptr;
            weight->GetElement(u"InertiaMatrix", inertia);
            if (!inertia)
                ZEBTQ_REPORT();
            else
                m_inertia = ZEBTQReadMatrixColumns(inertia);
        }

        std::u16string fixed;
        if (FAILED(body->GetAttribute(u"is_fixed", fixed)))
            ZEBTQ_REPORT();
        else
            SetFix(fixed == u"yes");

        if (version >= u"V2.1") {
            ZEBTQDeserializer* child = nullptr;
            if (FAILED(body->GetElement(u"OutOfWorld", child, m_outOfWorld)))
                ZEBTQ_REPORT();
        }
    }
    ZEBTQReadLinkList<ZEBTQGeometry>(
        body, u"Geometries", u"Geometry", map,
        [this](const QELSharedHandle<ZEBTQGeometry>& g) { return AddGeometry(g); });
    ZEBTQReadLinkList<ZEBTQJoint>(body, u"Joints", u"Joint", map,
                                  [this](const QELSharedHandle<ZEBTQJoint>& j) { return LinkToJoint(j); });
    ZEBTQReadLinkList<ZEBTQShape>(body, u"Shapes", u"Shape", map,
                                  [this](const QELSharedHandle<ZEBTQShape>& s) { return LinkToShape(s); });
    ZEBTQReadLinkList<ZEBTQConnector>(
        body, u"Connectors", u"Connector", map,
        [this](const QELSharedHandle<ZEBTQConnector>& c) { return LinkToConnector(c); });
    if (const QELSharedHandle<ZEBTQEntity> sensor = ZEBTQReadReference(body, u"DisplacementSensor", map))
        m_displacementSensor = QELSharedHandle<ZEBTQDisplacementSensor>(sensor);
    ZEBTQReadLinkList<ZEBTQBody>(
        body, u"ImpactedChildrenBodies", u"ImpactedChildBody", map,
        [this](const QELSharedHandle<ZEBTQBody>& b) { return AddImpactedChildBody(b); });
    return S_OK;
}
