// The class-level members that every entity class has, written once.
//
// In the class body:   ZEBTQ_DECLARE_CLASS(T, Base)         every class
//                      ZEBTQ_DECLARE_CREATABLE(T)           classes the factory can make
//                      ZEBTQ_DECLARE_LOADER(L)              kinds with a typed loader getter
// In the class's .cpp: ZEBTQ_DEFINE_CLASS(T, Base, "UUID", form)
//                      ZEBTQ_DEFINE_CREATABLE(T)
//                      ZEBTQ_DEFINE_LOADER(T, L)            (needs Common/ZEBTQLoaders.h)
//                      ZEBTQ_DEFINE_COPY(T)                 every class, after ZEBTQKind<T>
//
// `form` is the class level's orphaning step, run unless the object is orphaned already, before
// the base's orphanObject:
//   ZEBTQ_ORPHAN_HANDOVER       no step of its own
//   ZEBTQ_ORPHAN_LINKS          RemoveParent, then ClearContainers
//   ZEBTQ_ORPHAN_REMOVE_PARENT  RemoveParent only
//
// The class information names the base's as parent (a static_assert keeps the C++ hierarchy and
// that chain the same) and stores a copy hook that calls the class's protected copy constructor
// T(const T&, QELDynamicObject::CopyMode), through which the object model duplicates an entity.
// The copy constructors keep little; the hook then completes the copy level by level, base level
// first: a level whose description ZEBTQKind<T> has `static void copy(T& copy, const T& source)`
// copies its own data there (what its element carries: names, flags, values, settings; never an
// identifier, a loader or a link). ZEBTQ_DEFINE_COPY(T) defines that chain; it must follow the
// description in the .cpp, so that the description is complete where the chain looks for `copy`.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <string>
#include <type_traits>

template <class T> class ZEBTQGenericFactory;
// The description of a kind's element and links, in the kind's .cpp.
template <class T> struct ZEBTQKind;

// The copy chain's steps for the class T (befriended by every class of the library).
template <class T> struct ZEBTQCopySteps {
    // T's levels, when T is a class of the library (its own base, the object model's, has none).
    template <class C> static void Levels(C& copy, const C& source) {
        if constexpr (requires { T::CopyLevels_(copy, source); })
            T::CopyLevels_(copy, source);
    }
    // T's own level, when its description has a copy step.
    template <class C> static void Own(C& copy, const C& source) {
        if constexpr (requires { ZEBTQKind<T>::copy(copy, source); })
            ZEBTQKind<T>::copy(copy, source);
    }
};

// The class-information members of every class of the library (entities, the world, the observer).
#define ZEBTQ_DECLARE_CLASS_INFO(T)                                                                          \
public:                                                                                                      \
    static const QELUUID ClassID_;                                                                           \
    static const QELClassInfo ClassInfo_;                                                                    \
    static const QELUUID& ClassID();                                                                         \
    static const QELClassInfo& ClassInfo();                                                                  \
    static const char* ClassName();                                                                          \
    const char* getClassName() const override;                                                               \
    const QELClassInfo& getClassInfo() const override;                                                       \
    bool isInstanceOf(const QELClassInfo& info) const override;                                              \
    bool isDerivedFrom(const QELClassInfo& info) const override;                                             \
    const QELUUID& getClassID() const override;

#define ZEBTQ_DEFINE_CLASS_INFO(T, ParentInfo, uuidText, createFunction, copyFunction)                       \
    const QELUUID T::ClassID_{uuidText};                                                                     \
    const QELClassInfo T::ClassInfo_{#T, typeid(T), sizeof(T), createFunction, &ParentInfo, copyFunction};   \
    const QELUUID& T::ClassID() {                                                                            \
        return ClassID_;                                                                                     \
    }                                                                                                        \
    const QELClassInfo& T::ClassInfo() {                                                                     \
        return ClassInfo_;                                                                                   \
    }                                                                                                        \
    const char* T::ClassName() {                                                                             \
        return ClassInfo_.getClassName();                                                                    \
    }                                                                                                        \
    const char* T::getClassName() const {                                                                    \
        return ClassName();                                                                                  \
    }                                                                                                        \
    const QELClassInfo& T::getClassInfo() const {                                                            \
        return ClassInfo_;                                                                                   \
    }                                                                                                        \
    bool T::isInstanceOf(const QELClassInfo& info) const {                                                   \
        return ClassInfo_.isInstanceOf(info);                                                                \
    }                                                                                                        \
    bool T::isDerivedFrom(const QELClassInfo& info) const {                                                  \
        return ClassInfo_.isDerivedFrom(info);                                                               \
    }                                                                                                        \
    const QELUUID& T::getClassID() const {                                                                   \
        return ClassID_;                                                                                     \
    }

#define ZEBTQ_DECLARE_CLASS(T, Base)                                                                         \
    ZEBTQ_DECLARE_CLASS_INFO(T)                                                                              \
    friend struct ZEBTQKind<T>;                                                                              \
    /* The object model's duplicate of the entity in `mode`; null for a null handle. */                      \
    static QELSharedHandle<T> clone(QELSharedHandle<T> entity, QELDynamicObject::CopyMode mode);             \
    /* Orphans the entity and makes `entity` null; does nothing for a null handle. */                        \
    static void destroy(QELSharedHandle<T>& entity);                                                         \
                                                                                                             \
protected:                                                                                                   \
    static QELSharedHandle<T> CloneObject(QELSharedHandle<T> entity, QELDynamicObject::CopyMode mode);       \
    static void DestroyObject(QELSharedHandle<T> entity);                                                    \
    void orphanObject() override;                                                                            \
                                                                                                             \
private:                                                                                                     \
    using BaseClass_ = Base;                                                                                 \
    template <class> friend struct ZEBTQCopySteps;                                                           \
    void orphanMembers();                                                                                    \
    static QELDynamicObject* CopyHook_(const QELDynamicObject& source, int mode);                            \
    /* Completes a copy that the copy constructor made, base level first. */                                 \
    static void CopyLevels_(T& copy, const T& source);                                                       \
                                                                                                             \
public:

#define ZEBTQ_DECLARE_CREATABLE(T)                                                                           \
public:                                                                                                      \
    /* A new entity with that name. */                                                                       \
    static QELSharedHandle<T> create(const std::u16string& name);                                            \
    static ZEBTQGenericFactory<T> _RegisterToTQFactory;                                                      \
                                                                                                             \
protected:                                                                                                   \
    static QELSharedHandle<T> CreateObject(const std::u16string& name);                                      \
                                                                                                             \
public:

// The typed loader getter of a kind whose host side implements the interface L: the entity's loader
// cast to L, beside the getters of the bases (which it would otherwise hide).
#define ZEBTQ_DECLARE_LOADER(L)                                                                              \
public:                                                                                                      \
    using BaseClass_::GetLoader;                                                                             \
    /* The entity's loader as an L (null when there is none, or it is no L). */                              \
    virtual HRESULT GetLoader(L*& loader) const;                                                             \
                                                                                                             \
public:

#define ZEBTQ_ORPHAN_HANDOVER
#define ZEBTQ_ORPHAN_LINKS                                                                                   \
    RemoveParent();                                                                                          \
    ClearContainers();
#define ZEBTQ_ORPHAN_REMOVE_PARENT RemoveParent();

#define ZEBTQ_DEFINE_CLASS(T, Base, uuidText, orphanForm)                                                    \
    static_assert(std::is_base_of_v<Base, T>, "the class information must follow the class hierarchy");      \
    ZEBTQ_DEFINE_CLASS_INFO(T, Base::ClassInfo_, uuidText, nullptr, &T::CopyHook_)                           \
    QELSharedHandle<T> T::CloneObject(QELSharedHandle<T> entity, QELDynamicObject::CopyMode mode) {          \
        if (!entity)                                                                                         \
            return {};                                                                                       \
        QELDynamicObject* copy = entity->duplicateObject(mode);                                              \
        T* typed = dynamic_cast<T*>(copy);                                                                   \
        if (!typed) {                                                                                        \
            delete copy;                                                                                     \
            return {};                                                                                       \
        }                                                                                                    \
        return QELSharedHandle<T>(typed);                                                                    \
    }                                                                                                        \
    QELSharedHandle<T> T::clone(QELSharedHandle<T> entity, QELDynamicObject::CopyMode mode) {                \
        return CloneObject(QELSharedHandle<T>(entity), mode);                                                \
    }                                                                                                        \
    void T::DestroyObject(QELSharedHandle<T> entity) {                                                       \
        if (entity)                                                                                          \
            entity->orphanObject();                                                                          \
    }                                                                                                        \
    void T::destroy(QELSharedHandle<T>& entity) {                                                            \
        if (!entity)                                                                                         \
            return;                                                                                          \
        QELSharedHandle<T> keep(entity);                                                                     \
        keep->orphanObject();                                                                                \
        entity.detach();                                                                                     \
    }                                                                                                        \
    void T::orphanObject() {                                                                                 \
        if (isOrphaned())                                                                                    \
            return;                                                                                          \
        orphanForm Base::orphanObject();                                                                     \
    }                                                                                                        \
    void T::orphanMembers() {}                                                                               \
    QELDynamicObject* T::CopyHook_(const QELDynamicObject& source, int mode) {                               \
        if constexpr (std::is_abstract_v<T>) {                                                               \
            (void)source, (void)mode;                                                                        \
            return nullptr;                                                                                  \
        } else {                                                                                             \
            const T& original = static_cast<const T&>(source);                                               \
            T* copy = new T(original, static_cast<QELDynamicObject::CopyMode>(mode));                        \
            try {                                                                                            \
                CopyLevels_(*copy, original);                                                                \
            } catch (...) {                                                                                  \
                delete copy;                                                                                 \
                throw;                                                                                       \
            }                                                                                                \
            return copy;                                                                                     \
        }                                                                                                    \
    }

#define ZEBTQ_DEFINE_COPY(T)                                                                                 \
    void T::CopyLevels_(T& copy, const T& source) {                                                          \
        ZEBTQCopySteps<BaseClass_>::Levels(copy, source);                                                    \
        ZEBTQCopySteps<T>::Own(copy, source);                                                                \
    }

#define ZEBTQ_DEFINE_CREATABLE(T)                                                                            \
    QELSharedHandle<T> T::CreateObject(const std::u16string& name) {                                         \
        QELSharedHandle<T> entity(new T());                                                                  \
        entity->setEntityName(name);                                                                         \
        return entity;                                                                                       \
    }                                                                                                        \
    QELSharedHandle<T> T::create(const std::u16string& name) {                                               \
        return CreateObject(name);                                                                           \
    }                                                                                                        \
    ZEBTQGenericFactory<T> T::_RegisterToTQFactory{#T};

#define ZEBTQ_DEFINE_LOADER(T, L)                                                                            \
    HRESULT T::GetLoader(L*& loader) const {                                                                 \
        return ZEBTQGetTypedLoader(*this, loader);                                                           \
    }
