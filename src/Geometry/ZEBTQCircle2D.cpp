#include "ZEBTQEntities/ZEBTQCircle2D.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQCircle2D, ZEBTQGeometry2D, "F5A9A1B4-855E-4655-AA4D-FBC37C925813",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQCircle2D)

// "Circle2D": the planar base part, then the centre ("Cx", "Cy") and "radius"; a missing "radius"
// leaves the radius as it was.
template <> struct ZEBTQKind<ZEBTQCircle2D> {
    using Base = ZEBTQGeometry2D;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Circle2D";
    static constexpr auto rows = std::tuple{ZEBTQAnalyticCoordinatesRow(
        ZEBTQKeys<ZEBMathPoint2D>(
            {ZEBTQPlanarCenterKeys},
            ZEBTQAccess([](const ZEBTQCircle2D& c) { return std::tuple{c.m_center}; },
                        [](ZEBTQCircle2D& c, const ZEBMathPoint2D& center) { c.m_center = center; })),
        ZEBTQScalarKey(u"radius", &ZEBTQCircle2D::m_radius))};
};

ZEBTQCircle2D::ZEBTQCircle2D() = default;
// The centre and the radius are copied; the base part is a new one, without links.
ZEBTQCircle2D::ZEBTQCircle2D(const ZEBTQCircle2D& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry2D(), m_center(other.m_center), m_radius(other.m_radius) {}
ZEBTQCircle2D::~ZEBTQCircle2D() = default;

HRESULT ZEBTQCircle2D::SetCenter(const ZEBMathPoint2D& center) {
    m_center = center;
    return S_OK;
}

HRESULT ZEBTQCircle2D::GetCenter(ZEBMathPoint2D& center) const {
    center = m_center;
    return S_OK;
}

HRESULT ZEBTQCircle2D::SetRadius(double radius) {
    m_radius = radius;
    return S_OK;
}

HRESULT ZEBTQCircle2D::GetRadius(double& radius) const {
    radius = m_radius;
    return S_OK;
}

HRESULT ZEBTQCircle2D::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQCircle2D::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQCircle2D)
