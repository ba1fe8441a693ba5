/*
 * Holds a hyperbola as plain fields and carries it to and from its element. The setters and
 * getters copy one value each and answer S_OK. Serialize and Deserialize work from the rows of
 * ZEBTQKind<ZEBTQHyperbola>, which reach the same fields by member pointer, so a check added to a
 * setter would not apply to values that are read. No call has to come before another: a field that
 * was never set gives back its initial value.
 */
#include "ZEBTQEntities/ZEBTQHyperbola.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQHyperbola, ZEBTQGeometry, "33B59224-4573-4659-B071-6992102A46BB",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQHyperbola)

// "Hyperbola": the base part, then the centre, major direction (normalised on reading), normal (normalised
// on reading), major radius and minor radius, each group read straight into its field.
template <> struct ZEBTQKind<ZEBTQHyperbola> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Hyperbola";
    // One list of key and field pairs serves both directions, so a value added here is written and
    // read alike. The key strings are part of the written form: after renaming "major_radius",
    // elements written with the old key would no longer match.
    static constexpr auto rows = std::tuple{
        ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQCenterKeys, &ZEBTQHyperbola::m_center),
                                    ZEBTQFieldKeys(ZEBTQDirectionKeys, &ZEBTQHyperbola::m_majorDirection),
                                    ZEBTQFieldKeys(ZEBTQNormalKeys, &ZEBTQHyperbola::m_normal),
                                    ZEBTQScalarKey(u"major_radius", &ZEBTQHyperbola::m_majorRadius),
                                    ZEBTQScalarKey(u"minor_radius", &ZEBTQHyperbola::m_minorRadius))};
};

ZEBTQHyperbola::ZEBTQHyperbola() = default;
// The base part is built afresh rather than copied, and of the hyperbola's own fields this
// constructor takes the two radii.
ZEBTQHyperbola::ZEBTQHyperbola(const ZEBTQHyperbola& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_majorRadius(other.m_majorRadius), m_minorRadius(other.m_minorRadius) {}
ZEBTQHyperbola::~ZEBTQHyperbola() = default;

HRESULT ZEBTQHyperbola::SetCenter(const ZEBMathPoint& center) {
    m_center = center;
    return S_OK;
}

HRESULT ZEBTQHyperbola::GetCenter(ZEBMathPoint& center) const {
    center = m_center;
    return S_OK;
}

// Kept as given, with no test here against the normal or for zero length.
HRESULT ZEBTQHyperbola::SetMajorDirection(const ZEBMathDirection& direction) {
    m_majorDirection = direction;
    return S_OK;
}

HRESULT ZEBTQHyperbola::GetMajorDirection(ZEBMathDirection& direction) const {
    direction = m_majorDirection;
    return S_OK;
}

HRESULT ZEBTQHyperbola::SetNormal(const ZEBMathDirection& normal) {
    m_normal = normal;
    return S_OK;
}

HRESULT ZEBTQHyperbola::GetNormal(ZEBMathDirection& normal) const {
    normal = m_normal;
    return S_OK;
}

// There is no range check and no comparison with the minor radius: 0 or a negative value is stored
// and answered with S_OK.
HRESULT ZEBTQHyperbola::SetMajorRadius(double radius) {
    m_majorRadius = radius;
    return S_OK;
}

HRESULT ZEBTQHyperbola::GetMajorRadius(double& radius) const {
    radius = m_majorRadius;
    return S_OK;
}

HRESULT ZEBTQHyperbola::SetMinorRadius(double radius) {
    m_minorRadius = radius;
    return S_OK;
}

HRESULT ZEBTQHyperbola::GetMinorRadius(double& radius) const {
    radius = m_minorRadius;
    return S_OK;
}

HRESULT ZEBTQHyperbola::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQHyperbola::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQHyperbola)
