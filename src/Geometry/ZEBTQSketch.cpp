/*
 * Wraps one ZEBMathPlane as the sketch's placement, copied whole by SetPlane and GetPlane and
 * carried to and from the element by the plane keys.
 */
#include "ZEBTQEntities/ZEBTQSketch.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQSketch, ZEBTQGeometry, "EE00589C-16C5-4360-A459-C7CD92E5937D", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQSketch)

// "Sketch": written and read as a plane.
template <> struct ZEBTQKind<ZEBTQSketch> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Sketch";
    // Nothing but the plane is listed here. Planar geometries point to their sketch from their own
    // side, so the sketch's element holds no list of them.
    static constexpr auto rows =
        std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQPlaneKeys(&ZEBTQSketch::m_plane))};
};

ZEBTQSketch::ZEBTQSketch() = default;
// Takes nothing from the source, its plane included.
ZEBTQSketch::ZEBTQSketch(const ZEBTQSketch&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQSketch::~ZEBTQSketch() = default;

HRESULT ZEBTQSketch::SetPlane(const ZEBMathPlane& plane) {
    m_plane = plane;
    return S_OK;
}

HRESULT ZEBTQSketch::GetPlane(ZEBMathPlane& plane) const {
    plane = m_plane;
    return S_OK;
}

HRESULT ZEBTQSketch::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQSketch::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQSketch)
