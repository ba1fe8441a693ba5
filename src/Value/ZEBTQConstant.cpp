/*
 * Stores one double and serializes it through a single row. GetValue and SetValue serve callers
 * and the row alike, so a change to either also changes what is written or read.
 */
#include "ZEBTQEntities/ZEBTQConstant.h"

#include "Common/ZEBTQDescription.h"
#include "Common/ZEBTQLoaders.h"

ZEBTQ_DEFINE_CLASS(ZEBTQConstant, ZEBTQValue, "64F89D0B-01C3-4FB3-92E1-028FB8F66188", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQConstant)

// "Constant": the value part, then the double "Value".
template <> struct ZEBTQKind<ZEBTQConstant> {
    using Base = ZEBTQValue;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Constant";
    // The accessors already deal in double, the row's own type, so they are named directly and
    // need no converting lambdas.
    static constexpr auto rows = std::tuple{ZEBTQValueRow<double>(
        u"Value", ZEBTQAccess(&ZEBTQConstant::GetValue, &ZEBTQConstant::SetValue), ZEBTQReportAbort)};
};

ZEBTQConstant::ZEBTQConstant() = default;
ZEBTQConstant::ZEBTQConstant(const ZEBTQConstant& other, QELDynamicObject::CopyMode mode)
    : ZEBTQValue(other, mode), m_value(other.m_value) {}
ZEBTQConstant::~ZEBTQConstant() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQConstant, ZEBITQConstantLoader)

HRESULT ZEBTQConstant::SetValue(double value) {
    // No range check: NaN and infinities are stored too, and the call still answers S_OK.
    m_value = value;
    return S_OK;
}

HRESULT ZEBTQConstant::GetValue(double& value) const {
    value = m_value;
    return S_OK;
}

HRESULT ZEBTQConstant::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQConstant::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQConstant)
