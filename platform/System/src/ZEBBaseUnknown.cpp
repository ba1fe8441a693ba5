#include "System/ZEBBaseUnknown.h"

ZEBBaseUnknown::~ZEBBaseUnknown() = default;

unsigned long ZEBBaseUnknown::AddRef() {
    return ++m_refCount;
}

unsigned long ZEBBaseUnknown::Release() {
    const unsigned long count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

ZEBBaseUnknown* ZEBBaseUnknown::GetIdentityObject(int) {
    return this;
}
