// The writer node of the serialization tree.
#pragma once

#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQSerializationVariable.h"

#include <cstdint>
#include <string>
#include <vector>

class ZEBTQTreeStore;

// A node of the tree that the model writes itself into. The host derives a concrete writer that
// makes child nodes of its own class (CreateChild) and, once the model is written, walks the finished
// tree through the protected getters to turn it into its file. A node owns its children.
//
// Every double stored by AddElement or AddAttribute is first rounded to a multiple of 1e-12
// (RoundToPrecision).
//
// The nodes of one tree share one store, made by the root on its first addition: names are kept
// there once, with the texts and the arrays of children and attributes; deleting the root deletes
// every node below it and frees the store at once.
class ZEBTQ_API ZEBTQSerializer {
public:
    ZEBTQSerializer();
    virtual ~ZEBTQSerializer();
    ZEBTQSerializer(const ZEBTQSerializer&) = delete;
    ZEBTQSerializer& operator=(const ZEBTQSerializer&) = delete;

    // Host operations, never called by the library.
    virtual HRESULT Open(const std::u16string& target) = 0;
    virtual HRESULT Close() = 0;
    // A new node of the concrete writer's class, or null when none can be made. The caller owns it.
    virtual ZEBTQSerializer* CreateChild() = 0;

    // Adds a child element; `child` must be null on entry and receives the new node, which has the
    // given name, no value and this node's version.
    HRESULT AddElement(const std::u16string& name, ZEBTQSerializer*& child);
    HRESULT AddElement(const std::u16string& name, ZEBTQSerializer*& child, const std::u16string& value);
    HRESULT AddElement(const std::u16string& name, ZEBTQSerializer*& child, int value);
    HRESULT AddElement(const std::u16string& name, ZEBTQSerializer*& child, double value);
    HRESULT AddElement(const std::u16string& name, ZEBTQSerializer*& child, bool value);
    // Without these, a string literal would choose the bool overload.
    HRESULT AddElement(const std::u16string& name, ZEBTQSerializer*& child, const char16_t* value) {
        return AddElement(name, child, std::u16string(value));
    }

    HRESULT AddAttribute(const std::u16string& name, const std::u16string& value);
    HRESULT AddAttribute(const std::u16string& name, int value);
    HRESULT AddAttribute(const std::u16string& name, double value);
    HRESULT AddAttribute(const std::u16string& name, bool value);
    HRESULT AddAttribute(const std::u16string& name, const char16_t* value) {
        return AddAttribute(name, std::u16string(value));
    }

    HRESULT GetVersion(std::u16string& version) const;
    HRESULT SetVersion(const std::u16string& version);

    // The writer's rounding of doubles: +0.0 below 1e-12 in magnitude, otherwise the nearest
    // multiple of 1e-12 (halves away from zero), computed as floor(|x / 1e-12| + 0.5) * sign * 1e-12.
    // A value whose quotient is not finite is kept as it is.
    static double RoundToPrecision(double value);

protected:
    // For the concrete writer. The index getters do not check their index.
    std::u16string GetId();
    ZEBTQSerializationVariable::Type GetType();
    bool GetValueb() const;
    double GetValued() const;
    int GetValuei() const;
    std::u16string GetValues();
    std::uint64_t GetElementCount() const;
    ZEBTQSerializer* GetElement(int i) const;
    std::uint64_t GetAttributeCount() const;
    std::u16string GetAttributeId(int i);
    ZEBTQSerializationVariable::Type GetAttributeType(int i);
    bool GetAttributeValueb(int i) const;
    double GetAttributeValued(int i) const;
    int GetAttributeValuei(int i) const;
    std::u16string GetAttributeValues(int i);

private:
    void Clean();
    HRESULT AddTypedElement(const std::u16string& name, ZEBTQSerializer*& child,
                            ZEBTQSerializationVariable::Type type, std::uint64_t value);
    HRESULT AddRecord(const std::u16string& name, ZEBTQSerializationVariable::Type type, std::uint64_t value);
    ZEBTQTreeStore& Store();
    std::uint32_t NameId() const;
    void SetNameId(std::uint32_t id);
    std::uint32_t VersionId() const;
    void SetVersionId(std::uint32_t id);
    const void* Attribute(int i) const;

    // A node is a small record; what varies in size (its children and attributes, texts) and the
    // names, interned once, live in the store of its tree, which the root owns and frees at once.
    ZEBTQTreeStore* m_store = nullptr; // null until the node holds something that needs it
    std::uint64_t m_value = 0;         // the value of the node's type (a text: its place in the store)
    std::uint32_t m_parts = 0;         // the block of the node's children and attributes (0: none)
    std::uint16_t m_name = 0;          // the name's number in the store (0: the empty name)
    std::uint8_t m_version = 0;        // the tag's number in the store (0: the newest tag)
    std::uint8_t m_type = 0;
};
