#include "ZEBTQEntities/ZEBTQConstraintParameter.h"

#include "Common/ZEBTQDescription.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace {
// A value of a group, and a group.
template <class V, class A> constexpr auto value(const char16_t* key, A access) {
    return ZEBTQValueRow<V>(key, access, ZEBTQQuiet).orDefault();
}
template <class... Rows> constexpr auto group(const char16_t* key, Rows... rows) {
    return ZEBTQGroupRow(key, ZEBTQQuiet, rows...).missing(ZEBTQReport);
}
} // namespace

// "ConstraintParameter": three groups of values. A group that is missing is reported and keeps its
// values; a value missing from a group that is there (reported by the reader) reads as 0. Writing
// goes on past any item that cannot be added (the writer reports it).
template <> struct ZEBTQKind<ZEBTQConstraintParameter> {
    using P = ZEBTQConstraintParameter;
    using Base = void;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"ConstraintParameter";

    // Entry I of an array member, as it stands.
    template <auto Array, std::size_t I>
    static constexpr auto at = ZEBTQAccess([](const P& p) { return (p.*Array)[I]; },
                                           [](P& p, const auto& value) { (p.*Array)[I] = value; });
    // Tag I, written as the signed integer with the same bits.
    template <std::size_t I>
    static constexpr auto tag = ZEBTQAccess([](const P& p) { return std::bit_cast<int>(p.m_tags[I]); },
                                            [](P& p, const int& value) {
                                                p.m_tags[I] = std::bit_cast<unsigned int>(value);
                                            });

    static constexpr auto rows = std::tuple{
        group(u"Types", value<int>(u"Type1", at<&P::m_types, 0>), value<int>(u"Type2", at<&P::m_types, 1>)),
        group(u"Tags", value<int>(u"Tag1", tag<0>), value<int>(u"Tag2", tag<1>), value<int>(u"Tag3", tag<2>)),
        group(u"Params", value<double>(u"Cx", at<&P::m_params, 0>), value<double>(u"Cy", at<&P::m_params, 1>),
              value<double>(u"Cz", at<&P::m_params, 2>))};
};

namespace {
using ParameterKind = ZEBTQKind<ZEBTQConstraintParameter>;
}

ZEBTQConstraintParameter::~ZEBTQConstraintParameter() = default;

HRESULT ZEBTQConstraintParameter::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQConstraintParameter::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    // The node is the record's own element, not its parent.
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_initialized = true;
    return ZEBTQReadPart<ParameterKind>(*this, node, map);
}

void ZEBTQConstraintParameter::GetTypes(int* types) const {
    std::copy_n(m_types, 2, types);
}
void ZEBTQConstraintParameter::GetTags(unsigned int* tags) const {
    std::copy_n(m_tags, 3, tags);
}
void ZEBTQConstraintParameter::GetParams(double* params) const {
    std::copy_n(m_params, 3, params);
}
void ZEBTQConstraintParameter::SetTypes(const int* types) {
    std::copy_n(types, 2, m_types);
}
void ZEBTQConstraintParameter::SetTags(const unsigned int* tags) {
    std::copy_n(tags, 3, m_tags);
}
void ZEBTQConstraintParameter::SetParams(const double* params) {
    std::copy_n(params, 3, m_params);
}

bool ZEBTQConstraintParameter::IsInitialized() const {
    return m_initialized;
}
void ZEBTQConstraintParameter::SetInitialized(bool initialized) {
    m_initialized = initialized;
}
bool ZEBTQConstraintParameter::IsComplete() const {
    return m_types[0] != 0 && m_tags[0] != 0;
}
