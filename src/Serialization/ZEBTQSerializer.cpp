#include "ZEBTQEntities/ZEBTQSerializer.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Serialization/ZEBTQTreeStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using Type = ZEBTQSerializationVariable::Type;

// An attribute: its name's number, its type and its value as a node keeps its own.
struct AttributeValue {
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t value;
};

// An attribute as its node's block holds it: the name's number with the kind in the two low bits,
// and the value when it fits in 32 bits (a bool, an int, a text's place). A double, or a name
// numbered past 2^30, takes a whole AttributeValue of its own in the arena, whose place is the
// payload (kind Apart).
struct AttributeRecord {
    std::uint32_t nameAndKind;
    std::uint32_t payload;
};

enum AttributeKind : std::uint32_t { Apart = 0, BoolKind = 1, IntKind = 2, StringKind = 3 };
constexpr std::uint32_t MostInlineName = (1u << 30) - 1;

// The blocks of a node's parts come in classes of 2 to 32 units, one unit apart, then in the
// arena's classes from 48 units on.
constexpr unsigned SmallClasses = 31;
constexpr unsigned SmallestUnits = 2;
constexpr unsigned ArenaClassOffset = SmallClasses - 7; // the arena's class 7 is of 48 units

std::size_t classBytes(unsigned sizeClass) {
    return sizeClass < SmallClasses ? 8 * (sizeClass + SmallestUnits)
                                    : ZEBTQTreeArena::blockBytes(sizeClass - ArenaClassOffset);
}

unsigned classFor(std::size_t bytes) {
    const std::size_t units = (bytes + 7) / 8;
    if (units <= SmallClasses + SmallestUnits - 1)
        return units <= SmallestUnits ? 0 : static_cast<unsigned>(units - SmallestUnits);
    return ZEBTQTreeArena::sizeClassFor(bytes) + ArenaClassOffset;
}

// A node's children and attributes share one block of the arena: this header, the attribute
// records from the front in their order, and the children's pointers from the back, the first one
// last (a writer's host reads the attributes of a node more often than its children). The block moves to a
// larger one when the two meet; a block given back is kept for the next node of its size.
struct Parts {
    std::uint32_t children;
    std::uint32_t attributesAndClass; // the attribute count, and the block's size class in the top byte

    static constexpr std::uint32_t MostChildren = 0x7FFFFFFFu;
    static constexpr std::uint32_t MostAttributes = 0x00FFFFFFu;

    std::uint32_t attributes() const { return attributesAndClass & MostAttributes; }
    unsigned sizeClass() const { return attributesAndClass >> 24; }
    std::size_t bytes() const { return classBytes(sizeClass()); }
    std::size_t used() const {
        return sizeof(Parts) + std::size_t{children} * sizeof(void*) + attributes() * sizeof(AttributeRecord);
    }
    AttributeRecord* attribute(std::size_t i) { return reinterpret_cast<AttributeRecord*>(this + 1) + i; }
    // Child i, counted from the block's end.
    ZEBTQSerializer** child(std::size_t i) {
        return reinterpret_cast<ZEBTQSerializer**>(reinterpret_cast<char*>(this) + bytes()) - (i + 1);
    }
};

static_assert(sizeof(Parts) == 8 && sizeof(AttributeRecord) == 8 && sizeof(void*) == 8);

// Whether `size` code units at `a` and `b` are the same: the short texts of a tree are compared
// here a word at a time, without a call.
bool sameUnits(const char16_t* a, const char16_t* b, std::size_t size) {
    std::size_t k = 0;
    for (; k + 4 <= size; k += 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + k, sizeof x);
        std::memcpy(&y, b + k, sizeof y);
        if (x != y)
            return false;
    }
    for (; k < size; ++k) {
        if (a[k] != b[k])
            return false;
    }
    return true;
}

// The texts given lately, each with a number, looked up by their length and three code units: a
// text lands in one slot, where it replaces the one before.
class RecentTexts {
public:
    struct Slot {
        const char16_t* units = nullptr; // null: an empty slot
        std::size_t size = 0;
        std::uint32_t number = 0;

        bool holds(std::u16string_view text) const {
            return units != nullptr && size == text.size() && sameUnits(units, text.data(), size);
        }
    };

    Slot& slot(std::u16string_view text) {
        const std::size_t size = text.size();
        if (size == 0)
            return m_slots[0];
        return m_slots[(size * 0x9E5u + text[0] * 0x3Bu + text[size - 1] * 0x1Du + text[size / 2]) &
                       (Slots - 1)];
    }

private:
    static constexpr std::size_t Slots = 64;
    Slot m_slots[Slots];
};

// The store of a writer tree, with what only the writer uses:
// - the names and the short texts it was given last, so that the names a model repeats for every
//   entity are found without hashing them, and the texts it repeats (entity names, flags) are kept
//   once while they come again soon;
// - the size of the parts of the node of each name that grew last: a model writes its entities
//   alike, so a node's first block is made as large as its namesake's came to be (up to 32 units),
//   and most blocks neither move nor keep room that stays unused.
class WriterStore : public ZEBTQTreeStore {
public:
    using ZEBTQTreeStore::ZEBTQTreeStore;

    std::uint32_t internName(std::u16string_view name) {
        if (name.empty())
            return 0;
        RecentTexts::Slot& slot = m_names.slot(name);
        if (slot.holds(name))
            return slot.number;
        const std::uint32_t id = intern(name);
        slot = {this->name(id).data(), name.size(), id}; // the name's units stay where they are
        return id;
    }

    // A text in the arena, shared with the same text given lately when it is short.
    ZEBTQTreeRef storeValue(std::u16string_view value) {
        if (value.size() > LongestShared)
            return storeText(value);
        RecentTexts::Slot& slot = m_texts.slot(value);
        if (slot.holds(value))
            return slot.number;
        const ZEBTQTreeRef ref = storeText(value);
        slot = {text(ref).data(), value.size(), ref};
        return ref;
    }

    // The parts at `ref` (0: none).
    Parts* parts(ZEBTQTreeRef ref) const { return ref == 0 ? nullptr : arena.as<Parts>(ref); }

    // Room for `bytes` more in the block at `ref` of a node whose name is numbered `shape` in the
    // node; the block is made or moved to a larger one as needed.
    Parts* reserve(ZEBTQTreeRef& ref, std::size_t bytes, std::uint16_t shape) {
        Parts* old = parts(ref);
        if (old == nullptr) {
            const std::size_t expected = shape < m_shapes.size() ? 8 * std::size_t{m_shapes[shape]} : 0;
            const unsigned sizeClass = classFor(std::max(sizeof(Parts) + bytes, expected));
            ref = allocateParts(sizeClass);
            auto* made = arena.as<Parts>(ref);
            made->children = 0;
            made->attributesAndClass = sizeClass << 24;
            return made;
        }
        const std::size_t used = old->used();
        if (used + bytes <= old->bytes())
            return old;
        // Growing by half at least, so that a long list moves a few times only.
        const unsigned sizeClass = classFor(std::max(used + bytes, old->bytes() + old->bytes() / 2));
        const ZEBTQTreeRef larger = allocateParts(sizeClass);
        auto* moved = arena.as<Parts>(larger);
        moved->children = old->children;
        moved->attributesAndClass = old->attributes() | sizeClass << 24;
        std::memcpy(moved->attribute(0), old->attribute(0), old->attributes() * sizeof(AttributeRecord));
        const std::size_t childBytes = std::size_t{old->children} * sizeof(void*);
        std::memcpy(reinterpret_cast<char*>(moved) + moved->bytes() - childBytes,
                    reinterpret_cast<char*>(old) + old->bytes() - childBytes, childBytes);
        releaseParts(ref, old->sizeClass());
        ref = larger;
        return moved;
    }

    // Notes what the parts of a node named `shape` hold now.
    void remember(std::uint16_t shape, const Parts& parts) {
        if (shape >= m_shapes.size())
            m_shapes.resize(std::size_t{shape} + 1, 0);
        m_shapes[shape] = static_cast<std::uint8_t>(std::min<std::size_t>(parts.used() / 8, LargestExpected));
    }

private:
    ZEBTQTreeRef allocateParts(unsigned sizeClass) {
        if (sizeClass >= SmallClasses)
            return arena.allocateBlock(sizeClass - ArenaClassOffset);
        if (const ZEBTQTreeRef ref = m_free[sizeClass]; ref != 0) {
            m_free[sizeClass] = *arena.as<ZEBTQTreeRef>(ref);
            return ref;
        }
        return arena.allocate(classBytes(sizeClass));
    }

    void releaseParts(ZEBTQTreeRef ref, unsigned sizeClass) {
        if (sizeClass >= SmallClasses) {
            arena.releaseBlock(ref, sizeClass - ArenaClassOffset);
            return;
        }
        *arena.as<ZEBTQTreeRef>(ref) = m_free[sizeClass];
        m_free[sizeClass] = ref;
    }

    static constexpr std::size_t LongestShared = 32;
    static constexpr std::size_t LargestExpected = SmallClasses + SmallestUnits - 1; // in units
    RecentTexts m_names;
    RecentTexts m_texts;
    std::vector<std::uint8_t> m_shapes;     // by a node's name number: units its parts came to
    ZEBTQTreeRef m_free[SmallClasses] = {}; // per small class, the first free block (linked through it)
};

WriterStore& writerStore(ZEBTQTreeStore* store) {
    return *static_cast<WriterStore*>(store);
}

// A node's numbers that do not fit in the node are kept in the store beside it.
constexpr std::uint16_t NameOverflow = 0xFFFF;
constexpr std::uint8_t VersionOverflow = 0xFF;

// A number kept in a node's field of type Small, or beside the node in the store's map `beside`
// when it does not fit: the field then holds `overflow`. The store is only reached then (a node
// may have none yet).
using Beside = std::unordered_map<const void*, std::uint32_t> ZEBTQTreeStore::*;

template <class Small>
std::uint32_t numberOf(Small kept, Small overflow, const ZEBTQTreeStore* store, Beside beside,
                       const void* node) {
    return kept != overflow ? kept : (store->*beside).at(node);
}

template <class Small>
void keepNumber(Small& kept, Small overflow, std::uint32_t id, ZEBTQTreeStore* store, Beside beside,
                const void* node) {
    if (id < overflow) {
        kept = static_cast<Small>(id);
        return;
    }
    (store->*beside)[node] = id;
    kept = overflow;
}

std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

std::uint64_t bitsOf(int value) {
    return static_cast<std::uint32_t>(value);
}

// The getters of a value read only the member that its type names; the others give what a fresh
// variant holds.
bool boolOf(std::uint32_t type, std::uint64_t value) {
    return type == ZEBTQSerializationVariable::Bool && value != 0;
}

int intOf(std::uint32_t type, std::uint64_t value) {
    return type == ZEBTQSerializationVariable::Int ? static_cast<int>(static_cast<std::uint32_t>(value)) : -1;
}

double doubleOf(std::uint32_t type, std::uint64_t value) {
    return type == ZEBTQSerializationVariable::Double ? std::bit_cast<double>(value) : -1.0;
}

std::u16string textOf(const ZEBTQTreeStore* store, std::uint32_t type, std::uint64_t value) {
    if (type != ZEBTQSerializationVariable::String)
        return {};
    return std::u16string(store->text(static_cast<ZEBTQTreeRef>(value)));
}

AttributeValue attributeOf(const ZEBTQTreeStore* store, const void* at) {
    const auto* record = static_cast<const AttributeRecord*>(at);
    const std::uint32_t name = record->nameAndKind >> 2;
    switch (record->nameAndKind & 3) {
    case BoolKind:
        return {name, ZEBTQSerializationVariable::Bool, record->payload};
    case IntKind:
        return {name, ZEBTQSerializationVariable::Int, record->payload};
    case StringKind:
        return {name, ZEBTQSerializationVariable::String, record->payload};
    default:
        return *store->arena.as<AttributeValue>(record->payload);
    }
}

} // namespace

ZEBTQSerializer::ZEBTQSerializer() = default;

ZEBTQSerializer::~ZEBTQSerializer() {
    Clean();
}

void ZEBTQSerializer::Clean() {
    // Only the root frees the tree: it deletes every node below it in the order they were added,
    // parents first, with a stack of its own so that a deep tree takes no call level per step, then
    // the store.
    if (m_store != nullptr && m_store->root == this) {
        std::unique_ptr<WriterStore> store(&writerStore(m_store));
        struct Level {
            ZEBTQSerializer* const* next; // children lie from the block's end down
            std::uint32_t left;
        };
        std::vector<Level> levels;
        const auto descend = [&](ZEBTQTreeRef ref) {
            if (Parts* parts = store->parts(ref); parts != nullptr && parts->children != 0)
                levels.push_back({parts->child(0), parts->children});
        };
        descend(m_parts);
        while (!levels.empty()) {
            Level& level = levels.back();
            ZEBTQSerializer* node = *level.next--;
            if (--level.left == 0)
                levels.pop_back();
            // The node's block stays in the arena, which goes last.
            const ZEBTQTreeRef parts = node->m_parts;
            delete node;
            descend(parts);
        }
    }
    m_store = nullptr;
    m_parts = 0;
    m_type = ZEBTQSerializationVariable::None;
    m_value = 0;
}

ZEBTQTreeStore& ZEBTQSerializer::Store() {
    if (m_store == nullptr)
        m_store = new WriterStore(this);
    return *m_store;
}

std::uint32_t ZEBTQSerializer::NameId() const {
    return numberOf(m_name, NameOverflow, m_store, &ZEBTQTreeStore::nameOverflow, this);
}

void ZEBTQSerializer::SetNameId(std::uint32_t id) {
    keepNumber(m_name, NameOverflow, id, m_store, &ZEBTQTreeStore::nameOverflow, this);
}

std::uint32_t ZEBTQSerializer::VersionId() const {
    return numberOf(m_version, VersionOverflow, m_store, &ZEBTQTreeStore::versionOverflow, this);
}

void ZEBTQSerializer::SetVersionId(std::uint32_t id) {
    keepNumber(m_version, VersionOverflow, id, m_store, &ZEBTQTreeStore::versionOverflow, this);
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
    WriterStore& store = writerStore(&Store());
    Parts* parts = store.reserve(m_parts, sizeof(ZEBTQSerializer*), m_name);
    if (parts->children == Parts::MostChildren)
        throw std::length_error("serialization tree array full");
    node->m_store = &store;
    node->SetNameId(store.internName(name));
    node->m_type = ZEBTQSerializationVariable::None;
    node->m_value = 0;
    node->SetVersionId(VersionId());
    *parts->child(parts->children++) = node.get();
    store.remember(m_name, *parts);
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
    const ZEBTQTreeRef text = writerStore(&Store()).storeValue(value);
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
    WriterStore& store = writerStore(&Store());
    const std::uint32_t id = store.internName(name);
    const AttributeKind kind = type == ZEBTQSerializationVariable::Bool     ? BoolKind
                               : type == ZEBTQSerializationVariable::Int    ? IntKind
                               : type == ZEBTQSerializationVariable::String ? StringKind
                                                                            : Apart;
    AttributeRecord record{};
    if (kind != Apart && id <= MostInlineName) {
        record = {id << 2 | kind, static_cast<std::uint32_t>(value)};
    } else {
        const ZEBTQTreeRef apart = store.arena.allocate(sizeof(AttributeValue));
        *store.arena.as<AttributeValue>(apart) = {id, static_cast<std::uint32_t>(type), value};
        record = {Apart, apart};
    }
    Parts* parts = store.reserve(m_parts, sizeof(AttributeRecord), m_name);
    const std::uint32_t count = parts->attributes();
    if (count == Parts::MostAttributes)
        throw std::length_error("serialization tree array full");
    *parts->attribute(count) = record;
    ++parts->attributesAndClass;
    store.remember(m_name, *parts);
    return S_OK;
}

HRESULT ZEBTQSerializer::AddAttribute(const std::u16string& name, const std::u16string& value) {
    return AddRecord(name, ZEBTQSerializationVariable::String, writerStore(&Store()).storeValue(value));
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
    return m_store == nullptr ? std::u16string() : std::u16string(m_store->name(NameId()));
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
    return m_parts == 0 ? 0 : writerStore(m_store).parts(m_parts)->children;
}

ZEBTQSerializer* ZEBTQSerializer::GetElement(int i) const {
    return *writerStore(m_store).parts(m_parts)->child(static_cast<std::size_t>(i));
}

std::uint64_t ZEBTQSerializer::GetAttributeCount() const {
    return m_parts == 0 ? 0 : writerStore(m_store).parts(m_parts)->attributes();
}

const void* ZEBTQSerializer::Attribute(int i) const {
    return writerStore(m_store).parts(m_parts)->attribute(static_cast<std::size_t>(i));
}

std::u16string ZEBTQSerializer::GetAttributeId(int i) {
    return std::u16string(m_store->name(attributeOf(m_store, Attribute(i)).name));
}

ZEBTQSerializationVariable::Type ZEBTQSerializer::GetAttributeType(int i) {
    return static_cast<Type>(attributeOf(m_store, Attribute(i)).type);
}

bool ZEBTQSerializer::GetAttributeValueb(int i) const {
    const AttributeValue attribute = attributeOf(m_store, Attribute(i));
    return boolOf(attribute.type, attribute.value);
}

double ZEBTQSerializer::GetAttributeValued(int i) const {
    const AttributeValue attribute = attributeOf(m_store, Attribute(i));
    return doubleOf(attribute.type, attribute.value);
}

int ZEBTQSerializer::GetAttributeValuei(int i) const {
    const AttributeValue attribute = attributeOf(m_store, Attribute(i));
    return intOf(attribute.type, attribute.value);
}

std::u16string ZEBTQSerializer::GetAttributeValues(int i) {
    const AttributeValue attribute = attributeOf(m_store, Attribute(i));
    return textOf(m_store, attribute.type, attribute.value);
}
