/*
 * Holds a parabola as a centre, two directions and a curvature, and carries them to and from its
 * element. The accessors copy single values and answer S_OK, whatever the value. Serialize and
 * Deserialize bypass them and use the member pointers in the rows, so a rule placed in a setter
 * would hold for callers but not for values that are read.
 */
#include "ZEBTQEntities/ZEBTQParabola.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQParabola, ZEBTQGeometry, "14EFD987-446A-445c-B8AD-A26C2ED4D2E7",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQParabola)

// "Parabola": the base part, then the centre, major direction (normalised on reading), normal (normalised
// on reading) and curvature, each group read straight into its field.
template <> struct ZEBTQKind<ZEBTQParabola> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Parabola";
    // Each pairing of keys and field is used for writing as well as reading. A new field needs a
    // row here, or it is left out of the element in both directions.
    static constexpr auto rows = std::tuple{
        ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQCenterKeys, &ZEBTQParabola::m_center),
                                    ZEBTQFieldKeys(ZEBTQDirectionKeys, &ZEBTQParabola::m_majorDirection),
                                    ZEBTQFieldKeys(ZEBTQNormalKeys, &ZEBTQParabola::m_normal),
                                    ZEBTQScalarKey(u"curvature", &ZEBTQParabola::m_curvature))};
};

ZEBTQParabola::ZEBTQParabola() = default;
// Of the parabola's own fields, this constructor takes the curvature; the base part is
// default-built, so nothing is shared with the source through it.
ZEBTQParabola::ZEBTQParabola(const ZEBTQParabola& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_curvature(other.m_curvature) {}
ZEBTQParabola::~ZEBTQParabola() = default;

HRESULT ZEBTQParabola::SetCenter(const ZEBMathPoint& center) {
    m_center = center;
    return S_OK;
}

HRESULT ZEBTQParabola::GetCenter(ZEBMathPoint& center) const {
    center = m_center;
    return S_OK;
}

HRESULT ZEBTQParabola::SetMajorDirection(const ZEBMathDirection& direction) {
    m_majorDirection = direction;
    return S_OK;
}

HRESULT ZEBTQParabola::GetMajorDirection(ZEBMathDirection& direction) const {
    direction = m_majorDirection;
    return S_OK;
}

HRESULT ZEBTQParabola::SetNormal(const ZEBMathDirection& normal) {
    m_normal = normal;
    return S_OK;
}

HRESULT ZEBTQParabola::GetNormal(ZEBMathDirection& normal) const {
    normal = m_normal;
    return S_OK;
}

// The sign and size are not checked: 0 and negative curvatures are stored as they come.
HRESULT ZEBTQParabola::SetCurvature(double curvature) {
    m_curvature = curvature;
    return S_OK;
}

HRESULT ZEBTQParabola::GetCurvature(double& curvature) const {
    curvature = m_curvature;
    return S_OK;
}

HRESULT ZEBTQParabola::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQParabola::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQParabola)
