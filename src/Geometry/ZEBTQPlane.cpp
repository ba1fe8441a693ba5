/*
 * Wraps one ZEBMathPlane, copied whole by SetPlane and GetPlane and written to the element through
 * the plane keys.
 */
#include "ZEBTQEntities/ZEBTQPlane.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQPlane, ZEBTQGeometry, "3E9E426D-0006-4927-B66F-ABA768A7698A", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQPlane)

// "Plane": the base part, then the origin and the normal; read back, the plane is rebuilt from them.
template <> struct ZEBTQKind<ZEBTQPlane> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Plane";
    // The member pointer gives the key helper access to m_plane itself, so a read fills the field
    // without calling SetPlane. The sketch uses the same helper, so changing the helper's keys
    // changes both elements.
    static constexpr auto rows =
        std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQPlaneKeys(&ZEBTQPlane::m_plane))};
};

ZEBTQPlane::ZEBTQPlane() = default;
// The source is not used: the base part and m_plane start in their default state.
ZEBTQPlane::ZEBTQPlane(const ZEBTQPlane&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQPlane::~ZEBTQPlane() = default;

HRESULT ZEBTQPlane::SetPlane(const ZEBMathPlane& plane) {
    m_plane = plane;
    return S_OK;
}

HRESULT ZEBTQPlane::GetPlane(ZEBMathPlane& plane) const {
    plane = m_plane;
    return S_OK;
}

HRESULT ZEBTQPlane::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQPlane::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQPlane)
