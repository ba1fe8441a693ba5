/*
 * Counts references and answers class questions by walking the chain of meta objects from a class
 * to its bases. The cast starts from the object's own virtual GetMetaObject.
 */
#include "System/ZEBBaseUnknown.h"

ZEBBaseUnknown::~ZEBBaseUnknown() = default;

unsigned long ZEBBaseUnknown::AddRef() {
    return ++m_refCount;
}

unsigned long ZEBBaseUnknown::Release() {
    // Copied to a local because the member is gone after the delete.
    const unsigned long count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

ZEBBaseUnknown* ZEBBaseUnknown::GetIdentityObject(int) {
    return this;
}

const ZEBMetaObject& ZEBBaseUnknown::MetaObject() {
    static const ZEBMetaObject meta("ZEBBaseUnknown", nullptr);
    return meta;
}

const ZEBMetaObject& ZEBBaseUnknown::GetMetaObject() const {
    return MetaObject();
}

bool ZEBMetaObject::IsAKindOf(const ZEBMetaObject& other) const {
    // Compares addresses, not names, so a class must have a single meta object.
    for (const ZEBMetaObject* at = this; at; at = at->m_base)
        if (at == &other)
            return true;
    return false;
}

ZEBBaseUnknown* ZEBSysDynamicCast(ZEBBaseUnknown* object, const ZEBMetaObject& meta) {
    return object && object->GetMetaObject().IsAKindOf(meta) ? object : nullptr;
}
