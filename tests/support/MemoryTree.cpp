/*
 * Keeps serialized trees in memory, so tests can inspect, reload and compare them without a file.
 * A MemoryWriter is filled through the serializer interface and read back through typed getters;
 * copyTree turns it into a MemoryReader tree for loading. dump renders a writer tree as text with
 * one line for each node and attribute, and firstDifference finds the first line where two such
 * texts part.
 */
#include "support/MemoryTree.h"

#include "System/ZEBUnicodeString.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace zebtq_test {

// There is no file behind the tree, so opening and closing succeed without doing anything.
HRESULT MemoryWriter::Open(const std::u16string&) {
    return S_OK;
}

HRESULT MemoryWriter::Close() {
    return S_OK;
}

// Children are made as MemoryWriter too, which is what lets child() cast them back.
ZEBTQSerializer* MemoryWriter::CreateChild() {
    return new MemoryWriter;
}

std::u16string MemoryWriter::name() const {
    return self()->GetId();
}

ZEBTQSerializationVariable::Type MemoryWriter::type() const {
    return self()->GetType();
}

bool MemoryWriter::valueBool() const {
    return GetValueb();
}

int MemoryWriter::valueInt() const {
    return GetValuei();
}

double MemoryWriter::valueDouble() const {
    return GetValued();
}

std::u16string MemoryWriter::valueString() const {
    return self()->GetValues();
}

std::u16string MemoryWriter::version() const {
    // Stays empty if GetVersion writes nothing to it; its result is not checked.
    std::u16string tag;
    GetVersion(tag);
    return tag;
}

std::size_t MemoryWriter::childCount() const {
    return static_cast<std::size_t>(GetElementCount());
}

MemoryWriter* MemoryWriter::child(std::size_t i) const {
    // Gives null for an element that is not a MemoryWriter, so callers that walk the children test
    // for it.
    return dynamic_cast<MemoryWriter*>(GetElement(static_cast<int>(i)));
}

MemoryWriter* MemoryWriter::findChild(const std::u16string& name, std::size_t nth) const {
    for (std::size_t i = 0; i < childCount(); ++i) {
        MemoryWriter* node = child(i);
        // The count drops only when the name matches, because && stops before it otherwise. With
        // nth 1 and children a, b, a, the first a lowers it to 0, b leaves it alone and the second
        // a is returned.
        if (node && node->name() == name && nth-- == 0)
            return node;
    }
    return nullptr;
}

std::size_t MemoryWriter::countChildren(const std::u16string& name) const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < childCount(); ++i) {
        const MemoryWriter* node = child(i);
        if (node && node->name() == name)
            ++count;
    }
    return count;
}

std::size_t MemoryWriter::attributeCount() const {
    return static_cast<std::size_t>(GetAttributeCount());
}

std::u16string MemoryWriter::attributeName(std::size_t i) const {
    return self()->GetAttributeId(static_cast<int>(i));
}

ZEBTQSerializationVariable::Type MemoryWriter::attributeType(std::size_t i) const {
    return self()->GetAttributeType(static_cast<int>(i));
}

bool MemoryWriter::attributeBool(std::size_t i) const {
    return GetAttributeValueb(static_cast<int>(i));
}

int MemoryWriter::attributeInt(std::size_t i) const {
    return GetAttributeValuei(static_cast<int>(i));
}

double MemoryWriter::attributeDouble(std::size_t i) const {
    return GetAttributeValued(static_cast<int>(i));
}

std::u16string MemoryWriter::attributeString(std::size_t i) const {
    return self()->GetAttributeValues(static_cast<int>(i));
}

long MemoryWriter::findAttribute(const std::u16string& name, std::size_t nth) const {
    for (std::size_t i = 0; i < attributeCount(); ++i) {
        // Counts down on matching names only, as findChild does, so repeated attributes of one
        // name can each be reached.
        if (attributeName(i) == name && nth-- == 0)
            return static_cast<long>(i);
    }
    return -1;
}

HRESULT MemoryReader::Load(const std::u16string&) {
    // A reader tree is built in memory with addChild or copyTree, so loading from a path is
    // refused.
    return E_NOTIMPL;
}

MemoryReader* MemoryReader::addChild(const std::u16string& name) {
    auto* node = new MemoryReader;
    node->setName(name);
    AddElement(name, node);
    return node;
}

MemoryReader* MemoryReader::addChild(const std::u16string& name, MemoryReader* child) {
    // Only the element's key is given here; the child's own name is left as it is, and copyTree
    // relies on copyNode to set it later.
    AddElement(name, child);
    return child;
}

namespace {

// The writer node's value and attributes onto the reader node.
void copyNode(const MemoryWriter& from, MemoryReader& to) {
    to.setName(from.name());
    // The stored type picks the getter, and the getter's return type picks the setValue overload,
    // so an Int 1 stays an Int and does not become a Bool or Double.
    switch (from.type()) {
    case ZEBTQSerializationVariable::Bool:
        to.setValue(from.valueBool());
        break;
    case ZEBTQSerializationVariable::Int:
        to.setValue(from.valueInt());
        break;
    case ZEBTQSerializationVariable::Double:
        to.setValue(from.valueDouble());
        break;
    case ZEBTQSerializationVariable::String:
        to.setValue(from.valueString());
        break;
    case ZEBTQSerializationVariable::None:
        break;
    }
    for (std::size_t i = 0; i < from.attributeCount(); ++i) {
        const std::u16string name = from.attributeName(i);
        switch (from.attributeType(i)) {
        case ZEBTQSerializationVariable::Bool:
            to.addAttribute(name, from.attributeBool(i));
            break;
        case ZEBTQSerializationVariable::Int:
            to.addAttribute(name, from.attributeInt(i));
            break;
        case ZEBTQSerializationVariable::Double:
            to.addAttribute(name, from.attributeDouble(i));
            break;
        case ZEBTQSerializationVariable::String:
            to.addAttribute(name, from.attributeString(i));
            break;
        // An attribute without a value has nothing to pass to addAttribute, so the copy does not
        // have it.
        case ZEBTQSerializationVariable::None:
            break;
        }
    }
    to.SetVersion(from.version());
}

const char* typeName(ZEBTQSerializationVariable::Type type) {
    switch (type) {
    case ZEBTQSerializationVariable::None:
        return "None";
    case ZEBTQSerializationVariable::Bool:
        return "Bool";
    case ZEBTQSerializationVariable::Int:
        return "Int";
    case ZEBTQSerializationVariable::Double:
        return "Double";
    case ZEBTQSerializationVariable::String:
        return "String";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn when a new type is not handled.
    return "?";
}

// Control characters are escaped so that a line break inside a string cannot split a line of the
// dump, which firstDifference compares line by line. A line feed comes out as \x0a.
std::string quoted(const std::u16string& text) {
    std::string out = "\"";
    for (char c : ZEBToUTF8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and be taken for control characters.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x",
                          static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::string valueText(ZEBTQSerializationVariable::Type type, bool b, int i, double d,
                      const std::u16string& s) {
    // Only the argument that matches the type is used. The text starts with a space so that it can
    // follow the type name directly; None adds nothing.
    switch (type) {
    case ZEBTQSerializationVariable::Bool:
        return b ? " true" : " false";
    case ZEBTQSerializationVariable::Int:
        return " " + std::to_string(i);
    case ZEBTQSerializationVariable::Double: {
        char buffer[40];
        // Seventeen significant digits tell any two different finite doubles apart: 0.1 prints as
        // 0.10000000000000001. A whole number prints without a point, so 1.0 gives 1 and only the
        // type name sets it apart from an Int.
        std::snprintf(buffer, sizeof buffer, " %.17g", d);
        return buffer;
    }
    case ZEBTQSerializationVariable::String:
        return " " + quoted(s);
    case ZEBTQSerializationVariable::None:
        break;
    }
    return {};
}

std::unique_ptr<MemoryReader> copyTree(const MemoryWriter& root) {
    auto copy = std::make_unique<MemoryReader>();
    // Depth first with an explicit stack, so that deep trees do not exhaust the call stack.
    std::vector<std::pair<const MemoryWriter*, MemoryReader*>> pending{{&root, copy.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        copyNode(*from, *to);
        for (std::size_t i = 0; i < from->childCount(); ++i) {
            const MemoryWriter* child = from->child(i);
            if (!child)
                continue;
            // Siblings are added here in their original order, although the stack then visits the
            // last of them first. Each new node stays unnamed and empty until its own turn in
            // copyNode.
            MemoryReader* node = to->addChild(child->name(), new MemoryReader);
            pending.emplace_back(child, node);
        }
    }
    return copy;
}

std::string dump(const MemoryWriter& root) {
    std::string out;
    std::vector<std::pair<const MemoryWriter*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const std::string indent(2 * depth, ' ');
        // A root named a with the Int 3 and version 1 gives: "a" Int 3 [1]. Each level below is
        // indented by two more spaces, and attributes are marked with @.
        out += indent + quoted(node->name()) + " " + typeName(node->type()) +
               valueText(node->type(), node->valueBool(), node->valueInt(), node->valueDouble(),
                         node->valueString()) +
               " [" + ZEBToUTF8(node->version()) + "]\n";
        for (std::size_t i = 0; i < node->attributeCount(); ++i) {
            const auto type = node->attributeType(i);
            out += indent + "  @" + quoted(node->attributeName(i)) + " " + typeName(type) +
                   valueText(type, node->attributeBool(i), node->attributeInt(i), node->attributeDouble(i),
                             node->attributeString(i)) +
                   "\n";
        }
        // Pushed in reverse, so that children come out in the order of addition.
        for (std::size_t i = node->childCount(); i-- > 0;) {
            if (const MemoryWriter* child = node->child(i))
                pending.emplace_back(child, depth + 1);
        }
    }
    return out;
}

std::string firstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual)
        return {};
    std::size_t line = 1, at = 0;
    while (at < expected.size() && at < actual.size()) {
        const std::size_t endExpected = expected.find('\n', at);
        const std::size_t endActual = actual.find('\n', at);
        const std::string a = expected.substr(at, endExpected - at), b = actual.substr(at, endActual - at);
        // A last line without a line feed ends the search even if the lines match, as at + 1 would
        // have no meaning after npos. The message can then show the same text twice, when only the
        // ending differs.
        if (a != b || endExpected == std::string::npos || endActual == std::string::npos)
            return "line " + std::to_string(line) + ": expected \"" + a + "\", got \"" + b + "\"";
        at = endExpected + 1;
        ++line;
    }
    // Reached when one text is the beginning of the other and stops after a line feed, or is
    // empty.
    return "line " + std::to_string(line) + ": one text ends";
}

} // namespace zebtq_test
