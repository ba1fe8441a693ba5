// The reader node of the serialization tree.
#pragma once

#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQSerializationVariable.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ZEBTQReaderTree;

// A node of the tree that the model reads itself from. The host derives a concrete reader that
// builds the whole tree through the protected setters; entities then read it through the public
// getters. A node owns its children. Children are kept by element name; within a name, in the
// order of addition.
//
// GetElement (name, child) hands out the children of one name one after another: X1, X2, X3, then
// X1 (dropping the name's cursor), X1 again (a new cursor), X2, ... Adding a child to a node restarts
// every name of that node at its first child. Each child handed out gets this node's version.
// The range that GetElements (name, begin, end) hands out holds until a child is added to the node.
class ZEBTQ_API ZEBTQDeserializer {
public:
    using ChildList = std::list<ZEBTQDeserializer*>;

    ZEBTQDeserializer();
    virtual ~ZEBTQDeserializer();
    ZEBTQDeserializer(const ZEBTQDeserializer&) = delete;
    ZEBTQDeserializer& operator=(const ZEBTQDeserializer&) = delete;

    // Host operation, never called by the library.
    virtual HRESULT Load(const std::u16string& source) = 0;

    HRESULT GetId(std::u16string& name) const;
    HRESULT GetVersion(std::u16string& version) const;
    HRESULT SetVersion(const std::u16string& version);

    // The node's own value, converted: an int from an Int or a decimal text, a double from a Double
    // or a number text, a string from a String only, a bool from a Bool or one of the texts "1",
    // "true", "TRUE", "yes", "YES", "0", "false", "FALSE", "no", "NO". On failure the output keeps
    // what it held.
    HRESULT GetValue(int& value) const;
    HRESULT GetValue(double& value) const;
    HRESULT GetValue(std::u16string& value) const;
    HRESULT GetValue(bool& value) const;

    // The attribute of that name, converted by the same rules; a missing one is reported.
    HRESULT GetAttribute(const std::u16string& name, int& value) const;
    HRESULT GetAttribute(const std::u16string& name, double& value) const;
    HRESULT GetAttribute(const std::u16string& name, std::u16string& value) const;
    HRESULT GetAttribute(const std::u16string& name, bool& value) const;

    // The next child of that name (null, and S_OK, when there is none).
    HRESULT GetElement(const std::u16string& name, ZEBTQDeserializer*& child) const;
    // The next child of that name and its value; no child or no conversion is reported and fails.
    HRESULT GetElement(const std::u16string& name, ZEBTQDeserializer*& child, int& value) const;
    HRESULT GetElement(const std::u16string& name, ZEBTQDeserializer*& child, double& value) const;
    HRESULT GetElement(const std::u16string& name, ZEBTQDeserializer*& child, std::u16string& value) const;
    HRESULT GetElement(const std::u16string& name, ZEBTQDeserializer*& child, bool& value) const;

    // Appends every child: names in order, within a name the order of addition. No cursor moves.
    HRESULT GetElements(ChildList& children) const;
    // The children of that name; both iterators stay untouched when there is none. No cursor moves.
    HRESULT GetElements(const std::u16string& name, ChildList::const_iterator& begin,
                        ChildList::const_iterator& end) const;
    bool HasElement(const std::u16string& name) const;

protected:
    // For the concrete reader that builds the tree.
    void SetId(const std::u16string& name);
    void SetValue(const std::u16string& value);
    void SetValue(int value);
    void SetValue(double value);
    void SetValue(bool value);
    void SetValue(const char16_t* value) { SetValue(std::u16string(value)); }
    void AddAttributeValue(const std::u16string& name, const std::u16string& value);
    void AddAttributeValue(const std::u16string& name, int value);
    void AddAttributeValue(const std::u16string& name, double value);
    void AddAttributeValue(const std::u16string& name, bool value);
    void AddAttributeValue(const std::u16string& name, const char16_t* value) {
        AddAttributeValue(name, std::u16string(value));
    }
    // Takes ownership of `child` and appends it to the children of that name; forgets every read
    // cursor of this node first. A null child is reported and ignored.
    void AddElement(const std::u16string& name, ZEBTQDeserializer* child);

private:
    friend class ZEBTQWorld;
    friend class ZEBTQReaderTree;
    friend struct ZEBTQTreeReading;
    // Forgets the read cursors of this node and of every node below it, so that a tree can be read
    // again from its first children. It takes constant time: the node starts a new reading, which
    // each node handed out or listed below it joins when it is reached, and a cursor holds only
    // within the reading that set it.
    void ResetCursors() const;

    void Clean();
    ZEBTQReaderTree& Store();
    std::uint32_t NameId() const;
    std::uint32_t KeyId() const;
    std::uint32_t RawNameId() const;
    void SetNameId(std::uint32_t id);
    void SetKeyId(std::uint32_t id);
    std::uint32_t VersionId() const;
    void SetVersionId(std::uint32_t id);
    void SetOwnValue(ZEBTQSerializationVariable::Type type, std::uint64_t value);
    void SetAttribute(const std::u16string& name, ZEBTQSerializationVariable::Type type, std::uint64_t value);
    const void* FindAttribute(std::u16string_view name) const;
    void SortChildren() const;
    bool FindRun(std::u16string_view name, std::uint32_t& begin, std::uint32_t& end) const;
    ZEBTQDeserializer* NextChild(std::u16string_view name) const;
    template <class V>
    HRESULT GetTypedElement(std::u16string_view name, ZEBTQDeserializer*& child, V& value) const;
    template <class V> HRESULT GetTypedAttribute(std::u16string_view name, V& value) const;
    void StopReading() const; // drops every cursor of this node
    void Reached(ZEBTQDeserializer* child) const;

    // A node is a small record; what varies in size and the names, interned once, live in the
    // store of its tree. Children are one array of pointers per node in the store, sorted by the
    // names they were added under when they are first read, so that the children of one name are a
    // range of it; a name with more than one child keeps its read cursor beside the array. The name
    // a child was added under is kept in the child: almost always it is the child's own name. Building a tree
    // bottom-up joins the stores of its parts: the smaller part is copied into the larger one's.
    ZEBTQReaderTree* m_store = nullptr; // null until the node holds something that needs it
    std::uint64_t m_value = 0;          // the value of the node's type (a text: its place in the store)
    std::uint16_t m_name = 0;           // the number of the name or of the key (0: the empty name)
    std::uint8_t m_version = 0;         // the tag's number (0: the newest tag)
    std::uint8_t m_type : 4 = 0;
    // How the number in m_name relates to the name the node was added under (its key in its
    // parent's children), see KeyId.
    std::uint8_t m_keyState : 2 = 0;
    std::uint8_t m_added : 1 = 0;        // the node is a child of another
    mutable std::uint32_t m_reading = 0; // the reading this node takes part in (its number in the store)
    std::uint32_t m_children = 0;        // the array of children in the store (0: none)
    std::uint32_t m_attributes = 0;      // the array of attributes in the store (0: none)
};
