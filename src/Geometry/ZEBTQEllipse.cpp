/*
 * Describes an ellipse by centre, major direction, normal and two radii, and moves it to and from
 * an "Ellipse" element. The five values are independent: no accessor checks that the directions
 * are perpendicular or that the major radius is the larger one. Serialize and Deserialize follow
 * the ZEBTQKind table, which reads into the fields without going through the setters.
 */
#include "ZEBTQEntities/ZEBTQEllipse.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQEllipse, ZEBTQGeometry, "2C5061F4-6F15-4565-B119-29CA0D8B953D", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQEllipse)

// "Ellipse": the base part, then the centre, major direction (normalised on reading), normal (normalised
// on reading), major radius and minor radius, each group read straight into its field.
template <> struct ZEBTQKind<ZEBTQEllipse> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Ellipse";
    // Two directions are stored here, so they need separate key groups: the general direction keys
    // hold the major direction, not the normal. The radii are scalar keys, and a missing one
    // leaves its field as it was.
    static constexpr auto rows = std::tuple{
        ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQCenterKeys, &ZEBTQEllipse::m_center),
                                    ZEBTQFieldKeys(ZEBTQDirectionKeys, &ZEBTQEllipse::m_majorDirection),
                                    ZEBTQFieldKeys(ZEBTQNormalKeys, &ZEBTQEllipse::m_normal),
                                    ZEBTQScalarKey(u"major_radius", &ZEBTQEllipse::m_majorRadius),
                                    ZEBTQScalarKey(u"minor_radius", &ZEBTQEllipse::m_minorRadius))};
};

ZEBTQEllipse::ZEBTQEllipse() = default;
ZEBTQEllipse::ZEBTQEllipse(const ZEBTQEllipse& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_majorRadius(other.m_majorRadius), m_minorRadius(other.m_minorRadius) {}
ZEBTQEllipse::~ZEBTQEllipse() = default;

HRESULT ZEBTQEllipse::SetCenter(const ZEBMathPoint& center) {
    m_center = center;
    return S_OK;
}

HRESULT ZEBTQEllipse::GetCenter(ZEBMathPoint& center) const {
    center = m_center;
    return S_OK;
}

HRESULT ZEBTQEllipse::SetMajorDirection(const ZEBMathDirection& direction) {
    m_majorDirection = direction;
    return S_OK;
}

HRESULT ZEBTQEllipse::GetMajorDirection(ZEBMathDirection& direction) const {
    direction = m_majorDirection;
    return S_OK;
}

HRESULT ZEBTQEllipse::SetNormal(const ZEBMathDirection& normal) {
    m_normal = normal;
    return S_OK;
}

HRESULT ZEBTQEllipse::GetNormal(ZEBMathDirection& normal) const {
    normal = m_normal;
    return S_OK;
}

// The minor radius is not looked at: with a minor radius of 5, a major radius of 3 is stored as 3
// and nothing is swapped. A caller that relies on their order has to ensure it.
HRESULT ZEBTQEllipse::SetMajorRadius(double radius) {
    m_majorRadius = radius;
    return S_OK;
}

HRESULT ZEBTQEllipse::GetMajorRadius(double& radius) const {
    radius = m_majorRadius;
    return S_OK;
}

HRESULT ZEBTQEllipse::SetMinorRadius(double radius) {
    m_minorRadius = radius;
    return S_OK;
}

HRESULT ZEBTQEllipse::GetMinorRadius(double& radius) const {
    radius = m_minorRadius;
    return S_OK;
}

HRESULT ZEBTQEllipse::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQEllipse::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQEllipse)
