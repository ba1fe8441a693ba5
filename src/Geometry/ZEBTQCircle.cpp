#include "ZEBTQEntities/ZEBTQCircle.h"

#include "Geometry/ZEBTQAnalyticElements.h"
#include "Mathematics/ZEBMathPlane.h"

ZEBTQ_DEFINE_CLASS(ZEBTQCircle, ZEBTQGeometry, "31B3C405-0400-48f4-93CF-F4D427B545C8", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQCircle)

namespace {

// The normal written for a circle: u x v of its two directions, as computed.
ZEBMathVector writtenNormal(const ZEBMathCircle& circle) {
    ZEBMathVector u, v;
    circle.GetDirections(u, v);
    return ZEBMathVector(u.GetY() * v.GetZ() - u.GetZ() * v.GetY(), u.GetZ() * v.GetX() - u.GetX() * v.GetZ(),
                         u.GetX() * v.GetY() - u.GetY() * v.GetX());
}

// The circle read back: centre and normal as read, on the plane that the mathematics library builds
// through the centre with that normal. The status of ZEBMathCircle::Set is not used.
void rebuild(ZEBMathCircle& circle, const ZEBMathPoint& center, const ZEBMathVector& normal, double radius) {
    ZEBMathVector first, second;
    ZEBMathPlane(center, normal).GetDirections(first, second);
    circle.Set(center, first, second, radius, 1.0, 0.0);
}

} // namespace

// "Circle": the base part, then the centre, the normal u x v and the radius. The radius is one of
// the groups handed to the rebuild, so it starts at 0: a missing "radius" gives 0, not the radius
// the circle held.
template <> struct ZEBTQKind<ZEBTQCircle> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Circle";
    static constexpr auto rows = std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQKeys<ZEBMathPoint, ZEBMathVector,
                                                                                  double>(
        {ZEBTQCenterKeys, ZEBTQDirectionKeys, ZEBTQOneKey(u"radius")},
        ZEBTQAccess(
            [](const ZEBTQCircle& c) {
                return std::tuple{c.m_circle.GetCenter(), writtenNormal(c.m_circle), c.m_circle.GetRadius()};
            },
            [](ZEBTQCircle& c, const ZEBMathPoint& center, const ZEBMathVector& normal, double radius) {
                rebuild(c.m_circle, center, normal, radius);
            })))};
};

ZEBTQCircle::ZEBTQCircle() = default;
ZEBTQCircle::ZEBTQCircle(const ZEBTQCircle&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQCircle::~ZEBTQCircle() = default;

HRESULT ZEBTQCircle::SetCircle(const ZEBMathCircle& circle) {
    m_circle = circle;
    return S_OK;
}

HRESULT ZEBTQCircle::GetCircle(ZEBMathCircle& circle) const {
    circle = m_circle;
    return S_OK;
}

HRESULT ZEBTQCircle::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQCircle::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQCircle)
