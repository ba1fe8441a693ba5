#include "ZEBTQEntities/ZEBTQSerializer.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Serialization/ZEBTQSerializationRecord.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Makes room for one more element. The vectors grow geometrically from a small start: a model
// writes millions of nodes, most with a handful of attributes and children, and steps of 32 records
// would cost kilobytes per node and quadratic copying in a large plural element.
template <class T> void growForOne(std::vector<T>& elements) {
    const std::size_t needed = elements.size() + 1;
    if (needed > elements.capacity())
        elements.reserve(elements.capacity() < 4 ? 4 : elements.capacity() * 2);
}

template <class T> void appendOne(std::vector<T>& elements, T element) {
    growForOne(elements);
    elements.push_back(std::move(element));
}

// Copies into `target` only the member of `source` that `type` names; the other members keep what
// they held.
void copyValue(ZEBTQSerializationVariant& target, const ZEBTQSerializationVariant& source,
               ZEBTQSerializationVariable::Type type) {
    switch (type) {
    case ZEBTQSerializationVariable::Bool:
        target.b = source.b;
        break;
    case ZEBTQSerializationVariable::Int:
        target.i = source.i;
        break;
    case ZEBTQSerializationVariable::Double:
        target.d = source.d;
        break;
    case ZEBTQSerializationVariable::String:
        target.s = source.s;
        break;
    case ZEBTQSerializationVariable::None:
        break;
    }
}

} // namespace

ZEBTQSerializer::ZEBTQSerializer() : m_version(ZEBTQNewestVersion) {}

ZEBTQSerializer::~ZEBTQSerializer() {
    Clean();
}

void ZEBTQSerializer::Clean() {
    for (ZEBTQSerializer* child : m_children)
        delete child;
    m_children.clear();
    m_attributes.clear();
    m_record.type = ZEBTQSerializationVariable::None;
    m_record.value.word = 0;
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child) {
    if (child != nullptr) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    std::unique_ptr<ZEBTQSerializer> node(CreateChild());
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    node->m_record.name = name;
    node->m_record.type = ZEBTQSerializationVariable::None;
    node->m_version = m_version;
    growForOne(m_children);
    m_children.push_back(node.get());
    child = node.release();
    return S_OK;
}

HRESULT ZEBTQSerializer::AddTypedElement(const std::u16string& name, ZEBTQSerializer*& child,
                                         ZEBTQSerializationVariable::Type type,
                                         const ZEBTQSerializationVariant& value) {
    if (FAILED(AddElement(name, child))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    child->m_record.type = type;
    copyValue(child->m_record.value, value, type);
    return S_OK;
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child,
                                    const std::u16string& value) {
    ZEBTQSerializationVariant variant;
    variant.s = value;
    return AddTypedElement(name, child, ZEBTQSerializationVariable::String, variant);
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child, int value) {
    ZEBTQSerializationVariant variant;
    variant.i = value;
    return AddTypedElement(name, child, ZEBTQSerializationVariable::Int, variant);
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child, double value) {
    ZEBTQSerializationVariant variant;
    variant.d = RoundToPrecision(value);
    return AddTypedElement(name, child, ZEBTQSerializationVariable::Double, variant);
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child, bool value) {
    ZEBTQSerializationVariant variant;
    variant.b = value;
    return AddTypedElement(name, child, ZEBTQSerializationVariable::Bool, variant);
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, const std::u16string& value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::String);
    record.value.s = value;
    appendOne(m_attributes, std::move(record));
    return S_OK;
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, int value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Int);
    record.value.i = value;
    appendOne(m_attributes, std::move(record));
    return S_OK;
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, double value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Double);
    record.value.d = RoundToPrecision(value);
    appendOne(m_attributes, std::move(record));
    return S_OK;
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, bool value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Bool);
    record.value.b = value;
    appendOne(m_attributes, std::move(record));
    return S_OK;
}

HRESULT ZEBTQSerializer::GetVersion(std::u16string& version) const {
    version = m_version;
    return S_OK;
}

HRESULT ZEBTQSerializer::SetVersion(const std::u16string& version) {
    m_version = version;
    return S_OK;
}

double ZEBTQSerializer::RoundToPrecision(double value) {
    constexpr double precision = 1e-12;
    // Everything strictly inside (-1e-12, 1e-12), negative zero included, becomes +0.0.
    if (value > -precision && value < precision)
        return 0.0;
    const double quotient = value / precision;
    // Magnitudes above about 1.797e296 (and infinities) have no finite quotient: they are far
    // coarser than the precision already and are kept as they are. A NaN is kept as well.
    if (!std::isfinite(quotient))
        return value;
    const double sign = quotient > 0.0 ? 1.0 : (quotient < 0.0 ? -1.0 : 0.0);
    const double steps = std::floor(std::fabs(quotient) + 0.5);
    const double signedSteps = steps * sign;
    return signedSteps * precision;
}

std::u16string ZEBTQSerializer::GetId() {
    return m_record.name;
}

ZEBTQSerializationVariable::Type ZEBTQSerializer::GetType() {
    return m_record.type;
}

bool ZEBTQSerializer::GetValueb() const {
    return m_record.value.b;
}

double ZEBTQSerializer::GetValued() const {
    return m_record.value.d;
}

int ZEBTQSerializer::GetValuei() const {
    return m_record.value.i;
}

std::u16string ZEBTQSerializer::GetValues() {
    return m_record.value.s;
}

std::uint64_t ZEBTQSerializer::GetElementCount() const {
    return m_children.size();
}

ZEBTQSerializer* ZEBTQSerializer::GetElement(int i) const {
    return m_children[static_cast<std::size_t>(i)];
}

std::uint64_t ZEBTQSerializer::GetAttributeCount() const {
    return m_attributes.size();
}

std::u16string ZEBTQSerializer::GetAttributeId(int i) {
    return m_attributes[static_cast<std::size_t>(i)].name;
}

ZEBTQSerializationVariable::Type ZEBTQSerializer::GetAttributeType(int i) {
    return m_attributes[static_cast<std::size_t>(i)].type;
}

bool ZEBTQSerializer::GetAttributeValueb(int i) const {
    return m_attributes[static_cast<std::size_t>(i)].value.b;
}

double ZEBTQSerializer::GetAttributeValued(int i) const {
    return m_attributes[static_cast<std::size_t>(i)].value.d;
}

int ZEBTQSerializer::GetAttributeValuei(int i) const {
    return m_attributes[static_cast<std::size_t>(i)].value.i;
}

std::u16string ZEBTQSerializer::GetAttributeValues(int i) {
    return m_attributes[static_cast<std::size_t>(i)].value.s;
}
