#include "ZEBTQEntities/ZEBTQDeserializer.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Serialization/ZEBTQSerializationRecord.h"
#include "System/ZEBUnicodeString.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// The exact words that read as a bool; any other text (other capitalisation, blanks) does not.
bool boolFromWord(const std::u16string& text, bool& value) {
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
template <class Number> bool numberFromText(const std::u16string& text, const char* format, Number& value) {
    ZEBUnicodeString unicode;
    if (FAILED(unicode.BuildFromWChar(text.data(), text.size())))
        return false;
    Number converted{};
    if (unicode.ConvertToNum(&converted, format) != 1)
        return false;
    value = converted;
    return true;
}

// Past this many names, a node's children or attributes get a hash index by name.
constexpr std::size_t IndexedFrom = 8;

// The record of that name, searched in place while the records are few.
template <class Records, class NameOf>
const typename Records::value_type*
findByName(const Records& records,
           const std::unique_ptr<std::unordered_map<std::u16string, std::size_t>>& index,
           const std::u16string& name, NameOf nameOf) {
    if (index) {
        const auto found = index->find(name);
        return found == index->end() ? nullptr : &records[found->second];
    }
    for (const auto& record : records)
        if (nameOf(record) == name)
            return &record;
    return nullptr;
}

// Records the last record's name in the index, making the index once the records are many.
template <class Records, class NameOf>
void indexLast(const Records& records,
               std::unique_ptr<std::unordered_map<std::u16string, std::size_t>>& index, NameOf nameOf) {
    if (index) {
        index->emplace(nameOf(records.back()), records.size() - 1);
    } else if (records.size() > IndexedFrom) {
        index = std::make_unique<std::unordered_map<std::u16string, std::size_t>>();
        for (std::size_t i = 0; i < records.size(); ++i)
            index->emplace(nameOf(records[i]), i);
    }
}

} // namespace

ZEBTQDeserializer::ZEBTQDeserializer() : m_version(ZEBTQNewestVersion) {}

ZEBTQDeserializer::~ZEBTQDeserializer() {
    Clean();
}

void ZEBTQDeserializer::Clean() {
    for (auto& group : m_children) {
        for (ZEBTQDeserializer* child : group.children)
            delete child;
    }
    m_children.clear();
    m_childIndex.reset();
    m_attributes.clear();
    m_attributeIndex.reset();
    m_record.type = ZEBTQSerializationVariable::None;
    m_record.value.word = 0;
}

HRESULT ZEBTQDeserializer::GetId(std::u16string& name) const {
    name = m_record.name;
    return S_OK;
}

HRESULT ZEBTQDeserializer::GetVersion(std::u16string& version) const {
    version = m_version;
    return S_OK;
}

HRESULT ZEBTQDeserializer::SetVersion(const std::u16string& version) {
    m_version = version;
    return S_OK;
}

// Conversions of a stored record. Numbers never convert into each other: an Int record does not
// read as a double, nor a Double record as an int.

HRESULT ZEBTQDeserializer::GetAttrVal(const ZEBTQSerializationVariable& record, int& value) {
    if (record.type == ZEBTQSerializationVariable::Int) {
        value = record.value.i;
        return S_OK;
    }
    if (record.type == ZEBTQSerializationVariable::String && numberFromText(record.value.s, "%d", value))
        return S_OK;
    ZEBTQ_REPORT();
    return E_FAIL;
}

HRESULT ZEBTQDeserializer::GetAttrVal(const ZEBTQSerializationVariable& record, double& value) {
    if (record.type == ZEBTQSerializationVariable::Double) {
        value = record.value.d;
        return S_OK;
    }
    if (record.type == ZEBTQSerializationVariable::String && numberFromText(record.value.s, "%le", value))
        return S_OK;
    ZEBTQ_REPORT();
    return E_FAIL;
}

HRESULT ZEBTQDeserializer::GetAttrVal(const ZEBTQSerializationVariable& record, std::u16string& value) {
    if (record.type == ZEBTQSerializationVariable::String) {
        value = record.value.s;
        return S_OK;
    }
    ZEBTQ_REPORT();
    return E_FAIL;
}

HRESULT ZEBTQDeserializer::GetAttrVal(const ZEBTQSerializationVariable& record, bool& value) {
    if (record.type == ZEBTQSerializationVariable::Bool) {
        value = record.value.b;
        return S_OK;
    }
    if (record.type == ZEBTQSerializationVariable::String) {
        // An unknown word is not reported here; the typed GetElement reports it.
        return boolFromWord(record.value.s, value) ? S_OK : E_FAIL;
    }
    ZEBTQ_REPORT();
    return E_FAIL;
}

HRESULT ZEBTQDeserializer::GetValue(int& value) const {
    return GetAttrVal(m_record, value);
}

HRESULT ZEBTQDeserializer::GetValue(double& value) const {
    return GetAttrVal(m_record, value);
}

HRESULT ZEBTQDeserializer::GetValue(std::u16string& value) const {
    return GetAttrVal(m_record, value);
}

HRESULT ZEBTQDeserializer::GetValue(bool& value) const {
    return GetAttrVal(m_record, value);
}

const ZEBTQDeserializer::ChildGroup* ZEBTQDeserializer::FindGroup(const std::u16string& name) const {
    return findByName(m_children, m_childIndex, name,
                      [](const ChildGroup& group) -> const std::u16string& { return group.name; });
}

const ZEBTQSerializationVariable* ZEBTQDeserializer::FindAttribute(const std::u16string& name) const {
    return findByName(
        m_attributes, m_attributeIndex, name,
        [](const ZEBTQSerializationVariable& record) -> const std::u16string& { return record.name; });
}

template <class V> HRESULT ZEBTQDeserializer::GetTypedAttribute(const std::u16string& name, V& value) const {
    const ZEBTQSerializationVariable* found = FindAttribute(name);
    if (!found) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return GetAttrVal(*found, value);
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

HRESULT ZEBTQDeserializer::GetElement(const std::u16string& name, ZEBTQDeserializer*& child) const {
    child = nullptr;
    const ChildGroup* group = FindGroup(name);
    if (!group || group->children.empty())
        return S_OK;
    const ChildList& children = group->children;

    // Each name has at most one cursor. Without one, a cursor starts on the first child; with one,
    // it moves on, and once past the last child it is dropped and the first child is handed out.
    ZEBTQDeserializer* result = nullptr;
    if (!group->reading || group->readingOf != m_reading) {
        group->reading = true;
        group->readingOf = m_reading;
        m_anyCursor = true;
        group->cursor = children.cbegin();
        result = children.front();
    } else if (++group->cursor != children.cend()) {
        result = *group->cursor;
    } else {
        group->reading = false;
        result = children.front();
    }

    result->m_version = m_version;
    Reached(result);
    child = result;
    return S_OK;
}

template <class V>
HRESULT ZEBTQDeserializer::GetTypedElement(const std::u16string& name, ZEBTQDeserializer*& child,
                                           V& value) const {
    GetElement(name, child);
    if (child == nullptr || FAILED(GetAttrVal(child->m_record, value))) {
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
    std::vector<const ChildGroup*> byName;
    byName.reserve(m_children.size());
    for (const auto& group : m_children)
        byName.push_back(&group);
    std::sort(byName.begin(), byName.end(),
              [](const ChildGroup* a, const ChildGroup* b) { return a->name < b->name; });
    for (const ChildGroup* group : byName) {
        for (const ZEBTQDeserializer* child : group->children)
            Reached(child);
        children.insert(children.end(), group->children.begin(), group->children.end());
    }
    return S_OK;
}

HRESULT ZEBTQDeserializer::GetElements(const std::u16string& name, ChildList::const_iterator& begin,
                                       ChildList::const_iterator& end) const {
    if (const ChildGroup* group = FindGroup(name)) {
        for (const ZEBTQDeserializer* child : group->children)
            Reached(child);
        begin = group->children.cbegin();
        end = group->children.cend();
    }
    return S_OK;
}

bool ZEBTQDeserializer::HasElement(const std::u16string& name) const {
    const ChildGroup* group = FindGroup(name);
    return group && !group->children.empty();
}

void ZEBTQDeserializer::SetId(const std::u16string& name) {
    m_record.name = name;
}

void ZEBTQDeserializer::SetValue(const std::u16string& value) {
    m_record.type = ZEBTQSerializationVariable::String;
    m_record.value.s = value;
}

void ZEBTQDeserializer::SetValue(int value) {
    m_record.type = ZEBTQSerializationVariable::Int;
    m_record.value.i = value;
}

void ZEBTQDeserializer::SetValue(double value) {
    // Stored as it is: only the writer rounds.
    m_record.type = ZEBTQSerializationVariable::Double;
    m_record.value.d = value;
}

void ZEBTQDeserializer::SetValue(bool value) {
    m_record.type = ZEBTQSerializationVariable::Bool;
    m_record.value.b = value;
}

// One record per name: a later value replaces the earlier record, type included.

void ZEBTQDeserializer::SetAttribute(ZEBTQSerializationVariable&& record) {
    if (auto* known = const_cast<ZEBTQSerializationVariable*>(FindAttribute(record.name))) {
        *known = std::move(record);
        return;
    }
    m_attributes.push_back(std::move(record));
    indexLast(m_attributes, m_attributeIndex,
              [](const ZEBTQSerializationVariable& known) -> const std::u16string& { return known.name; });
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, const std::u16string& value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::String);
    record.value.s = value;
    SetAttribute(std::move(record));
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, int value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Int);
    record.value.i = value;
    SetAttribute(std::move(record));
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, double value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Double);
    record.value.d = value;
    SetAttribute(std::move(record));
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, bool value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Bool);
    record.value.b = value;
    SetAttribute(std::move(record));
}

void ZEBTQDeserializer::AddElement(const std::u16string& name, ZEBTQDeserializer* child) {
    // Any addition restarts every name of this node at its first child.
    StopReading();
    if (child == nullptr) {
        ZEBTQ_REPORT();
        return;
    }
    std::unique_ptr<ZEBTQDeserializer> owned(child);
    auto* group = const_cast<ChildGroup*>(FindGroup(name));
    if (!group) {
        m_children.push_back(ChildGroup{name, {}, {}, false});
        indexLast(m_children, m_childIndex,
                  [](const ChildGroup& known) -> const std::u16string& { return known.name; });
        group = &m_children.back();
    }
    group->children.push_back(owned.get());
    owned.release();
}

void ZEBTQDeserializer::StopReading() const {
    if (!m_anyCursor)
        return;
    for (const auto& group : m_children)
        group.reading = false;
    m_anyCursor = false;
}

void ZEBTQDeserializer::Reached(const ZEBTQDeserializer* child) const {
    child->m_reading = m_reading;
}

void ZEBTQDeserializer::ResetCursors() const {
    // Each reset starts a reading that no node has taken part in yet.
    static std::atomic<std::uint64_t> readings{0};
    m_reading = ++readings;
}
