#include "ZEBTQEntities/ZEBTQAxisSystem.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQAxisSystem, ZEBTQGeometry, "EDE08973-A4E0-4ee6-A30D-83C1253293B3",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQAxisSystem)

namespace {
constexpr ZEBTQCoordinateKeys firstKeys{u"D1x", u"D1y", u"D1z"};
constexpr ZEBTQCoordinateKeys secondKeys{u"D2x", u"D2y", u"D2z"};
constexpr ZEBTQCoordinateKeys thirdKeys{u"D3x", u"D3y", u"D3z"};
} // namespace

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
    return ZEBTQWriteAnalyticElement(*this, node, u"AxisSystem", [this](ZEBTQCoordinatesWriter& out) {
        out.Write(ZEBTQOriginKeys, m_axis.GetOrigin());
        out.Write(firstKeys, m_axis.GetFirstDirection());
        out.Write(secondKeys, m_axis.GetSecondDirection());
        out.Write(thirdKeys, m_axis.GetThirdDirection());
    });
}

HRESULT ZEBTQAxisSystem::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadAnalyticElement(*this, node, map, u"AxisSystem", [this](ZEBTQCoordinatesReader& in) {
        const ZEBMathPoint origin = in.ReadPoint(ZEBTQOriginKeys);
        const ZEBMathVector first = in.ReadVector(firstKeys);
        const ZEBMathVector second = in.ReadVector(secondKeys);
        const ZEBMathVector third = in.ReadVector(thirdKeys);
        m_axis.SetOrigin(origin);
        // The directions go in as read; what the axis makes of them is its own rule.
        m_axis.SetDirections(first, second, third);
    });
}
