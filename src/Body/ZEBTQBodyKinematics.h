// The kinematics that the body and the planar body share: a linear and an angular part, stored by
// the body first and handed to (or refreshed by) the body's loader of its own kind.
#pragma once

#include "Common/ZEBTQAssertionReporter.h"
#include "System/ZEBStatus.h"

// A field of the body and the caller's output, copied once the loader has refreshed the field.
template <class V> struct ZEBTQCopyOut {
    V& out;
    const V& field;
    void operator()() const { out = field; }
};
template <class V> ZEBTQCopyOut<V> ZEBTQCopyTo(V& out, const V& field) {
    return {out, field};
}

// Lets the loader refresh stored fields in place; E_FAIL only when the loader cannot be fetched (a
// failed refresh is reported and the fields are kept).
template <class Loader, class Body, class Refresh>
HRESULT ZEBTQRefreshFromLoader(const Body& body, Refresh refresh) {
    Loader* loader = nullptr;
    if (FAILED(body.GetLoader(loader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (loader && FAILED(refresh(*loader)))
        ZEBTQ_REPORT();
    return S_OK;
}

// ZEBTQRefreshFromLoader, then the fields copied out; E_FAIL (outputs untouched) when the loader
// cannot be fetched.
template <class Loader, class Body, class Refresh, class... Copies>
HRESULT ZEBTQReadRefreshed(const Body& body, Refresh refresh, const Copies&... copies) {
    if (FAILED(ZEBTQRefreshFromLoader<Loader>(body, refresh)))
        return E_FAIL;
    (copies(), ...);
    return S_OK;
}

// Stores a velocity, then hands it to the loader. The velocity counts as set once the loader could
// be fetched; a loader that cannot be fetched is reported and gives E_FAIL.
template <class Loader, class Body, class L, class A>
HRESULT ZEBTQStoreVelocity(const Body& body, L& linearField, A& angularField, bool& setFlag, const L& linear,
                           const A& angular) {
    linearField = linear;
    angularField = angular;
    Loader* loader = nullptr;
    if (FAILED(body.GetLoader(loader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    setFlag = true;
    return loader ? loader->SetVelocity(linear, angular) : S_OK;
}
