/*
 * Describes a cylinder by origin, axis and radius, and moves it to and from a "Cylinder" element.
 * One ZEBTQKind table names the keys and the fields for both directions, so what is written is
 * looked up under the same names on reading. The accessors are plain copies that always answer
 * S_OK.
 */
#include "ZEBTQEntities/ZEBTQCylinder.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQCylinder, ZEBTQGeometry, "373926FE-8710-4a26-B7BA-D8FE17F5AA40",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQCylinder)

// "Cylinder": the base part, then the origin, axis (normalised on reading) and radius, each group read
// straight into its field.
template <> struct ZEBTQKind<ZEBTQCylinder> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Cylinder";
    // A missing "radius" leaves m_radius as it was. This differs from a circle, where the radius
    // goes through a rebuild and falls to 0.
    static constexpr auto rows =
        std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQOriginKeys, &ZEBTQCylinder::m_origin),
                                               ZEBTQFieldKeys(ZEBTQDirectionKeys, &ZEBTQCylinder::m_axis),
                                               ZEBTQScalarKey(u"radius", &ZEBTQCylinder::m_radius))};
};

ZEBTQCylinder::ZEBTQCylinder() = default;
ZEBTQCylinder::ZEBTQCylinder(const ZEBTQCylinder& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_radius(other.m_radius) {}
ZEBTQCylinder::~ZEBTQCylinder() = default;

HRESULT ZEBTQCylinder::SetOrigin(const ZEBMathPoint& origin) {
    m_origin = origin;
    return S_OK;
}

HRESULT ZEBTQCylinder::GetOrigin(ZEBMathPoint& origin) const {
    origin = m_origin;
    return S_OK;
}

HRESULT ZEBTQCylinder::SetAxis(const ZEBMathDirection& axis) {
    m_axis = axis;
    return S_OK;
}

HRESULT ZEBTQCylinder::GetAxis(ZEBMathDirection& axis) const {
    axis = m_axis;
    return S_OK;
}

// Zero and negative radii are accepted as they are, so code that divides by the radius has to
// check it first.
HRESULT ZEBTQCylinder::SetRadius(double radius) {
    m_radius = radius;
    return S_OK;
}

HRESULT ZEBTQCylinder::GetRadius(double& radius) const {
    radius = m_radius;
    return S_OK;
}

HRESULT ZEBTQCylinder::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQCylinder::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQCylinder)
