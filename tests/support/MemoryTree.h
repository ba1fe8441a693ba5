// In-memory writer and reader nodes for tests, the copy of a finished writer tree into a reader
// tree, and a text form of a writer tree for comparisons.
#pragma once

#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zebtq_test {

// A writer node that keeps the tree in memory and lets tests look at it.
class MemoryWriter : public ZEBTQSerializer {
public:
    HRESULT Open(const std::u16string& target) override;
    HRESULT Close() override;
    ZEBTQSerializer* CreateChild() override;

    std::u16string name() const;
    ZEBTQSerializationVariable::Type type() const;
    bool valueBool() const;
    int valueInt() const;
    double valueDouble() const;
    std::u16string valueString() const;
    std::u16string version() const;

    std::size_t childCount() const;
    // The i-th child in the order of addition; null when it is not a MemoryWriter.
    MemoryWriter* child(std::size_t i) const;
    // The nth child of that name (counting from 0), or null.
    MemoryWriter* findChild(const std::u16string& name, std::size_t nth = 0) const;
    // The number of children of that name.
    std::size_t countChildren(const std::u16string& name) const;

    std::size_t attributeCount() const;
    std::u16string attributeName(std::size_t i) const;
    ZEBTQSerializationVariable::Type attributeType(std::size_t i) const;
    bool attributeBool(std::size_t i) const;
    int attributeInt(std::size_t i) const;
    double attributeDouble(std::size_t i) const;
    std::u16string attributeString(std::size_t i) const;
    // The index of the nth attribute of that name (counting from 0), or -1.
    long findAttribute(const std::u16string& name, std::size_t nth = 0) const;

private:
    MemoryWriter* self() const { return const_cast<MemoryWriter*>(this); }
};

// A reader node that tests build by hand (or copyTree builds from a writer tree).
class MemoryReader : public ZEBTQDeserializer {
public:
    HRESULT Load(const std::u16string& source) override;

    void setName(const std::u16string& name) { SetId(name); }
    void setValue(const std::u16string& value) { SetValue(value); }
    void setValue(const char16_t* value) { SetValue(std::u16string(value)); }
    void setValue(int value) { SetValue(value); }
    void setValue(double value) { SetValue(value); }
    void setValue(bool value) { SetValue(value); }

    void addAttribute(const std::u16string& name, const std::u16string& value) {
        AddAttributeValue(name, value);
    }
    void addAttribute(const std::u16string& name, const char16_t* value) {
        AddAttributeValue(name, std::u16string(value));
    }
    void addAttribute(const std::u16string& name, int value) { AddAttributeValue(name, value); }
    void addAttribute(const std::u16string& name, double value) { AddAttributeValue(name, value); }
    void addAttribute(const std::u16string& name, bool value) { AddAttributeValue(name, value); }

    // A new child of that name, owned by this node.
    MemoryReader* addChild(const std::u16string& name);
    // Hands `child` (which may be null) to the node's AddElement; returns it.
    MemoryReader* addChild(const std::u16string& name, MemoryReader* child);
};

// A reader tree holding what the writer tree holds: names, value types and values, attributes
// (a later one of the same name replaces an earlier one, as the reader does), children in order and
// every node's version.
std::unique_ptr<MemoryReader> copyTree(const MemoryWriter& root);

// A value as dump writes it: a space and the value (doubles with %.17g, texts quoted), or nothing
// for no value.
std::string valueText(ZEBTQSerializationVariable::Type type, bool b, int i, double d,
                      const std::u16string& s);

// One line per node, indented by depth: name, value type and value (doubles with %.17g), version,
// then one line per attribute in order. Equal texts mean equal trees.
std::string dump(const MemoryWriter& root);

// Where two dumps first differ: the line number and both lines, or an empty text when they are equal.
std::string firstDifference(const std::string& expected, const std::string& actual);

} // namespace zebtq_test
