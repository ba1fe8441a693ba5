/*
 * Holds a torus as a centre, a normal and two radii, and carries them to and from its element. The
 * accessors copy single values and answer S_OK. Reading and writing go by the rows of
 * ZEBTQKind<ZEBTQTorus>, which reach the fields directly, so the setters play no part in them.
 */
#include "ZEBTQEntities/ZEBTQTorus.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQTorus, ZEBTQGeometry, "2E627EB0-41C4-40a9-96F5-41EB6EAB3C59", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQTorus)

// "Torus": the base part, then the centre, normal (normalised on reading), major radius and minor radius,
// each group read straight into its field.
template <> struct ZEBTQKind<ZEBTQTorus> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Torus";
    // Both radii are plain scalars told apart by their key strings alone, so swapping the two
    // member pointers would still compile and would exchange the values in the element.
    static constexpr auto rows =
        std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQCenterKeys, &ZEBTQTorus::m_center),
                                               ZEBTQFieldKeys(ZEBTQNormalKeys, &ZEBTQTorus::m_normal),
                                               ZEBTQScalarKey(u"major_radius", &ZEBTQTorus::m_majorRadius),
                                               ZEBTQScalarKey(u"minor_radius", &ZEBTQTorus::m_minorRadius))};
};

ZEBTQTorus::ZEBTQTorus() = default;
// The radii come from the source; the base part is default-built, so nothing it holds is shared.
ZEBTQTorus::ZEBTQTorus(const ZEBTQTorus& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_majorRadius(other.m_majorRadius), m_minorRadius(other.m_minorRadius) {}
ZEBTQTorus::~ZEBTQTorus() = default;

HRESULT ZEBTQTorus::SetCenter(const ZEBMathPoint& center) {
    m_center = center;
    return S_OK;
}

HRESULT ZEBTQTorus::GetCenter(ZEBMathPoint& center) const {
    center = m_center;
    return S_OK;
}

HRESULT ZEBTQTorus::SetNormal(const ZEBMathDirection& normal) {
    m_normal = normal;
    return S_OK;
}

HRESULT ZEBTQTorus::GetNormal(ZEBMathDirection& normal) const {
    normal = m_normal;
    return S_OK;
}

// Neither radius setter compares its value with the other radius, so the two can be set in either
// order.
HRESULT ZEBTQTorus::SetMajorRadius(double radius) {
    m_majorRadius = radius;
    return S_OK;
}

HRESULT ZEBTQTorus::GetMajorRadius(double& radius) const {
    radius = m_majorRadius;
    return S_OK;
}

HRESULT ZEBTQTorus::SetMinorRadius(double radius) {
    m_minorRadius = radius;
    return S_OK;
}

HRESULT ZEBTQTorus::GetMinorRadius(double& radius) const {
    radius = m_minorRadius;
    return S_OK;
}

HRESULT ZEBTQTorus::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQTorus::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQTorus)
