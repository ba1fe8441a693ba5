/*
 * Holds planar curve segments in memory, using the same segment list as ZEBTQCurve but a simpler
 * ownership rule. Whatever AddCurve accepts, the destructor frees, with no flag to change that.
 * Serialize and Deserialize handle the base part only, so a curve read back gains no segments from
 * its element.
 */
#include "ZEBTQEntities/ZEBTQCurve2D.h"

#include "Common/ZEBTQDescription.h"

ZEBTQ_DEFINE_CLASS(ZEBTQCurve2D, ZEBTQGeometry2D, "8A49ABC8-686C-4EF8-A03D-F52524B54DD1",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQCurve2D)

// "Curve2D": the planar base part and nothing else; the segments are not part of the element, nor
// of a copy.
template <> struct ZEBTQKind<ZEBTQCurve2D> {
    using Base = ZEBTQGeometry2D;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Curve2D";
    static constexpr auto rows = std::tuple{};
    static void copy(ZEBTQCurve2D&, const ZEBTQCurve2D&) {}
};
ZEBTQ_DEFINE_COPY(ZEBTQCurve2D)

ZEBTQCurve2D::ZEBTQCurve2D() = default;
ZEBTQCurve2D::ZEBTQCurve2D(const ZEBTQCurve2D&, QELDynamicObject::CopyMode) : ZEBTQGeometry2D() {}
// A planar curve frees its limits blocks always.
ZEBTQCurve2D::~ZEBTQCurve2D() {
    m_segments.Release(true);
}

// On success the block passes to this curve, although it is marked as not owned, because the
// destructor releases with true. It must be a ZEBCrvLimits made with new and must not be shared
// with another owner. On failure it stays with the caller.
HRESULT ZEBTQCurve2D::AddCurve(ZEBBaseUnknown* curve, ZEBTQCurveOrientation::Enum orientation, void* limits) {
    return m_segments.Add(curve, orientation, limits, false);
}

HRESULT ZEBTQCurve2D::GetCurve(int index, ZEBBaseUnknown*& curve, ZEBTQCurveOrientation::Enum& orientation,
                               void*& limits) const {
    return m_segments.Get(index, GetCurveCount(), curve, orientation, limits);
}

int ZEBTQCurve2D::GetCurveCount() const {
    return m_segments.Count();
}

HRESULT ZEBTQCurve2D::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQCurve2D::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}
