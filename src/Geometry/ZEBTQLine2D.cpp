/*
 * Wraps one ZEBMathLine2D on top of the planar geometry, whose own rows bring the constraints,
 * body and sketch. SetLine and GetLine copy the line whole, while the rows below split it into
 * origin and direction for the element. Both routes work on m_line.
 */
#include "ZEBTQEntities/ZEBTQLine2D.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQLine2D, ZEBTQGeometry2D, "5FB1652B-CCE3-4A20-A659-D506EB33B803",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQLine2D)

// "Line2D": the planar base part, then the origin ("Ox", "Oy") and the direction ("Dx", "Dy"); the
// direction read is handed to the line as it stands.
template <> struct ZEBTQKind<ZEBTQLine2D> {
    using Base = ZEBTQGeometry2D;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Line2D";
    // Both key groups share one accessor pair, so the setter receives origin and direction
    // together, in the order in which the keys are listed.
    static constexpr auto rows =
        std::tuple{ZEBTQAnalyticCoordinatesRow(ZEBTQKeys<ZEBMathPoint2D, ZEBMathVector2D>(
            {ZEBTQPlanarOriginKeys, ZEBTQPlanarDirectionKeys},
            ZEBTQAccess(
                [](const ZEBTQLine2D& l) {
                    return std::tuple{l.m_line.GetOrigin(), l.m_line.GetDirection()};
                },
                [](ZEBTQLine2D& l, const ZEBMathPoint2D& origin, const ZEBMathVector2D& direction) {
                    l.m_line.SetOrigin(origin);
                    // The result is dropped on purpose by the cast: whatever the line answers to
                    // this direction, the setter has no way to fail the read.
                    static_cast<void>(l.m_line.SetDirection(direction));
                })))};
};

ZEBTQLine2D::ZEBTQLine2D() = default;
// The planar base is built afresh, so the source's body, constraint and sketch links are not taken
// over here.
ZEBTQLine2D::ZEBTQLine2D(const ZEBTQLine2D&, QELDynamicObject::CopyMode) : ZEBTQGeometry2D() {}
ZEBTQLine2D::~ZEBTQLine2D() = default;

HRESULT ZEBTQLine2D::SetLine(const ZEBMathLine2D& line) {
    m_line = line;
    return S_OK;
}

HRESULT ZEBTQLine2D::GetLine(ZEBMathLine2D& line) const {
    line = m_line;
    return S_OK;
}

HRESULT ZEBTQLine2D::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQLine2D::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQLine2D)
