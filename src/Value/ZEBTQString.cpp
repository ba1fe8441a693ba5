/*
 * Adds a text to the value entity and describes its stored form as one row that reads through
 * GetValue and writes through SetValue. Serialize and Deserialize both work from that description,
 * so a change to the row changes the two directions together. The text is kept as given and has no
 * flag for "not set", so an empty text is a value like another.
 */
#include "ZEBTQEntities/ZEBTQString.h"

#include "Common/ZEBTQDescription.h"

ZEBTQ_DEFINE_CLASS(ZEBTQString, ZEBTQValue, "CB11062A-00CA-45A4-9580-5BB2E3DA5F08", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQString)

// "String": the value part, then the text "Value".
template <> struct ZEBTQKind<ZEBTQString> {
    using Base = ZEBTQValue;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"String";
    static constexpr auto rows = std::tuple{ZEBTQValueRow<std::u16string>(
        u"Value",
        ZEBTQAccess(
            [](const ZEBTQString& s, std::u16string& text) {
                // The row deals in std::u16string while the object holds a ZEBUnicodeString, so
                // each accessor converts on its way through.
                ZEBUnicodeString value;
                if (FAILED(s.GetValue(value)))
                    return E_FAIL;
                text = value.str();
                return S_OK;
            },
            [](ZEBTQString& s, const std::u16string& text) { return s.SetValue(ZEBUnicodeString(text)); }),
        ZEBTQReportAbort)};
};

ZEBTQString::ZEBTQString() = default;
ZEBTQString::ZEBTQString(const ZEBTQString& other, QELDynamicObject::CopyMode mode)
    : ZEBTQValue(other, mode), m_value(other.m_value) {}
ZEBTQString::~ZEBTQString() = default;

HRESULT ZEBTQString::SetValue(ZEBUnicodeString value) {
    m_value = std::move(value);
    return S_OK;
}

HRESULT ZEBTQString::GetValue(ZEBUnicodeString& value) const {
    value = m_value;
    return S_OK;
}

HRESULT ZEBTQString::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQString::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQString)
