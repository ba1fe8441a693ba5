#include "ZEBTQEntities/ZEBTQDeserializer.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Serialization/ZEBTQSerializationRecord.h"
#include "System/ZEBUnicodeString.h"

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

} // namespace

ZEBTQDeserializer::ZEBTQDeserializer() : m_version(ZEBTQNewestVersion) {}

ZEBTQDeserializer::~ZEBTQDeserializer() {
    Clean();
}

void ZEBTQDeserializer::Clean() {
    for (auto& [name, children] : m_children) {
        for (ZEBTQDeserializer* child : children)
            delete child;
    }
    m_children.clear();
    m_attributes.clear();
    m_cursors.clear();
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

template <class V> HRESULT ZEBTQDeserializer::GetTypedAttribute(const std::u16string& name, V& value) const {
    const auto found = m_attributes.find(name);
    if (found == m_attributes.end()) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return GetAttrVal(found->second, value);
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
    const auto found = m_children.find(name);
    if (found == m_children.end() || found->second.empty())
        return S_OK;
    const ChildList& children = found->second;

    // Each name has at most one cursor. Without one, a cursor starts on the first child; with one,
    // it moves on, and once past the last child it is dropped and the first child is handed out.
    ZEBTQDeserializer* result = nullptr;
    const auto cursor = m_cursors.find(name);
    if (cursor == m_cursors.end()) {
        m_cursors.emplace(name, children.cbegin());
        result = children.front();
    } else if (++cursor->second != children.cend()) {
        result = *cursor->second;
    } else {
        m_cursors.erase(cursor);
        result = children.front();
    }

    result->m_version = m_version;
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
    for (const auto& [name, list] : m_children)
        children.insert(children.end(), list.begin(), list.end());
    return S_OK;
}

HRESULT ZEBTQDeserializer::GetElements(const std::u16string& name, ChildList::const_iterator& begin,
                                       ChildList::const_iterator& end) const {
    const auto found = m_children.find(name);
    if (found != m_children.end()) {
        begin = found->second.cbegin();
        end = found->second.cend();
    }
    return S_OK;
}

bool ZEBTQDeserializer::HasElement(const std::u16string& name) const {
    const auto found = m_children.find(name);
    return found != m_children.end() && !found->second.empty();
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

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, const std::u16string& value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::String);
    record.value.s = value;
    m_attributes.insert_or_assign(name, record);
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, int value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Int);
    record.value.i = value;
    m_attributes.insert_or_assign(name, record);
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, double value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Double);
    record.value.d = value;
    m_attributes.insert_or_assign(name, record);
}

void ZEBTQDeserializer::AddAttributeValue(const std::u16string& name, bool value) {
    ZEBTQSerializationVariable record = ZEBTQMakeRecord(name, ZEBTQSerializationVariable::Bool);
    record.value.b = value;
    m_attributes.insert_or_assign(name, record);
}

void ZEBTQDeserializer::AddElement(const std::u16string& name, ZEBTQDeserializer* child) {
    // Any addition restarts every name of this node at its first child.
    m_cursors.clear();
    if (child == nullptr) {
        ZEBTQ_REPORT();
        return;
    }
    std::unique_ptr<ZEBTQDeserializer> owned(child);
    m_children[name].push_back(owned.get());
    owned.release();
}

void ZEBTQDeserializer::ResetCursors() const {
    // Iterative, so that a deep tree cannot exhaust the stack.
    std::vector<const ZEBTQDeserializer*> pending{this};
    while (!pending.empty()) {
        const ZEBTQDeserializer* node = pending.back();
        pending.pop_back();
        node->m_cursors.clear();
        for (const auto& [name, children] : node->m_children)
            for (const ZEBTQDeserializer* child : children)
                if (child)
                    pending.push_back(child);
    }
}
