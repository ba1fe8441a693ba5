// The common rules of an entity's link lists.
#pragma once

#include "Common/ZEBTQAssertionReporter.h"
#include "ZEBTQEntities/ZEBTQLinkList.h"

#include <algorithm>
#include <cstddef>

// Makes room in a handle vector for `more` handles beyond those it holds, before they are appended
// one by one: the vector's own growth, by steps of 32, would copy it once per 32 handles. An empty
// vector gets exactly the room asked for; a fuller one at least doubles, so that repeated calls on
// one vector stay linear.
template <class T> void ZEBTQReserveMore(QELSharedVector<T>& vector, std::size_t more) {
    const std::size_t needed = vector.size() + more;
    if (needed > vector.capacity())
        vector.reserve(std::max(needed, 2 * vector.capacity()));
}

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

// Erases the first entry of that referent. Null: reported, E_FAIL; not there: S_FALSE.
template <class T, class U>
HRESULT ZEBTQRemoveLink(ZEBTQLinkList<T>& list, const QELSharedHandle<U>& handle) {
    if (!handle) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return list.eraseFirst(handle) ? S_OK : S_FALSE;
}

// Sets a single link to a non-null referent. Null: reported, E_FAIL, the link unchanged.
template <class T, class U> HRESULT ZEBTQSetLink(QELSharedHandle<T>& link, const QELSharedHandle<U>& handle) {
    if (!handle) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    link = handle;
    return S_OK;
}

// Copies a single link out: S_OK when it holds a referent, E_FAIL (and null) when it holds none.
template <class T> HRESULT ZEBTQReadLink(const QELSharedHandle<T>& link, QELSharedHandle<T>& out) {
    out = link;
    return link ? S_OK : E_FAIL;
}

// Clears a single link when it holds that referent. Null: reported, E_FAIL; another referent or
// none: S_FALSE.
template <class T, class U>
HRESULT ZEBTQDropLink(QELSharedHandle<T>& link, const QELSharedHandle<U>& handle) {
    if (!handle) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (!link || !(link == handle))
        return S_FALSE;
    link = nullptr;
    return S_OK;
}

// Asks every partner of a list, in order, to drop this entity (`ask` returns the partner's status),
// starting from `status`; stops at the first negative status. The list is walked over a copy, so a
// partner may change it. Answers the last status. A null entry is reported and answers E_FAIL.
template <class T, class Ask> HRESULT ZEBTQAskEach(const ZEBTQLinkList<T>& list, HRESULT status, Ask ask) {
    const std::vector<QELSharedHandle<T>> partners = list.items();
    for (const QELSharedHandle<T>& partner : partners) {
        if (FAILED(status))
            break;
        if (!partner) {
            ZEBTQ_REPORT();
            status = E_FAIL;
            continue;
        }
        status = ask(partner);
    }
    return status;
}
