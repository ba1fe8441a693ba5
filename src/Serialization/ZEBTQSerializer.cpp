#include "ZEBTQEntities/ZEBTQSerializer.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Serialization/ZEBTQTreeStore.h"

#include <bit>
#include <cmath>
#include <memory>
#include <utility>

namespace {

using Type = ZEBTQSerializationVariable::Type;

// An attribute in the store: its name's number, its type and its value as the node keeps its own.
struct AttributeRecord {
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t value;
};

// A node's version number that does not fit in the node is kept in the store beside it.
constexpr std::uint16_t VersionOverflow = 0xFFFF;

std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

std::uint64_t bitsOf(int value) {
    return static_cast<std::uint32_t>(value);
}

// The getters of a value read only the member that its type names; the others give what a fresh
// variant holds.
bool boolOf(std::uint8_t type, std::uint64_t value) {
    return type == ZEBTQSerializationVariable::Bool && value != 0;
}

int intOf(std::uint8_t type, std::uint64_t value) {
    return type == ZEBTQSerializationVariable::Int ? static_cast<int>(static_cast<std::uint32_t>(value)) : -1;
}

double doubleOf(std::uint8_t type, std::uint64_t value) {
    return type == ZEBTQSerializationVariable::Double ? std::bit_cast<double>(value) : -1.0;
}

std::u16string textOf(const ZEBTQTreeStore* store, std::uint8_t type, std::uint64_t value) {
    if (type != ZEBTQSerializationVariable::String)
        return {};
    return std::u16string(store->text(static_cast<ZEBTQTreeRef>(value)));
}

} // namespace

ZEBTQSerializer::ZEBTQSerializer() = default;

ZEBTQSerializer::~ZEBTQSerializer() {
    Clean();
}

void ZEBTQSerializer::Clean() {
    // Only the root frees the tree: it deletes every node below it, with a stack of its own so that
    // a deep tree takes no call level per step, then the store.
    if (m_store != nullptr && m_store->root == this) {
        std::unique_ptr<ZEBTQTreeStore> store(m_store);
        std::vector<ZEBTQSerializer*> pending;
        const auto pushChildren = [&](const ZEBTQSerializer* node) {
            if (node->m_children == 0)
                return;
            auto* header = ZEBTQTreeArray(store->arena, node->m_children);
            auto* const* children = ZEBTQTreeRecords<ZEBTQSerializer*>(header);
            pending.insert(pending.end(), children, children + header->count);
        };
        pushChildren(this);
        while (!pending.empty()) {
            ZEBTQSerializer* node = pending.back();
            pending.pop_back();
            pushChildren(node);
            delete node;
        }
    }
    m_store = nullptr;
    m_children = 0;
    m_attributes = 0;
    m_type = ZEBTQSerializationVariable::None;
    m_value = 0;
}

ZEBTQTreeStore& ZEBTQSerializer::Store() {
    if (m_store == nullptr)
        m_store = new ZEBTQTreeStore(this);
    return *m_store;
}

std::uint32_t ZEBTQSerializer::VersionId() const {
    if (m_version != VersionOverflow)
        return m_version;
    return m_store->versionOverflow.at(this);
}

void ZEBTQSerializer::SetVersionId(std::uint32_t id) {
    if (id < VersionOverflow) {
        m_version = static_cast<std::uint16_t>(id);
        return;
    }
    m_store->versionOverflow[this] = id;
    m_version = VersionOverflow;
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
    ZEBTQTreeStore& store = Store();
    node->m_store = &store;
    node->m_name = store.intern(name);
    node->m_type = ZEBTQSerializationVariable::None;
    node->m_value = 0;
    node->SetVersionId(VersionId());
    *static_cast<ZEBTQSerializer**>(ZEBTQTreeAppend(store.arena, m_children, sizeof(ZEBTQSerializer*))) =
        node.get();
    ++store.nodeCount;
    child = node.release();
    return S_OK;
}

HRESULT ZEBTQSerializer::AddTypedElement(const std::u16string& name, ZEBTQSerializer*& child, Type type,
                                         std::uint64_t value) {
    if (FAILED(AddElement(name, child))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    child->m_type = static_cast<std::uint8_t>(type);
    child->m_value = value;
    return S_OK;
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child,
                                    const std::u16string& value) {
    if (child != nullptr) {
        // Fails before the text is stored, as the plain form would.
        return AddTypedElement(name, child, ZEBTQSerializationVariable::String, 0);
    }
    const ZEBTQTreeRef text = Store().storeText(value);
    return AddTypedElement(name, child, ZEBTQSerializationVariable::String, text);
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child, int value) {
    return AddTypedElement(name, child, ZEBTQSerializationVariable::Int, bitsOf(value));
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child, double value) {
    return AddTypedElement(name, child, ZEBTQSerializationVariable::Double, bitsOf(RoundToPrecision(value)));
}

HRESULT ZEBTQSerializer::AddElement(const std::u16string& name, ZEBTQSerializer*& child, bool value) {
    return AddTypedElement(name, child, ZEBTQSerializationVariable::Bool, value ? 1 : 0);
}

HRESULT ZEBTQSerializer::AddRecord(const std::u16string& name, Type type, std::uint64_t value) {
    ZEBTQTreeStore& store = Store();
    const std::uint32_t id = store.intern(name);
    auto* record =
        static_cast<AttributeRecord*>(ZEBTQTreeAppend(store.arena, m_attributes, sizeof(AttributeRecord)));
    *record = AttributeRecord{id, static_cast<std::uint32_t>(type), value};
    return S_OK;
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, const std::u16string& value) {
    return AddRecord(name, ZEBTQSerializationVariable::String, Store().storeText(value));
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, int value) {
    return AddRecord(name, ZEBTQSerializationVariable::Int, bitsOf(value));
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, double value) {
    return AddRecord(name, ZEBTQSerializationVariable::Double, bitsOf(RoundToPrecision(value)));
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, bool value) {
    return AddRecord(name, ZEBTQSerializationVariable::Bool, value ? 1 : 0);
}

HRESULT ZEBTQSerializer::GetVersion(std::u16string& version) const {
    if (m_version == 0)
        version = ZEBTQNewestVersion;
    else
        version = m_store->version(VersionId());
    return S_OK;
}

HRESULT ZEBTQSerializer::SetVersion(const std::u16string& version) {
    if (version == ZEBTQNewestVersion) {
        SetVersionId(0);
        return S_OK;
    }
    SetVersionId(Store().internVersion(version));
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
    return m_store == nullptr ? std::u16string() : std::u16string(m_store->name(m_name));
}

ZEBTQSerializationVariable::Type ZEBTQSerializer::GetType() {
    return static_cast<Type>(m_type);
}

bool ZEBTQSerializer::GetValueb() const {
    return boolOf(m_type, m_value);
}

double ZEBTQSerializer::GetValued() const {
    return doubleOf(m_type, m_value);
}

int ZEBTQSerializer::GetValuei() const {
    return intOf(m_type, m_value);
}

std::u16string ZEBTQSerializer::GetValues() {
    return textOf(m_store, m_type, m_value);
}

std::uint64_t ZEBTQSerializer::GetElementCount() const {
    return m_children == 0 ? 0 : ZEBTQTreeArray(m_store->arena, m_children)->count;
}

ZEBTQSerializer* ZEBTQSerializer::GetElement(int i) const {
    return ZEBTQTreeRecords<ZEBTQSerializer*>(ZEBTQTreeArray(m_store->arena, m_children))[i];
}

std::uint64_t ZEBTQSerializer::GetAttributeCount() const {
    return m_attributes == 0 ? 0 : ZEBTQTreeArray(m_store->arena, m_attributes)->count;
}

const void* ZEBTQSerializer::Attribute(int i) const {
    return ZEBTQTreeRecords<AttributeRecord>(ZEBTQTreeArray(m_store->arena, m_attributes)) + i;
}

std::u16string ZEBTQSerializer::GetAttributeId(int i) {
    return std::u16string(m_store->name(static_cast<const AttributeRecord*>(Attribute(i))->name));
}

ZEBTQSerializationVariable::Type ZEBTQSerializer::GetAttributeType(int i) {
    return static_cast<Type>(static_cast<const AttributeRecord*>(Attribute(i))->type);
}

bool ZEBTQSerializer::GetAttributeValueb(int i) const {
    const auto* record = static_cast<const AttributeRecord*>(Attribute(i));
    return boolOf(static_cast<std::uint8_t>(record->type), record->value);
}

double ZEBTQSerializer::GetAttributeValued(int i) const {
    const auto* record = static_cast<const AttributeRecord*>(Attribute(i));
    return doubleOf(static_cast<std::uint8_t>(record->type), record->value);
}

int ZEBTQSerializer::GetAttributeValuei(int i) const {
    const auto* record = static_cast<const AttributeRecord*>(Attribute(i));
    return intOf(static_cast<std::uint8_t>(record->type), record->value);
}

std::u16string ZEBTQSerializer::GetAttributeValues(int i) {
    const auto* record = static_cast<const AttributeRecord*>(Attribute(i));
    return textOf(m_store, static_cast<std::uint8_t>(record->type), record->value);
}
