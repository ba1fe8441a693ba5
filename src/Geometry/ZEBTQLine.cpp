#include "ZEBTQEntities/ZEBTQLine.h"

#include "Geometry/ZEBTQAnalyticElements.h"

ZEBTQ_DEFINE_CLASS(ZEBTQLine, ZEBTQGeometry, "B684BDE5-65A2-4edd-8408-DE764ED65963", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQLine)

ZEBTQLine::ZEBTQLine() = default;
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
    return ZEBTQWriteAnalyticElement(*this, node, u"Line", [this](ZEBTQCoordinatesWriter& out) {
        out.Write(ZEBTQOriginKeys, m_line.GetOrigin());
        out.Write(ZEBTQDirectionKeys, m_line.GetDirection());
    });
}

HRESULT ZEBTQLine::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadAnalyticElement(*this, node, map, u"Line", [this](ZEBTQCoordinatesReader& in) {
        const ZEBMathPoint origin = in.ReadPoint(ZEBTQOriginKeys);
        const ZEBMathVector direction = in.ReadVector(ZEBTQDirectionKeys);
        m_line.SetOrigin(origin);
        // As read: what the line makes of the vector is its own rule.
        m_line.SetDirection(direction);
    });
}
