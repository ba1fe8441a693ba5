#include "ZEBTQEntities/ZEBTQDeserializer.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Serialization/ZEBTQTreeReading.h"
#include "Serialization/ZEBTQTreeStore.h"
#include "System/ZEBUnicodeString.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Type = ZEBTQSerializationVariable::Type;

// The exact words that read as a bool; any other text (other capitalisation, blanks) does not.
bool boolFromWord(std::u16string_view text, bool& value) {
    static const char16_t* const trueWords[] = {u"1", u"true", u"TRUE", u"yes", u"YES"};
    static const char16_t* const falseWords[] = {u"0", u"false", u"FALSE", u"no", u"NO"};
    for (const char16_t* word : trueWords) {
        if (text == word) {
            value = true;
            return true;
        }
    }
    for (const char16_t* word : falseWords) {
        if (text == word) {
            value = false;
            return true;
        }
    }
    return false;
}

// Scans a whole text as a number of the platform's format. The full text is taken, embedded NULs
// included, so that a text with anything after its number does not convert.
template <class Number> bool numberFromText(std::u16string_view text, const char* format, Number& value) {
    ZEBUnicodeString unicode;
    if (FAILED(unicode.BuildFromWChar(text.data(), text.size())))
        return false;
    Number converted{};
    if (unicode.ConvertToNum(&converted, format) != 1)
        return false;
    value = converted;
    return true;
}

// An attribute in the store: its name's number, its type and its value as a node keeps its own,
// but for a Double, whose eight bytes are kept in the store apart (the place of them here).
struct AttributeRecord {
    std::uint32_t name;
    std::uint32_t type;
    std::uint32_t value;
};

// An attribute's value as a record keeps it, and as a node keeps its own.
std::uint32_t keptValue(ZEBTQTreeStore& store, std::uint32_t type, std::uint64_t value) {
    if (type != ZEBTQSerializationVariable::Double)
        return static_cast<std::uint32_t>(value);
    const ZEBTQTreeRef ref = store.arena.allocate(sizeof(value));
    std::memcpy(store.arena.at(ref), &value, sizeof(value));
    return ref;
}

std::uint64_t valueOf(const ZEBTQTreeStore& store, const AttributeRecord& record) {
    if (record.type != ZEBTQSerializationVariable::Double)
        return record.value;
    std::uint64_t value;
    std::memcpy(&value, store.arena.at(record.value), sizeof(value));
    return value;
}

// The read cursor of a name with more than one child: the range of the name in the sorted
// children, the position of the cursor in it and the reading that set it.
struct Cursor {
    std::uint32_t begin;
    std::uint32_t end;
    std::uint32_t position;
    std::uint32_t reading;
};
constexpr std::uint32_t NoReading = 0xFFFFFFFFu; // a dropped cursor

// The children array: the header, then the child pointers. The name a child was added under, its
// key, is kept in the child (KeyId).
constexpr std::uint8_t Sorted = 1;     // the children are in the order of their keys
constexpr std::uint8_t HasRanges = 2;  // GetElements (name, ...) handed out ranges of them
constexpr std::uint8_t HasCursors = 4; // a name with more than one child has a cursor
constexpr std::size_t ChildBytes = sizeof(ZEBTQDeserializer*);

ZEBTQDeserializer** childPointers(ZEBTQTreeArrayHeader* header) {
    return ZEBTQTreeRecords<ZEBTQDeserializer*>(header);
}

// How a node's m_name stands to its own name and its key.
constexpr std::uint8_t KeyIsName = 0; // m_name is the node's name, and its key when it has a parent
constexpr std::uint8_t NameUnset = 1; // the node has no name of its own yet: m_name is its key
constexpr std::uint8_t KeyApart = 2;  // m_name is the node's name; its key is in the tree's keys

// Children sorted in place below this many; past it through a buffer.
constexpr std::uint32_t InsertionSorted = 24;

// Past this many, the children of a node are searched by halving and its attributes through the
// tree's index.
constexpr std::uint32_t ScannedChildren = 8;
constexpr std::uint32_t SearchedChildren = 64;
constexpr std::uint32_t ScannedAttributes = 16;

// A node's name and version numbers that do not fit in the node are kept in the store.
constexpr std::uint16_t NameOverflow = 0xFFFF;
constexpr std::uint8_t VersionOverflow = 0xFF;

std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

std::uint64_t bitsOf(int value) {
    return static_cast<std::uint32_t>(value);
}

struct AttributeKey {
    const ZEBTQDeserializer* node;
    std::uint32_t name;
    bool operator==(const AttributeKey& other) const { return node == other.node && name == other.name; }
};

struct AttributeKeyHash {
    std::size_t operator()(const AttributeKey& key) const {
        return std::hash<const void*>()(key.node) ^
               (static_cast<std::size_t>(key.name) * 0x9E3779B97F4A7C15ULL);
    }
};

} // namespace

// The store of a reader tree: the shared store, the readings that its nodes take part in, the
// ranges handed out by GetElements (name, ...) and an index of the attributes of nodes with many.
class ZEBTQReaderTree : public ZEBTQTreeStore {
public:
    using ChildList = ZEBTQDeserializer::ChildList;

    explicit ZEBTQReaderTree(const void* rootNode) : ZEBTQTreeStore(rootNode) {}

    // A store for a tree of one node. A node built on its own before it joins its parent makes a
    // store that lives only until then: the last such store of the thread is kept for the next.
    static ZEBTQReaderTree* make(const void* rootNode);
    static void drop(ZEBTQReaderTree* tree);

    // A reading that no node has taken part in yet. Readings are numbered across all trees, so
    // that the readings of two trees that are joined stay apart; a node keeps the reading's place
    // in this list.
    std::uint32_t newReading() {
        static std::atomic<std::uint64_t> readingsStarted{0};
        readings.push_back(++readingsStarted);
        return static_cast<std::uint32_t>(readings.size());
    }

    // A node's key (KeyId), the common case in line: the library's own members are not inlined
    // across calls, as they may be replaced where the library is loaded.
    static std::uint32_t keyOf(const ZEBTQDeserializer* node) {
        if (node->m_keyState != KeyApart && node->m_name != NameOverflow)
            return node->m_name;
        return node->KeyId();
    }
    // The number in m_name (RawNameId), in line.
    static std::uint32_t rawNameOf(const ZEBTQDeserializer* node) {
        return node->m_name != NameOverflow ? node->m_name : node->RawNameId();
    }

    // Moves `top` and every node below it from `from` into this store.
    void take(ZEBTQDeserializer* top, ZEBTQReaderTree& from);
    // Deletes every node below `root`.
    void deleteBelow(ZEBTQDeserializer* root);

    // The readings from place 1 on; place 0 is the reading every node starts in.
    std::vector<std::uint64_t> readings;
    std::unordered_map<const ZEBTQDeserializer*,
                       std::vector<std::pair<std::uint32_t, std::unique_ptr<ChildList>>>>
        ranges;
    std::unordered_map<AttributeKey, std::uint32_t, AttributeKeyHash> attributeIndex;
    // The cursors of the nodes that have some, an array of Cursor each.
    std::unordered_map<const ZEBTQDeserializer*, ZEBTQTreeRef> cursors;
    // The keys of the children added under a name other than their own.
    std::unordered_map<const ZEBTQDeserializer*, std::uint32_t> keys;
};

namespace {

// The small stores that the thread's trees gave up, for the next nodes built on their own (a host
// that builds bottom-up has the children of a node built before it, each with its store).
constexpr std::size_t SpareTrees = 32;
thread_local std::vector<std::unique_ptr<ZEBTQReaderTree>> spareTrees;

} // namespace

ZEBTQReaderTree* ZEBTQReaderTree::make(const void* rootNode) {
    if (!spareTrees.empty()) {
        ZEBTQReaderTree* tree = spareTrees.back().release();
        spareTrees.pop_back();
        tree->reset(rootNode);
        return tree;
    }
    return new ZEBTQReaderTree(rootNode);
}

void ZEBTQReaderTree::drop(ZEBTQReaderTree* tree) {
    if (spareTrees.size() < SpareTrees && tree->small() && tree->readings.empty() && tree->ranges.empty() &&
        tree->cursors.empty() && tree->attributeIndex.empty() && tree->keys.empty()) {
        if (spareTrees.capacity() == 0)
            spareTrees.reserve(SpareTrees);
        spareTrees.emplace_back(tree);
        return;
    }
    delete tree;
}

namespace {

// Numbers of one store looked up in another, each once: on the stack for the few numbers of a
// small store (a node built on its own), in a vector past that.
class Translation {
public:
    explicit Translation(std::size_t count) {
        if (count > Kept) {
            m_vector.assign(count, ZEBTQTreeStore::NoName);
            m_known = m_vector.data();
        } else {
            std::fill_n(m_kept, count, ZEBTQTreeStore::NoName);
        }
    }
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;
    template <class Make> std::uint32_t operator()(std::uint32_t id, Make&& make) {
        std::uint32_t& known = m_known[id];
        if (known == ZEBTQTreeStore::NoName)
            known = make(id);
        return known;
    }

private:
    static constexpr std::size_t Kept = 32;
    std::uint32_t m_kept[Kept];
    std::uint32_t* m_known = m_kept;
    std::vector<std::uint32_t> m_vector;
};

} // namespace

void ZEBTQReaderTree::take(ZEBTQDeserializer* top, ZEBTQReaderTree& from) {
    Translation names(from.nameCount());
    Translation versions(from.versionCount());
    Translation readingPlaces(from.readings.size() + 1);
    const auto translateName = [&](std::uint32_t id) {
        return names(id, [&](std::uint32_t known) { return intern(from.name(known)); });
    };
    const auto translateReading = [&](std::uint32_t place) {
        if (place == NoReading || place == 0)
            return place;
        return readingPlaces(place, [&](std::uint32_t known) {
            const std::uint64_t reading = from.readings[known - 1];
            const auto found = std::find(readings.begin(), readings.end(), reading);
            if (found == readings.end())
                readings.push_back(reading);
            return static_cast<std::uint32_t>(found - readings.begin()) + 1;
        });
    };

    // Depth first; a node without children (the most common part) needs no stack.
    std::vector<ZEBTQDeserializer*> pending;
    std::size_t moved = 0;
    for (ZEBTQDeserializer* node = top; node != nullptr;) {
        ++moved;

        // Everything is read from the old store before the node moves.
        const std::uint32_t name = translateName(node->RawNameId());
        if (node->m_keyState == KeyApart) {
            const auto found = from.keys.find(node);
            keys[node] = translateName(found->second);
            from.keys.erase(found);
        }
        const std::uint32_t version = versions(
            node->VersionId(), [&](std::uint32_t known) { return internVersion(from.version(known)); });
        if (node->m_type == ZEBTQSerializationVariable::String)
            node->m_value = storeText(from.text(static_cast<ZEBTQTreeRef>(node->m_value)));
        node->m_reading = translateReading(node->m_reading);

        if (node->m_attributes != 0) {
            auto* old = ZEBTQTreeArray(from.arena, node->m_attributes);
            const ZEBTQTreeRef copy = ZEBTQTreeNewArray(arena, old->count, sizeof(AttributeRecord));
            old = ZEBTQTreeArray(from.arena, node->m_attributes);
            auto* header = ZEBTQTreeArray(arena, copy);
            header->count = old->count;
            const auto* records = ZEBTQTreeRecords<AttributeRecord>(old);
            auto* copied = ZEBTQTreeRecords<AttributeRecord>(header);
            for (std::uint32_t i = 0; i < old->count; ++i) {
                copied[i] = records[i];
                copied[i].name = translateName(records[i].name);
                if (records[i].type == ZEBTQSerializationVariable::String)
                    copied[i].value = storeText(from.text(static_cast<ZEBTQTreeRef>(records[i].value)));
                else if (records[i].type == ZEBTQSerializationVariable::Double)
                    copied[i].value = keptValue(*this, records[i].type, valueOf(from, records[i]));
                if (old->count > ScannedAttributes)
                    attributeIndex[AttributeKey{node, copied[i].name}] = i;
            }
            node->m_attributes = copy;
        }

        if (node->m_children != 0) {
            auto* old = ZEBTQTreeArray(from.arena, node->m_children);
            const ZEBTQTreeRef copy = ZEBTQTreeNewArray(arena, old->count, ChildBytes);
            old = ZEBTQTreeArray(from.arena, node->m_children);
            auto* header = ZEBTQTreeArray(arena, copy);
            header->count = old->count;
            header->flags = old->flags;
            ZEBTQDeserializer* const* children = childPointers(old);
            std::copy(children, children + old->count, childPointers(header));
            if (old->flags & HasCursors) {
                auto found = from.cursors.find(node);
                auto* oldCursors = ZEBTQTreeArray(from.arena, found->second);
                const ZEBTQTreeRef cursorsCopy = ZEBTQTreeNewArray(arena, oldCursors->count, sizeof(Cursor));
                auto* copied = ZEBTQTreeArray(arena, cursorsCopy);
                copied->count = oldCursors->count;
                for (std::uint32_t i = 0; i < oldCursors->count; ++i) {
                    Cursor cursor = ZEBTQTreeRecords<Cursor>(oldCursors)[i];
                    cursor.reading = translateReading(cursor.reading);
                    ZEBTQTreeRecords<Cursor>(copied)[i] = cursor;
                }
                cursors[node] = cursorsCopy;
                from.cursors.erase(found);
            }
            if (old->flags & HasRanges) {
                auto found = from.ranges.find(node);
                if (found != from.ranges.end()) {
                    ranges[node] = std::move(found->second);
                    from.ranges.erase(found);
                }
            }
            pending.insert(pending.end(), children, children + old->count);
            node->m_children = copy;
        }

        node->m_store = this;
        node->SetNameId(name);
        node->SetVersionId(version);
        if (pending.empty()) {
            node = nullptr;
        } else {
            node = pending.back();
            pending.pop_back();
        }
    }
    nodeCount += moved;
    from.nodeCount -= std::min(from.nodeCount, moved);
}

void ZEBTQReaderTree::deleteBelow(ZEBTQDeserializer* root) {
    std::vector<ZEBTQDeserializer*> pending;
    const auto pushChildren = [&](const ZEBTQDeserializer* node) {
        if (node->m_children == 0)
            return;
        auto* header = ZEBTQTreeArray(arena, node->m_children);
        ZEBTQDeserializer* const* children = childPointers(header);
        pending.insert(pending.end(), children, children + header->count);
    };
    pushChildren(root);
    while (!pending.empty()) {
        ZEBTQDeserializer* node = pending.back();
        pending.pop_back();
        pushChildren(node);
        delete node;
    }
}

namespace {

// Conversions of a stored value. Numbers never convert into each other: an Int does not read as a
// double, nor a Double as an int.

HRESULT convert(const ZEBTQTreeStore* store, std::uint32_t type, std::uint64_t value, int& out) {
    if (type == ZEBTQSerializationVariable::Int) {
        out = static_cast<int>(static_cast<std::uint32_t>(value));
        return S_OK;
    }
    if (type == ZEBTQSerializationVariable::String &&
        numberFromText(store->text(static_cast<ZEBTQTreeRef>(value)), "%d", out))
        return S_OK;
    ZEBTQ_REPORT();
    return E_FAIL;
}

HRESULT convert(const ZEBTQTreeStore* store, std::uint32_t type, std::uint64_t value, double& out) {
    if (type == ZEBTQSerializationVariable::Double) {
        out = std::bit_cast<double>(value);
        return S_OK;
    }
    if (type == ZEBTQSerializationVariable::String &&
        numberFromText(store->text(static_cast<ZEBTQTreeRef>(value)), "%le", out))
        return S_OK;
    ZEBTQ_REPORT();
    return E_FAIL;
}

HRESULT convert(const ZEBTQTreeStore* store, std::uint32_t type, std::uint64_t value, std::u16string& out) {
    if (type == ZEBTQSerializationVariable::String) {
        out = store->text(static_cast<ZEBTQTreeRef>(value));
        return S_OK;
    }
    ZEBTQ_REPORT();
    return E_FAIL;
}

HRESULT convert(const ZEBTQTreeStore* store, std::uint32_t type, std::uint64_t value, bool& out) {
    if (type == ZEBTQSerializationVariable::Bool) {
        out = value != 0;
        return S_OK;
    }
    if (type == ZEBTQSerializationVariable::String) {
        // An unknown word is not reported here; the typed GetElement reports it.
        return boolFromWord(store->text(static_cast<ZEBTQTreeRef>(value)), out) ? S_OK : E_FAIL;
    }
    ZEBTQ_REPORT();
    return E_FAIL;
}

} // namespace

ZEBTQDeserializer::ZEBTQDeserializer() = default;

ZEBTQDeserializer::~ZEBTQDeserializer() {
    Clean();
}

void ZEBTQDeserializer::Clean() {
    // Only the root frees the tree: it deletes every node below it, then the store.
    if (m_store != nullptr && m_store->root == this) {
        m_store->deleteBelow(this);
        ZEBTQReaderTree::drop(m_store);
    }
    m_store = nullptr;
    m_children = 0;
    m_attributes = 0;
    m_type = ZEBTQSerializationVariable::None;
    m_value = 0;
}

ZEBTQReaderTree& ZEBTQDeserializer::Store() {
    if (m_store == nullptr)
        m_store = ZEBTQReaderTree::make(this);
    return *m_store;
}

std::uint32_t ZEBTQDeserializer::RawNameId() const {
    if (m_name != NameOverflow)
        return m_name;
    return m_store->nameOverflow.at(this);
}

std::uint32_t ZEBTQDeserializer::NameId() const {
    return m_keyState == NameUnset ? 0 : RawNameId();
}

// The number of the name the node was added under, which orders it among its parent's children.
std::uint32_t ZEBTQDeserializer::KeyId() const {
    if (m_keyState == KeyApart)
        return m_store->keys.at(this);
    return RawNameId();
}

// Made a child under name `id`: the key goes to m_name unless the node has a name of its own that
// differs.
void ZEBTQDeserializer::SetKeyId(std::uint32_t id) {
    m_added = 1;
    const std::uint32_t own = m_keyState == NameUnset ? 0 : ZEBTQReaderTree::rawNameOf(this);
    if (m_keyState == KeyApart)
        m_store->keys.erase(this);
    if (own == id) {
        if (m_keyState != KeyIsName) {
            SetNameId(id);
            m_keyState = KeyIsName;
        }
    } else if (own == 0) {
        SetNameId(id);
        m_keyState = NameUnset;
    } else {
        m_store->keys[this] = id;
        m_keyState = KeyApart;
    }
}

void ZEBTQDeserializer::SetNameId(std::uint32_t id) {
    if (id < NameOverflow) {
        m_name = static_cast<std::uint16_t>(id);
        return;
    }
    m_store->nameOverflow[this] = id;
    m_name = NameOverflow;
}

std::uint32_t ZEBTQDeserializer::VersionId() const {
    if (m_version != VersionOverflow)
        return m_version;
    return m_store->versionOverflow.at(this);
}

void ZEBTQDeserializer::SetVersionId(std::uint32_t id) {
    if (id < VersionOverflow) {
        m_version = static_cast<std::uint8_t>(id);
        return;
    }
    m_store->versionOverflow[this] = id;
    m_version = VersionOverflow;
}

HRESULT ZEBTQDeserializer::GetId(std::u16string& name) const {
    if (m_store == nullptr)
        name.clear();
    else
        name = m_store->name(NameId());
    return S_OK;
}

HRESULT ZEBTQDeserializer::GetVersion(std::u16string& version) const {
    if (m_version == 0)
        version = ZEBTQNewestVersion;
    else
        version = m_store->version(VersionId());
    return S_OK;
}

HRESULT ZEBTQDeserializer::SetVersion(const std::u16string& version) {
    if (version == ZEBTQNewestVersion) {
        SetVersionId(0);
        return S_OK;
    }
    SetVersionId(Store().internVersion(version));
    return S_OK;
}

HRESULT ZEBTQDeserializer::GetValue(int& value) const {
    return convert(m_store, m_type, m_value, value);
}

HRESULT ZEBTQDeserializer::GetValue(double& value) const {
    return convert(m_store, m_type, m_value, value);
}

HRESULT ZEBTQDeserializer::GetValue(std::u16string& value) const {
    return convert(m_store, m_type, m_value, value);
}

HRESULT ZEBTQDeserializer::GetValue(bool& value) const {
    return convert(m_store, m_type, m_value, value);
}

const void* ZEBTQDeserializer::FindAttribute(std::u16string_view name) const {
    if (m_attributes == 0)
        return nullptr;
    auto* header = ZEBTQTreeArray(m_store->arena, m_attributes);
    const auto* records = ZEBTQTreeRecords<AttributeRecord>(header);
    if (header->count <= ScannedAttributes) {
        for (std::uint32_t i = 0; i < header->count; ++i)
            if (ZEBTQSameName(m_store->name(records[i].name), name))
                return &records[i];
        return nullptr;
    }
    const std::uint32_t id = m_store->find(name);
    if (id == ZEBTQTreeStore::NoName)
        return nullptr;
    const auto found = m_store->attributeIndex.find(AttributeKey{this, id});
    return found == m_store->attributeIndex.end() ? nullptr : &records[found->second];
}

template <class V> HRESULT ZEBTQDeserializer::GetTypedAttribute(std::u16string_view name, V& value) const {
    const auto* found = static_cast<const AttributeRecord*>(FindAttribute(name));
    if (!found) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return convert(m_store, found->type, valueOf(*m_store, *found), value);
}

HRESULT ZEBTQDeserializer::GetAttribute(const std::u16string& name, int& value) const {
    return GetTypedAttribute(name, value);
}

HRESULT ZEBTQDeserializer::GetAttribute(const std::u16string& name, double& value) const {
    return GetTypedAttribute(name, value);
}

HRESULT ZEBTQDeserializer::GetAttribute(const std::u16string& name, std::u16string& value) const {
    return GetTypedAttribute(name, value);
}

HRESULT ZEBTQDeserializer::GetAttribute(const std::u16string& name, bool& value) const {
    return GetTypedAttribute(name, value);
}

void ZEBTQDeserializer::SortChildren() const {
    // Sorted by key once, keeping the order of addition within a key: a few children in place, by
    // insertion, more through a buffer.
    const ZEBTQReaderTree& tree = *m_store;
    auto* header = ZEBTQTreeArray(tree.arena, m_children);
    const std::uint32_t count = header->count;
    ZEBTQDeserializer** children = childPointers(header);
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
        return a != b && tree.name(a) < tree.name(b);
    };
    if (count <= InsertionSorted) {
        std::uint32_t keys[InsertionSorted];
        for (std::uint32_t i = 0; i < count; ++i)
            keys[i] = ZEBTQReaderTree::keyOf(children[i]);
        for (std::uint32_t i = 1; i < count; ++i) {
            if (!before(keys[i], keys[i - 1]))
                continue;
            const std::uint32_t key = keys[i];
            ZEBTQDeserializer* const child = children[i];
            std::uint32_t j = i;
            do {
                keys[j] = keys[j - 1];
                children[j] = children[j - 1];
                --j;
            } while (j > 0 && before(key, keys[j - 1]));
            keys[j] = key;
            children[j] = child;
        }
    } else {
        std::vector<std::pair<std::uint32_t, ZEBTQDeserializer*>> order;
        order.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            order.emplace_back(ZEBTQReaderTree::keyOf(children[i]), children[i]);
        std::stable_sort(order.begin(), order.end(),
                         [&](const auto& a, const auto& b) { return before(a.first, b.first); });
        for (std::uint32_t i = 0; i < count; ++i)
            children[i] = order[i].second;
    }
    header->flags |= Sorted;
}

bool ZEBTQDeserializer::FindRun(std::u16string_view wanted, std::uint32_t& begin, std::uint32_t& end) const {
    if (m_children == 0)
        return false;
    const ZEBTQReaderTree& tree = *m_store;
    auto* header = ZEBTQTreeArray(tree.arena, m_children);
    if (!(header->flags & Sorted))
        SortChildren();
    const std::uint32_t count = header->count;
    ZEBTQDeserializer* const* const children = childPointers(header);
    // The end of the run of key `id` that starts at `first`.
    const auto runEnd = [&](std::uint32_t first, std::uint32_t id) {
        std::uint32_t last = first + 1;
        while (last < count && ZEBTQReaderTree::keyOf(children[last]) == id)
            ++last;
        return last;
    };
    if (count <= ScannedChildren) {
        // The name of each run is compared.
        std::uint32_t previous = ZEBTQTreeStore::NoName;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t key = ZEBTQReaderTree::keyOf(children[i]);
            if (key == previous)
                continue;
            previous = key;
            if (ZEBTQSameName(tree.name(key), wanted)) {
                begin = i;
                end = runEnd(i, key);
                return true;
            }
        }
        return false;
    }
    // Past a few children the name is looked up once, and its number sought among theirs: a node
    // of some dozens of children is looked through, a larger one searched by halving.
    const std::uint32_t id = tree.find(wanted);
    if (id == ZEBTQTreeStore::NoName)
        return false;
    std::uint32_t first = 0;
    if (count <= SearchedChildren) {
        while (first < count && ZEBTQReaderTree::keyOf(children[first]) != id)
            ++first;
        if (first == count)
            return false;
    } else {
        first = static_cast<std::uint32_t>(
            std::lower_bound(children, children + count, wanted,
                             [&](const ZEBTQDeserializer* known, std::u16string_view text) {
                                 return tree.name(ZEBTQReaderTree::keyOf(known)) < text;
                             }) -
            children);
        if (first == count || ZEBTQReaderTree::keyOf(children[first]) != id)
            return false;
        begin = first;
        end = static_cast<std::uint32_t>(
            std::upper_bound(children + first, children + count, id,
                             [](std::uint32_t sought, const ZEBTQDeserializer* known) {
                                 return sought != ZEBTQReaderTree::keyOf(known);
                             }) -
            children);
        return true;
    }
    begin = first;
    end = runEnd(first, id);
    return true;
}

HRESULT ZEBTQDeserializer::GetElement(const std::u16string& name, ZEBTQDeserializer*& child) const {
    child = NextChild(name);
    return S_OK;
}

ZEBTQDeserializer* ZEBTQDeserializer::NextChild(std::u16string_view name) const {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    if (!FindRun(name, begin, end))
        return nullptr;
    ZEBTQReaderTree& tree = *m_store;
    auto* header = ZEBTQTreeArray(tree.arena, m_children);
    ZEBTQDeserializer* const* children = childPointers(header);

    // Each name has at most one cursor. Without one, a cursor starts on the first child; with one,
    // it moves on, and once past the last child it is dropped and the first child is handed out.
    // A name with one child hands it out every time, whatever its cursor: it keeps none.
    ZEBTQDeserializer* result = children[begin];
    if (end - begin > 1) {
        Cursor* cursor = nullptr;
        ZEBTQTreeRef* cursors = nullptr;
        if (header->flags & HasCursors) {
            cursors = &tree.cursors[this];
            auto* known = ZEBTQTreeArray(tree.arena, *cursors);
            Cursor* all = ZEBTQTreeRecords<Cursor>(known);
            for (std::uint32_t i = 0; i < known->count && !cursor; ++i)
                if (all[i].begin == begin)
                    cursor = &all[i];
        } else {
            cursors = &tree.cursors[this];
            *cursors = 0;
            header->flags |= HasCursors;
        }
        if (!cursor) {
            cursor = static_cast<Cursor*>(ZEBTQTreeAppend(tree.arena, *cursors, sizeof(Cursor)));
            *cursor = Cursor{begin, end, 0, NoReading};
        }
        if (cursor->reading != m_reading) {
            cursor->reading = m_reading;
            cursor->position = 0;
        } else if (begin + cursor->position + 1 < end) {
            ++cursor->position;
            result = children[begin + cursor->position];
        } else {
            cursor->reading = NoReading;
        }
    }

    result->SetVersionId(VersionId());
    Reached(result);
    return result;
}

template <class V>
HRESULT ZEBTQDeserializer::GetTypedElement(std::u16string_view name, ZEBTQDeserializer*& child,
                                           V& value) const {
    child = NextChild(name);
    if (child == nullptr || FAILED(convert(child->m_store, child->m_type, child->m_value, value))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQDeserializer::GetElement(const std::u16string& name, ZEBTQDeserializer*& child,
                                      int& value) const {
    return GetTypedElement(name, child, value);
}

HRESULT ZEBTQDeserializer::GetElement(const std::u16string& name, ZEBTQDeserializer*& child,
                                      double& value) const {
    return GetTypedElement(name, child, value);
}

HRESULT ZEBTQDeserializer::GetElement(const std::u16string& name, ZEBTQDeserializer*& child,
                                      std::u16string& value) const {
    return GetTypedElement(name, child, value);
}

HRESULT ZEBTQDeserializer::GetElement(const std::u16string& name, ZEBTQDeserializer*& child,
                                      bool& value) const {
    return GetTypedElement(name, child, value);
}

HRESULT ZEBTQDeserializer::GetElements(ChildList& children) const {
    // By name, in the names' order; within a name, in order of addition.
    const ZEBTQTreeReading::Children all = ZEBTQTreeReading::All(*this);
    children.insert(children.end(), all.begin(), all.end());
    return S_OK;
}

HRESULT ZEBTQDeserializer::GetElements(const std::u16string& name, ChildList::const_iterator& begin,
                                       ChildList::const_iterator& end) const {
    const ZEBTQTreeReading::Children run = ZEBTQTreeReading::Named(*this, name);
    if (run.empty())
        return S_OK;
    ZEBTQReaderTree& tree = *m_store;
    auto* header = ZEBTQTreeArray(tree.arena, m_children);
    const auto first = static_cast<std::uint32_t>(run.data() - childPointers(header));
    // The range is a list kept by the tree until a child is added to this node.
    auto& lists = tree.ranges[this];
    ChildList* list = nullptr;
    for (auto& [start, kept] : lists)
        if (start == first)
            list = kept.get();
    if (!list) {
        auto made = std::make_unique<ChildList>(run.begin(), run.end());
        list = made.get();
        lists.emplace_back(first, std::move(made));
        header->flags |= HasRanges;
    }
    begin = list->cbegin();
    end = list->cend();
    return S_OK;
}

ZEBTQTreeReading::Children ZEBTQTreeReading::All(const ZEBTQDeserializer& node) {
    if (node.m_children == 0)
        return {};
    auto* header = ZEBTQTreeArray(node.m_store->arena, node.m_children);
    if (!(header->flags & Sorted))
        node.SortChildren();
    ZEBTQDeserializer* const* all = childPointers(header);
    for (std::uint32_t i = 0; i < header->count; ++i)
        all[i]->m_reading = node.m_reading; // as Reached does
    return {all, header->count};
}

ZEBTQTreeReading::Children ZEBTQTreeReading::Named(const ZEBTQDeserializer& node, std::u16string_view name) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!node.FindRun(name, first, last))
        return {};
    ZEBTQDeserializer* const* children = childPointers(ZEBTQTreeArray(node.m_store->arena, node.m_children));
    for (std::uint32_t i = first; i < last; ++i)
        children[i]->m_reading = node.m_reading; // as Reached does
    return {children + first, last - first};
}

#define ZEBTQ_TREE_READING_TYPED(V)                                                                          \
    HRESULT ZEBTQTreeReading::Element(const ZEBTQDeserializer& node, std::u16string_view name,               \
                                      ZEBTQDeserializer*& child, V& value) {                                 \
        return node.GetTypedElement(name, child, value);                                                     \
    }                                                                                                        \
    HRESULT ZEBTQTreeReading::Attribute(const ZEBTQDeserializer& node, std::u16string_view name, V& value) { \
        return node.GetTypedAttribute(name, value);                                                          \
    }
ZEBTQ_TREE_READING_TYPED(int)
ZEBTQ_TREE_READING_TYPED(double)
ZEBTQ_TREE_READING_TYPED(bool)
ZEBTQ_TREE_READING_TYPED(std::u16string)
#undef ZEBTQ_TREE_READING_TYPED

bool ZEBTQTreeReading::Text(const ZEBTQDeserializer& node, std::u16string_view name,
                            std::u16string_view& text) {
    const auto* found = static_cast<const AttributeRecord*>(node.FindAttribute(name));
    if (!found || found->type != ZEBTQSerializationVariable::String) {
        ZEBTQ_REPORT();
        return false;
    }
    text = node.m_store->text(static_cast<ZEBTQTreeRef>(found->value));
    return true;
}

bool ZEBTQDeserializer::HasElement(const std::u16string& name) const {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    return FindRun(name, begin, end);
}

void ZEBTQDeserializer::SetId(const std::u16string& name) {
    ZEBTQReaderTree& tree = Store();
    const std::uint32_t id = tree.intern(name);
    if (m_added) {
        // The key stays: a name other than the key moves the key apart.
        if (m_keyState == KeyApart) {
            const auto found = tree.keys.find(this);
            if (found->second == id) {
                tree.keys.erase(found);
                m_keyState = KeyIsName;
            }
        } else {
            const std::uint32_t key = ZEBTQReaderTree::rawNameOf(this);
            if (key != id) {
                tree.keys[this] = key;
                m_keyState = KeyApart;
            } else {
                m_keyState = KeyIsName;
            }
        }
    }
    SetNameId(id);
}

void ZEBTQDeserializer::SetOwnValue(Type type, std::uint64_t value) {
    m_type = static_cast<std::uint8_t>(type);
    m_value = value;
}

void ZEBTQDeserializer::SetValue(const std::u16string& value) {
    SetOwnValue(ZEBTQSerializationVariable::String, Store().storeText(value));
}

void ZEBTQDeserializer::SetValue(int value) {
    SetOwnValue(ZEBTQSerializationVariable::Int, bitsOf(value));
}

void ZEBTQDeserializer::SetValue(double value) {
    // Stored as it is: only the writer rounds.
    SetOwnValue(ZEBTQSerializationVariable::Double, bitsOf(value));
}

void ZEBTQDeserializer::SetValue(bool value) {
    SetOwnValue(ZEBTQSerializationVariable::Bool, value ? 1 : 0);
}

// One record per name: a later value replaces the earlier record, type included.
void ZEBTQDeserializer::SetAttribute(const std::u16string& name, Type type, std::uint64_t value) {
    ZEBTQReaderTree& tree = Store();
    const std::uint32_t id = tree.intern(name);
    const std::uint32_t kept = keptValue(tree, type, value);
    if (m_attributes != 0) {
        auto* header = ZEBTQTreeArray(tree.arena, m_attributes);
        auto* records = ZEBTQTreeRecords<AttributeRecord>(header);
        AttributeRecord* known = nullptr;
        if (header->count <= ScannedAttributes) {
            for (std::uint32_t i = 0; i < header->count && !known; ++i)
                if (records[i].name == id)
                    known = &records[i];
        } else {
            const auto found = tree.attributeIndex.find(AttributeKey{this, id});
            if (found != tree.attributeIndex.end())
                known = &records[found->second];
        }
        if (known) {
            known->type = type;
            known->value = kept;
            return;
        }
    }
    auto* record =
        static_cast<AttributeRecord*>(ZEBTQTreeAppend(tree.arena, m_attributes, sizeof(AttributeRecord)));
    *record = AttributeRecord{id, static_cast<std::uint32_t>(type), kept};
    auto* header = ZEBTQTreeArray(tree.arena, m_attributes);
    if (header->count == ScannedAttributes + 1) {
        const auto* records = ZEBTQTreeRecords<AttributeRecord>(header);
        for (std::uint32_t i = 0; i < header->count; ++i)
            tree.attributeIndex[AttributeKey{this, records[i].name}] = i;
    } else if (header->count > ScannedAttributes + 1) {
        tree.attributeIndex[AttributeKey{this, id}] = header->count - 1;
    }
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, const std::u16string& value) {
    SetAttribute(name, ZEBTQSerializationVariable::String, Store().storeText(value));
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, int value) {
    SetAttribute(name, ZEBTQSerializationVariable::Int, bitsOf(value));
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, double value) {
    SetAttribute(name, ZEBTQSerializationVariable::Double, bitsOf(value));
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, bool value) {
    SetAttribute(name, ZEBTQSerializationVariable::Bool, value ? 1 : 0);
}

void ZEBTQDeserializer::AddElement(const std::u16string& name, ZEBTQDeserializer* child) {
    // Any addition restarts every name of this node at its first child.
    StopReading();
    if (child == nullptr) {
        ZEBTQ_REPORT();
        return;
    }
    std::unique_ptr<ZEBTQDeserializer> owned(child);
    ZEBTQReaderTree* tree = &Store();
    ZEBTQReaderTree* other = child->m_store;
    if (other == nullptr) {
        child->m_store = tree;
        ++tree->nodeCount;
    } else if (other != tree) {
        // A part built on its own joins this tree: the smaller store is copied into the larger.
        if (other->root == child && other->nodeCount > tree->nodeCount) {
            auto* root = static_cast<ZEBTQDeserializer*>(const_cast<void*>(tree->root));
            other->take(root, *tree);
            other->root = root;
            ZEBTQReaderTree::drop(tree);
            tree = other;
        } else {
            tree->take(child, *other);
            if (other->root == child)
                ZEBTQReaderTree::drop(other);
        }
    }
    const std::uint32_t id = tree->intern(name);
    owned->SetKeyId(id);
    ZEBTQTreeRef children = m_children;
    if (children == 0) {
        children = ZEBTQTreeNewArray(tree->arena, 1, ChildBytes);
        ZEBTQTreeArray(tree->arena, children)->flags = Sorted;
        m_children = children;
    }
    auto* header = ZEBTQTreeArray(tree->arena, children);
    const std::uint32_t count = header->count;
    if (count > 0 && (header->flags & Sorted)) {
        const std::uint32_t last = ZEBTQReaderTree::keyOf(childPointers(header)[count - 1]);
        if (last != id && tree->name(id) < tree->name(last))
            header->flags &= static_cast<std::uint8_t>(~Sorted);
    }
    if (count < header->capacity(ChildBytes)) {
        childPointers(header)[count] = owned.release();
        header->count = count + 1;
        return;
    }
    *static_cast<ZEBTQDeserializer**>(ZEBTQTreeAppend(tree->arena, m_children, ChildBytes)) = owned.release();
}

void ZEBTQDeserializer::StopReading() const {
    if (m_children == 0)
        return;
    auto* header = ZEBTQTreeArray(m_store->arena, m_children);
    if (header->flags & HasCursors) {
        const auto found = m_store->cursors.find(this);
        m_store->arena.releaseBlock(found->second, ZEBTQTreeArray(m_store->arena, found->second)->sizeClass);
        m_store->cursors.erase(found);
        header->flags &= static_cast<std::uint8_t>(~HasCursors);
    }
    if (header->flags & HasRanges) {
        m_store->ranges.erase(this);
        header->flags &= static_cast<std::uint8_t>(~HasRanges);
    }
}

void ZEBTQDeserializer::Reached(ZEBTQDeserializer* child) const {
    child->m_reading = m_reading;
}

void ZEBTQDeserializer::ResetCursors() const {
    // Each reset starts a reading that no node has taken part in yet. A node without a store has
    // no children, so no cursors.
    if (m_store != nullptr)
        m_reading = m_store->newReading();
}
