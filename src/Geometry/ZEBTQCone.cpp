/*
 * Describes a cone by origin, axis and angle, and moves it to and from a "Cone" element. The same
 * ZEBTQKind table drives writing and reading, so a new field needs a row there as well as its
 * accessors. The table binds to the fields themselves, not to the setters.
 */
#include "ZEBTQEntities/ZEBTQCone.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQCone, ZEBTQGeometry, "41DA82B3-4D89-4eb1-A647-A860747013CD", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQCone)

// "Cone": the base part, then the origin, axis (normalised on reading) and angle, each group read straight
// into its field.
template <> struct ZEBTQKind<ZEBTQCone> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Cone";
    // The axis is stored under the general direction keys. A missing "angle" leaves m_angle as it
    // was, so reading into a used object can keep its old angle.
    static constexpr auto rows =
        std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQOriginKeys, &ZEBTQCone::m_origin),
                                               ZEBTQFieldKeys(ZEBTQDirectionKeys, &ZEBTQCone::m_axis),
                                               ZEBTQScalarKey(u"angle", &ZEBTQCone::m_angle))};
};

ZEBTQCone::ZEBTQCone() = default;
ZEBTQCone::ZEBTQCone(const ZEBTQCone& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_angle(other.m_angle) {}
ZEBTQCone::~ZEBTQCone() = default;

HRESULT ZEBTQCone::SetOrigin(const ZEBMathPoint& origin) {
    m_origin = origin;
    return S_OK;
}

HRESULT ZEBTQCone::GetOrigin(ZEBMathPoint& origin) const {
    origin = m_origin;
    return S_OK;
}

HRESULT ZEBTQCone::SetAxis(const ZEBMathDirection& axis) {
    m_axis = axis;
    return S_OK;
}

HRESULT ZEBTQCone::GetAxis(ZEBMathDirection& axis) const {
    axis = m_axis;
    return S_OK;
}

// The number is kept without a range check or a unit conversion; callers have to agree on the
// unit.
HRESULT ZEBTQCone::SetAngle(double angle) {
    m_angle = angle;
    return S_OK;
}

HRESULT ZEBTQCone::GetAngle(double& angle) const {
    angle = m_angle;
    return S_OK;
}

HRESULT ZEBTQCone::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQCone::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQCone)
