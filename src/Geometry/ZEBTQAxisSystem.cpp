/*
 * Keeps one ZEBMathAxis as a geometry and carries it to and from an "AxisSystem" element.
 * Serialize and Deserialize pass the object to generic routines driven by the ZEBTQKind table, so
 * one list of keys serves both directions. The table reaches m_axis through lambdas, because the
 * origin and the directions live inside the axis and are not fields of this class.
 */
#include "ZEBTQEntities/ZEBTQAxisSystem.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQAxisSystem, ZEBTQGeometry, "EDE08973-A4E0-4ee6-A30D-83C1253293B3",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQAxisSystem)

namespace {
// One key per component, in x, y, z order: a first direction of (0, 1, 0) goes out as D1x = 0, D1y
// = 1, D1z = 0. Reading looks for the same names, so renaming a key loses values stored under the
// old one.
constexpr ZEBTQCoordinateKeys firstKeys{u"D1x", u"D1y", u"D1z"};
constexpr ZEBTQCoordinateKeys secondKeys{u"D2x", u"D2y", u"D2z"};
constexpr ZEBTQCoordinateKeys thirdKeys{u"D3x", u"D3y", u"D3z"};
} // namespace

// "AxisSystem": the base part, then the origin and the three directions. The directions go to the
// axis as read; what the axis makes of them is its own rule.
template <> struct ZEBTQKind<ZEBTQAxisSystem> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQAnalyticForm;
    static constexpr const char16_t* element = u"AxisSystem";
    static constexpr auto rows = std::tuple{ZEBTQAnalyticCoordinatesRow(
        ZEBTQKeys<ZEBMathPoint>(
            {ZEBTQOriginKeys},
            ZEBTQAccess([](const ZEBTQAxisSystem& a) { return std::tuple{a.m_axis.GetOrigin()}; },
                        [](ZEBTQAxisSystem& a, const ZEBMathPoint& origin) { a.m_axis.SetOrigin(origin); })),
        ZEBTQKeys<ZEBMathVector, ZEBMathVector, ZEBMathVector>(
            {firstKeys, secondKeys, thirdKeys},
            ZEBTQAccess(
                [](const ZEBTQAxisSystem& a) {
                    // This order must match the key groups and the setter's parameters. All three
                    // are vectors, so a swap would still compile.
                    return std::tuple{a.m_axis.GetFirstDirection(), a.m_axis.GetSecondDirection(),
                                      a.m_axis.GetThirdDirection()};
                },
                [](ZEBTQAxisSystem& a, const ZEBMathVector& first, const ZEBMathVector& second,
                   const ZEBMathVector& third) { a.m_axis.SetDirections(first, second, third); })))};
};

ZEBTQAxisSystem::ZEBTQAxisSystem() = default;
ZEBTQAxisSystem::ZEBTQAxisSystem(const ZEBTQAxisSystem&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQAxisSystem::~ZEBTQAxisSystem() = default;

HRESULT ZEBTQAxisSystem::SetAxisSystem(const ZEBMathAxis& axis) {
    m_axis = axis;
    return S_OK;
}

HRESULT ZEBTQAxisSystem::GetAxisSystem(ZEBMathAxis& axis) const {
    axis = m_axis;
    return S_OK;
}

HRESULT ZEBTQAxisSystem::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQAxisSystem::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQAxisSystem)
