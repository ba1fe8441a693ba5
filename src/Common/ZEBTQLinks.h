// The common rules of an entity's link lists.
#pragma once

#include "Common/ZEBTQAssertionReporter.h"
#include "ZEBTQEntities/ZEBTQLinkList.h"

// Appends `handle` unless it is there already. Null: reported, E_FAIL; already there: S_FALSE.
template <class T, class U> HRESULT ZEBTQAddLink(ZEBTQLinkList<T>& list, const QELSharedHandle<U>& handle) {
    if (!handle) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (list.contains(handle))
        return S_FALSE;
    list.push_back(QELSharedHandle<T>(handle));
    return S_OK;
}

// The handle at `index`; out of range: a null handle and E_FAIL, not reported.
template <class T, class U>
HRESULT ZEBTQGetLink(const ZEBTQLinkList<T>& list, int index, QELSharedHandle<U>& handle) {
    if (!list.inRange(index)) {
        handle = nullptr;
        return E_FAIL;
    }
    handle = list[index];
    return S_OK;
}
