/*
 * Describes a surface by origin, axis, angle and radius, and moves it to and from a "Cylicone"
 * element. The accessors work on one field at a time and always answer S_OK. Serialize and
 * Deserialize pass the object to generic routines, which pick the ZEBTQKind table by its class;
 * that specialisation must therefore stand before them in the source.
 */
#include "ZEBTQEntities/ZEBTQCylicone.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQCylicone, ZEBTQGeometry, "99914B73-C4EE-4772-A8A3-DAD5626BC2EB",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQCylicone)

// "Cylicone": the base part, then the origin, axis (normalised on reading), angle and radius, each group
// read straight into its field.
template <> struct ZEBTQKind<ZEBTQCylicone> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Cylicone";
    // The angle and the radius are separate scalar keys, so each may be missing on its own: an
    // element with only "radius" = 2 sets m_radius to 2 and leaves m_angle as it was.
    static constexpr auto rows =
        std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQOriginKeys, &ZEBTQCylicone::m_origin),
                                               ZEBTQFieldKeys(ZEBTQDirectionKeys, &ZEBTQCylicone::m_axis),
                                               ZEBTQScalarKey(u"angle", &ZEBTQCylicone::m_angle),
                                               ZEBTQScalarKey(u"radius", &ZEBTQCylicone::m_radius))};
};

ZEBTQCylicone::ZEBTQCylicone() = default;
ZEBTQCylicone::ZEBTQCylicone(const ZEBTQCylicone& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_angle(other.m_angle), m_radius(other.m_radius) {}
ZEBTQCylicone::~ZEBTQCylicone() = default;

HRESULT ZEBTQCylicone::SetOrigin(const ZEBMathPoint& origin) {
    m_origin = origin;
    return S_OK;
}

HRESULT ZEBTQCylicone::GetOrigin(ZEBMathPoint& origin) const {
    origin = m_origin;
    return S_OK;
}

HRESULT ZEBTQCylicone::SetAxis(const ZEBMathDirection& axis) {
    m_axis = axis;
    return S_OK;
}

HRESULT ZEBTQCylicone::GetAxis(ZEBMathDirection& axis) const {
    axis = m_axis;
    return S_OK;
}

// The angle and the radius are set independently; neither setter checks its value or adjusts the
// other field.
HRESULT ZEBTQCylicone::SetAngle(double angle) {
    m_angle = angle;
    return S_OK;
}

HRESULT ZEBTQCylicone::GetAngle(double& angle) const {
    angle = m_angle;
    return S_OK;
}

HRESULT ZEBTQCylicone::SetRadius(double radius) {
    m_radius = radius;
    return S_OK;
}

HRESULT ZEBTQCylicone::GetRadius(double& radius) const {
    radius = m_radius;
    return S_OK;
}

HRESULT ZEBTQCylicone::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQCylicone::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQCylicone)
