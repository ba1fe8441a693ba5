/*
 * Holds a sphere as a centre and a radius, and carries both to and from its element. The accessors
 * copy values and answer S_OK, while reading writes to the fields through member pointers and does
 * not call the setters.
 */
#include "ZEBTQEntities/ZEBTQSphere.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQSphere, ZEBTQGeometry, "B0DCE707-057F-4792-8B91-D88ECE8F1FD2", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQSphere)

// "Sphere": the base part, then the centre and radius, each group read straight into its field.
template <> struct ZEBTQKind<ZEBTQSphere> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Sphere";
    static constexpr auto rows =
        std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQFieldKeys(ZEBTQCenterKeys, &ZEBTQSphere::m_center),
                                               ZEBTQScalarKey(u"radius", &ZEBTQSphere::m_radius))};
};

ZEBTQSphere::ZEBTQSphere() = default;
// The radius is taken from the source, while the base part is default-built and so shares nothing
// with it.
ZEBTQSphere::ZEBTQSphere(const ZEBTQSphere& other, QELDynamicObject::CopyMode)
    : ZEBTQGeometry(), m_radius(other.m_radius) {}
ZEBTQSphere::~ZEBTQSphere() = default;

HRESULT ZEBTQSphere::SetCenter(const ZEBMathPoint& center) {
    m_center = center;
    return S_OK;
}

HRESULT ZEBTQSphere::GetCenter(ZEBMathPoint& center) const {
    center = m_center;
    return S_OK;
}

// Stored without a range check, so 0 and negative radii are accepted.
HRESULT ZEBTQSphere::SetRadius(double radius) {
    m_radius = radius;
    return S_OK;
}

HRESULT ZEBTQSphere::GetRadius(double& radius) const {
    radius = m_radius;
    return S_OK;
}

HRESULT ZEBTQSphere::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQSphere::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQSphere)
