// Reference-counted host interface and its smart pointer.
#pragma once

#include "System/ZEBPlatformExport.h"

#include <cstddef>
#include <utility>

class ZEBBaseUnknown;

// The meta object of a class of host objects: its name and the meta object of its base class, so
// that a cast can ask whether an object is of a class or of one derived from it.
class ZEB_PLATFORM_API ZEBMetaObject {
public:
    constexpr ZEBMetaObject(const char* name, const ZEBMetaObject* base) : m_name(name), m_base(base) {}
    const char* GetName() const { return m_name; }
    const ZEBMetaObject* GetBase() const { return m_base; }
    // Whether this class is `other` or derives from it.
    bool IsAKindOf(const ZEBMetaObject& other) const;

private:
    const char* m_name;
    const ZEBMetaObject* m_base;
};

// A host object reached through reference counting. A new object holds one reference, owned by
// its creator; Release deletes the object when the count reaches zero.
class ZEB_PLATFORM_API ZEBBaseUnknown {
public:
    ZEBBaseUnknown() = default;
    ZEBBaseUnknown(const ZEBBaseUnknown&) = delete;
    ZEBBaseUnknown& operator=(const ZEBBaseUnknown&) = delete;

    virtual unsigned long AddRef();
    virtual unsigned long Release();
    // The object that stands for this one's identity; the caller gets no reference. `mode` is
    // reserved and always 0. The default is the object itself.
    virtual ZEBBaseUnknown* GetIdentityObject(int mode);
    // The meta object of the object's class; the base's for classes that declare none.
    virtual const ZEBMetaObject& GetMetaObject() const;
    static const ZEBMetaObject& MetaObject();

    unsigned long GetRefCount() const { return m_refCount; }

protected:
    virtual ~ZEBBaseUnknown();

private:
    unsigned long m_refCount = 1;
};

// The object itself when it is of the class of `meta` (or of a class derived from it), null
// otherwise and for null; no reference is added.
ZEB_PLATFORM_API ZEBBaseUnknown* ZEBSysDynamicCast(ZEBBaseUnknown* object, const ZEBMetaObject& meta);
// The same, typed: T names its meta object as T::MetaObject() and derives from ZEBBaseUnknown.
template <class T> T* ZEBSysDynamicCast(ZEBBaseUnknown* object) {
    return static_cast<T*>(ZEBSysDynamicCast(object, T::MetaObject()));
}

// Smart pointer to a ZEBBaseUnknown: holds one reference while it points at an object.
class ZEB_PLATFORM_API ZEBBaseUnknown_var {
public:
    ZEBBaseUnknown_var() = default;
    ZEBBaseUnknown_var(std::nullptr_t) {}
    // Adds a reference to the given object.
    ZEBBaseUnknown_var(ZEBBaseUnknown* object) : m_object(object) {
        if (m_object)
            m_object->AddRef();
    }
    ZEBBaseUnknown_var(const ZEBBaseUnknown_var& other) : ZEBBaseUnknown_var(other.m_object) {}
    ZEBBaseUnknown_var(ZEBBaseUnknown_var&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)) {}
    ~ZEBBaseUnknown_var() { reset(); }

    ZEBBaseUnknown_var& operator=(ZEBBaseUnknown_var other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ZEBBaseUnknown* operator->() const { return m_object; }
    ZEBBaseUnknown* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const ZEBBaseUnknown_var& other) const { return m_object == other.m_object; }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }

    void reset() {
        if (m_object)
            std::exchange(m_object, nullptr)->Release();
    }

private:
    ZEBBaseUnknown* m_object = nullptr;
};
