/*
 * Wraps one ZEBMathPoint, copied whole by SetPoint and GetPoint and carried to and from the
 * element by a pair of accessors.
 */
#include "ZEBTQEntities/ZEBTQPoint.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQPoint, ZEBTQGeometry, "0F73E9C4-70E1-4c45-B6A5-9A528EF579D2", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQPoint)

// "Point": the base part, then the point as "Ox", "Oy", "Oz".
template <> struct ZEBTQKind<ZEBTQPoint> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Point";
    // The getter returns a std::tuple because the key group takes its values as a list, here a
    // list of one. The tuple holds a copy of the point, and the setter assigns m_point directly,
    // without SetPoint.
    static constexpr auto rows = std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQKeys<ZEBMathPoint>(
        {ZEBTQOriginKeys},
        ZEBTQAccess([](const ZEBTQPoint& p) { return std::tuple{p.m_point}; },
                    [](ZEBTQPoint& p, const ZEBMathPoint& point) { p.m_point = point; })))};
};

ZEBTQPoint::ZEBTQPoint() = default;
// The base part is default-built and the source's point is not taken here.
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
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQPoint::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQPoint)
