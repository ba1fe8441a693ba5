/*
 * Stores a truth value as one byte and serializes it as text. A single row serves both directions:
 * its lambdas convert between byte and text and go through GetValue and SetValue, so those two
 * methods deal only in bytes.
 */
#include "ZEBTQEntities/ZEBTQBoolean.h"

#include "Common/ZEBTQDescription.h"

ZEBTQ_DEFINE_CLASS(ZEBTQBoolean, ZEBTQValue, "2FCBEC9A-BD97-4F19-B8AB-670B2EE0BBAC", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQBoolean)

// "Boolean": the value part, then "Value", the text "TRUE" or "FALSE"; any text but "TRUE" reads as 0.
template <> struct ZEBTQKind<ZEBTQBoolean> {
    using Base = ZEBTQValue;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Boolean";
    static constexpr auto rows = std::tuple{ZEBTQValueRow<std::u16string>(
        u"Value",
        ZEBTQAccess(
            [](const ZEBTQBoolean& b, std::u16string& text) {
                unsigned char value = 0;
                if (FAILED(b.GetValue(value)))
                    return E_FAIL;
                // Any nonzero byte is written as "TRUE", so a round trip normalises it: 5 becomes
                // "TRUE" and reads back as 1.
                text = value ? u"TRUE" : u"FALSE";
                return S_OK;
            },
            [](ZEBTQBoolean& b, const std::u16string& text) { return b.SetValue(text == u"TRUE" ? 1 : 0); }),
        ZEBTQReportAbort)};
};

ZEBTQBoolean::ZEBTQBoolean() = default;
// The value is taken over during construction, and the base receives the source and the mode as
// well.
ZEBTQBoolean::ZEBTQBoolean(const ZEBTQBoolean& other, QELDynamicObject::CopyMode mode)
    : ZEBTQValue(other, mode), m_value(other.m_value) {}
ZEBTQBoolean::~ZEBTQBoolean() = default;

// Keeps the byte exactly as given, without reducing it to 0 or 1.
HRESULT ZEBTQBoolean::SetValue(unsigned char value) {
    m_value = value;
    return S_OK;
}

HRESULT ZEBTQBoolean::GetValue(unsigned char& value) const {
    value = m_value;
    return S_OK;
}

HRESULT ZEBTQBoolean::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQBoolean::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQBoolean)
