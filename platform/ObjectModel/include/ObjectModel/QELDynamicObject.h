// Base classes of the object model: dynamic objects, counted objects and shared objects.
#pragma once

#include "ObjectModel/QELClassInfo.h"
#include "System/ZEBPlatformExport.h"

#include <cstddef>
#include <cstdint>

// The root of every object of the object model: class information, duplication in a copy mode,
// orphaning and a process-wide count of live objects.
class ZEB_PLATFORM_API QELDynamicObject {
public:
    // How an object is duplicated; what each mode copies is each class's copy constructor's rule.
    enum CopyMode { ShallowCopy = 0, DeepCopy = 1, StructureCopy = 2 };

    static const QELUUID ClassID_;
    static const QELClassInfo ClassInfo_;

    virtual const char* getClassName() const;
    virtual const QELClassInfo& getClassInfo() const;
    virtual bool isInstanceOf(const QELClassInfo& info) const;
    virtual bool isDerivedFrom(const QELClassInfo& info) const;

protected:
    // The last step of orphaning: marks the object as orphaned. Every level of a class hierarchy
    // runs its own steps and then its base's orphanObject, so the flag is set after all of them.
    virtual void orphanObject();
    // A new object of the same class, not a copy (null unless a class provides one).
    virtual QELDynamicObject* _replicateObject() const;
    // A copy of this object in the given mode, made by the class's copy hook.
    virtual QELDynamicObject* _duplicateObject(CopyMode mode) const;

public:
    virtual ~QELDynamicObject();
    virtual QELDynamicObject* replicateObject() const;
    virtual QELDynamicObject* duplicateObject(CopyMode mode) const;
    virtual const QELUUID& getClassID() const;

    bool isOrphaned() const { return m_orphaned; }

    // The number of dynamic objects alive in the process.
    static std::int64_t liveObjectCount();

    // The object model's class memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;

protected:
    QELDynamicObject();
    // A copy is a new object: it is not orphaned.
    QELDynamicObject(const QELDynamicObject&);
    QELDynamicObject& operator=(const QELDynamicObject&) = delete;

private:
    bool m_orphaned = false;
};

// An object with an intrusive reference count. A new object holds no reference; the handles that
// point at it do, and the last one to let go deletes it.
class ZEB_PLATFORM_API QELCountedObject : public QELDynamicObject {
    QEL_DECLARE_PLATFORM_CLASS(QELCountedObject)
public:
    void addRef() const { ++m_refCount; }
    void release() const {
        if (--m_refCount == 0)
            delete this;
    }
    long getRefCount() const { return m_refCount; }

protected:
    QELCountedObject() = default;
    // A copy starts with no reference of its own.
    QELCountedObject(const QELCountedObject& other) : QELDynamicObject(other) {}

private:
    mutable long m_refCount = 0;
};

// An object shared through QELSharedHandle.
class ZEB_PLATFORM_API QELSharedObject : public QELCountedObject {
    QEL_DECLARE_PLATFORM_CLASS(QELSharedObject)
protected:
    QELSharedObject() = default;
    QELSharedObject(const QELSharedObject& other) = default;
};

using QELSharedBase = QELSharedObject;
