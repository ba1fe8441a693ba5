#include "ZEBTQEntities/ZEBTQPoint.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQPoint, ZEBTQGeometry, "0F73E9C4-70E1-4c45-B6A5-9A528EF579D2", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQPoint)

ZEBTQPoint::ZEBTQPoint() = default;
ZEBTQPoint::ZEBTQPoint(const ZEBTQPoint&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQPoint::~ZEBTQPoint() = default;

HRESULT ZEBTQPoint::SetPoint(const ZEBMathPoint& point) {
    m_point = point;
    return S_OK;
}

HRESULT ZEBTQPoint::GetPoint(ZEBMathPoint& point) const {
    point = m_point;
    return S_OK;
}

HRESULT ZEBTQPoint::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteAnalyticElement(
        *this, node, u"Point", [this](ZEBTQCoordinatesWriter& out) { out.Write(ZEBTQOriginKeys, m_point); });
}

HRESULT ZEBTQPoint::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadAnalyticElement(*this, node, map, u"Point", [this](ZEBTQCoordinatesReader& in) {
        m_point = in.ReadPoint(ZEBTQOriginKeys);
    });
}
