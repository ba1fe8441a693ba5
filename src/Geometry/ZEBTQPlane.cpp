#include "ZEBTQEntities/ZEBTQPlane.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQPlane, ZEBTQGeometry, "3E9E426D-0006-4927-B66F-ABA768A7698A", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQPlane)

ZEBTQPlane::ZEBTQPlane() = default;
ZEBTQPlane::ZEBTQPlane(const ZEBTQPlane&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQPlane::~ZEBTQPlane() = default;

HRESULT ZEBTQPlane::SetPlane(const ZEBMathPlane& plane) {
    m_plane = plane;
    return S_OK;
}

HRESULT ZEBTQPlane::GetPlane(ZEBMathPlane& plane) const {
    plane = m_plane;
    return S_OK;
}

HRESULT ZEBTQPlane::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteAnalyticElement(*this, node, u"Plane", [this](ZEBTQCoordinatesWriter& out) {
        out.Write(ZEBTQOriginKeys, m_plane.GetOrigin());
        out.Write(ZEBTQNormalKeys, m_plane.GetNormal());
    });
}

HRESULT ZEBTQPlane::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadAnalyticElement(*this, node, map, u"Plane", [this](ZEBTQCoordinatesReader& in) {
        const ZEBMathPoint origin = in.ReadPoint(ZEBTQOriginKeys);
        const ZEBMathVector normal = in.ReadVector(ZEBTQNormalKeys);
        m_plane = ZEBMathPlane(origin, normal);
    });
}
