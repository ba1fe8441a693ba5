/*
 * Wraps one ZEBMathPoint2D on top of the planar geometry, and carries it to and from the element
 * after the planar base part.
 */
#include "ZEBTQEntities/ZEBTQPoint2D.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQPoint2D, ZEBTQGeometry2D, "50988F37-ED74-4A53-B049-948CE0206C09",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQPoint2D)

// "Point2D": the planar base part, then the point as "Ox", "Oy".
template <> struct ZEBTQKind<ZEBTQPoint2D> {
    using Base = ZEBTQGeometry2D;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Point2D";
    // The template argument names the type that the keys build, and the setter must accept just
    // that type: one ZEBMathPoint2D. It assigns m_point directly, so SetPoint plays no part in a
    // read.
    static constexpr auto rows = std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQKeys<ZEBMathPoint2D>(
        {ZEBTQPlanarOriginKeys},
        ZEBTQAccess([](const ZEBTQPoint2D& p) { return std::tuple{p.m_point}; },
                    [](ZEBTQPoint2D& p, const ZEBMathPoint2D& point) { p.m_point = point; })))};
};

ZEBTQPoint2D::ZEBTQPoint2D() = default;
// The planar base is built afresh: the source's links to a body, constraints and a sketch stay
// with the source, and its point is not taken here.
ZEBTQPoint2D::ZEBTQPoint2D(const ZEBTQPoint2D&, QELDynamicObject::CopyMode) : ZEBTQGeometry2D() {}
ZEBTQPoint2D::~ZEBTQPoint2D() = default;

HRESULT ZEBTQPoint2D::SetPoint(const ZEBMathPoint2D& point) {
    m_point = point;
    return S_OK;
}

HRESULT ZEBTQPoint2D::GetPoint(ZEBMathPoint2D& point) const {
    point = m_point;
    return S_OK;
}

HRESULT ZEBTQPoint2D::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQPoint2D::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQPoint2D)
