/*
 * Wraps one ZEBMathLine, which SetLine and GetLine copy whole. The element form takes it apart
 * instead: writing asks m_line for its origin and direction, and reading hands each back through
 * m_line's own setters. A read therefore changes the line already held rather than assigning a new
 * one.
 */
#include "ZEBTQEntities/ZEBTQLine.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQLine, ZEBTQGeometry, "B684BDE5-65A2-4edd-8408-DE764ED65963", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQLine)

// "Line": the base part, then the origin and the direction. The direction goes to the line as read:
// what the line makes of the vector is its own rule.
template <> struct ZEBTQKind<ZEBTQLine> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"Line";
    // Origin and direction are two key groups with an accessor pair each, so neither setter sees
    // the other's value. The std::tuple in each getter holds a copy, not a reference into the
    // line.
    static constexpr auto rows = std::tuple{ZEBTQAnalyticCoordinatesRow(
        ZEBTQKeys<ZEBMathPoint>(
            {ZEBTQOriginKeys},
            ZEBTQAccess([](const ZEBTQLine& l) { return std::tuple{l.m_line.GetOrigin()}; },
                        [](ZEBTQLine& l, const ZEBMathPoint& origin) { l.m_line.SetOrigin(origin); })),
        ZEBTQKeys<ZEBMathVector>(
            {ZEBTQDirectionKeys},
            ZEBTQAccess(
                [](const ZEBTQLine& l) { return std::tuple{l.m_line.GetDirection()}; },
                [](ZEBTQLine& l, const ZEBMathVector& direction) { l.m_line.SetDirection(direction); })))};
};

ZEBTQLine::ZEBTQLine() = default;
// Takes nothing from the source: the base part and m_line both start in their default state.
ZEBTQLine::ZEBTQLine(const ZEBTQLine&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQLine::~ZEBTQLine() = default;

HRESULT ZEBTQLine::SetLine(const ZEBMathLine& line) {
    m_line = line;
    return S_OK;
}

HRESULT ZEBTQLine::GetLine(ZEBMathLine& line) const {
    line = m_line;
    return S_OK;
}

HRESULT ZEBTQLine::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQLine::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQLine)
