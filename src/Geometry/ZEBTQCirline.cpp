/*
 * Holds a centre, two directions and a curvature, and moves them to and from a "Cirline" element.
 * The accessors copy single values in and out and always answer S_OK; they check neither ranges
 * nor whether the two directions fit together. Serialize and Deserialize leave the work to generic
 * routines that follow the ZEBTQKind table, which points straight at the fields.
 */
#include "ZEBTQEntities/ZEBTQCirline.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQCirline, ZEBTQGeometry, "3DB2E27B-60E6-4005-85C3-C062AE8D3671", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQCirline)

// "Cirline": the base part, then the centre, major direction (normalised on reading), normal (normalised
// on reading) and curvature, each group read straight into its field.
template <> struct ZEBTQKind<ZEBTQCirline> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Cirline";
    // The major direction takes ZEBTQDirectionKeys and the normal takes ZEBTQNormalKeys, so the
    // two do not share names. A circle differs: there the normal goes under ZEBTQDirectionKeys.
    static constexpr auto rows = std::tuple{
        ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQCenterKeys, &ZEBTQCirline::m_center),
                                    ZEBTQFieldKeys(ZEBTQDirectionKeys, &ZEBTQCirline::m_majorDirection),
                                    ZEBTQFieldKeys(ZEBTQNormalKeys, &ZEBTQCirline::m_normal),
                                    ZEBTQScalarKey(u"curvature", &ZEBTQCirline::m_curvature))};
};

ZEBTQCirline::ZEBTQCirline() = default;
ZEBTQCirline::ZEBTQCirline(const ZEBTQCirline& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_curvature(other.m_curvature) {}
ZEBTQCirline::~ZEBTQCirline() = default;

HRESULT ZEBTQCirline::SetCenter(const ZEBMathPoint& center) {
    m_center = center;
    return S_OK;
}

HRESULT ZEBTQCirline::GetCenter(ZEBMathPoint& center) const {
    center = m_center;
    return S_OK;
}

HRESULT ZEBTQCirline::SetMajorDirection(const ZEBMathDirection& direction) {
    m_majorDirection = direction;
    return S_OK;
}

HRESULT ZEBTQCirline::GetMajorDirection(ZEBMathDirection& direction) const {
    direction = m_majorDirection;
    return S_OK;
}

HRESULT ZEBTQCirline::SetNormal(const ZEBMathDirection& normal) {
    m_normal = normal;
    return S_OK;
}

HRESULT ZEBTQCirline::GetNormal(ZEBMathDirection& normal) const {
    normal = m_normal;
    return S_OK;
}

// Zero and negative values are stored as given. Reading bypasses this setter and fills m_curvature
// directly, so a check added here would not cover values that come from an element.
HRESULT ZEBTQCirline::SetCurvature(double curvature) {
    m_curvature = curvature;
    return S_OK;
}

HRESULT ZEBTQCirline::GetCurvature(double& curvature) const {
    curvature = m_curvature;
    return S_OK;
}

HRESULT ZEBTQCirline::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQCirline::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQCirline)
