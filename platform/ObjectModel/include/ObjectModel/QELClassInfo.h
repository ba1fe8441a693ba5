// Class identifiers and class information of the object model.
#pragma once

#include "System/ZEBPlatformExport.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

// A class identifier, built from the 36-character text form of a UUID.
class ZEB_PLATFORM_API QELUUID {
public:
    constexpr QELUUID() = default;
    // Reads the hexadecimal digits of `text` in order, ignoring dashes; missing digits count as 0.
    constexpr explicit QELUUID(const char* text) {
        int digit = 0;
        for (const char* p = text; p && *p && digit < 32; ++p) {
            int value = -1;
            if (*p >= '0' && *p <= '9')
                value = *p - '0';
            else if (*p >= 'a' && *p <= 'f')
                value = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'F')
                value = *p - 'A' + 10;
            if (value < 0)
                continue;
            (digit < 16 ? m_high : m_low) |= static_cast<std::uint64_t>(value) << (4 * (15 - digit % 16));
            ++digit;
        }
    }
    constexpr bool operator==(const QELUUID&) const = default;
    constexpr auto operator<=>(const QELUUID&) const = default;

private:
    std::uint64_t m_high = 0;
    std::uint64_t m_low = 0;
};

class QELDynamicObject;

// What the object model knows of a class: its name, type, object size, an optional creation
// function, its parent class and an optional copy hook through which the object model duplicates
// an object of the class. The information of the classes forms a tree by their parents.
class ZEB_PLATFORM_API QELClassInfo {
public:
    using CreateFunction = QELDynamicObject* (*)();
    using CopyFunction = QELDynamicObject* (*)(const QELDynamicObject& source, int copyMode);

    constexpr QELClassInfo(const char* className, const std::type_info& type, std::size_t objectSize,
                           CreateFunction create, const QELClassInfo* parent, CopyFunction copy = nullptr)
        : m_className(className), m_type(&type), m_objectSize(objectSize), m_create(create), m_parent(parent),
          m_copy(copy) {}
    QELClassInfo(const QELClassInfo&) = delete;
    QELClassInfo& operator=(const QELClassInfo&) = delete;

    const char* getClassName() const { return m_className; }
    const std::type_info& getType() const { return *m_type; }
    std::size_t getObjectSize() const { return m_objectSize; }
    const QELClassInfo* getParent() const { return m_parent; }
    CreateFunction getCreateFunction() const { return m_create; }

    // True for this class and for every class below it.
    bool isDerivedFrom(const QELClassInfo& other) const {
        for (const QELClassInfo* info = this; info; info = info->m_parent)
            if (info == &other)
                return true;
        return false;
    }
    // True for this very class only.
    bool isInstanceOf(const QELClassInfo& other) const { return this == &other; }

    // A new object made by the creation function; null when the class has none.
    QELDynamicObject* createObject() const { return m_create ? m_create() : nullptr; }
    // A copy of `source` made by the class's copy hook; null when the class has none.
    QELDynamicObject* copyObject(const QELDynamicObject& source, int copyMode) const {
        return m_copy ? m_copy(source, copyMode) : nullptr;
    }

private:
    const char* m_className;
    const std::type_info* m_type;
    std::size_t m_objectSize;
    CreateFunction m_create;
    const QELClassInfo* m_parent;
    CopyFunction m_copy;
};

// Declares the class-information members of a platform class.
#define QEL_DECLARE_PLATFORM_CLASS(T)                                                                        \
public:                                                                                                      \
    static const QELUUID ClassID_;                                                                           \
    static const QELClassInfo ClassInfo_;                                                                    \
    const char* getClassName() const override {                                                              \
        return ClassInfo_.getClassName();                                                                    \
    }                                                                                                        \
    const QELClassInfo& getClassInfo() const override {                                                      \
        return ClassInfo_;                                                                                   \
    }                                                                                                        \
    bool isInstanceOf(const QELClassInfo& info) const override {                                             \
        return ClassInfo_.isInstanceOf(info);                                                                \
    }                                                                                                        \
    bool isDerivedFrom(const QELClassInfo& info) const override {                                            \
        return ClassInfo_.isDerivedFrom(info);                                                               \
    }                                                                                                        \
    const QELUUID& getClassID() const override {                                                             \
        return ClassID_;                                                                                     \
    }

// Defines them, with the parent's class information and the class's UUID text.
#define QEL_DEFINE_PLATFORM_CLASS(T, Parent, uuidText)                                                       \
    const QELUUID T::ClassID_{uuidText};                                                                     \
    const QELClassInfo T::ClassInfo_{#T, typeid(T), sizeof(T), nullptr, &Parent::ClassInfo_, nullptr};
