/*
 * Keeps a connector's links to its two bodies in two separate slots. Both setters and both getters
 * go through one pair of helpers, so the slots follow the same rules. The role table hands each
 * slot and its setter to the shared link code, and RemoveBody looks through the slots in order.
 */
#include "ZEBTQEntities/ZEBTQConnector.h"

#include "Common/ZEBTQLinkRoles.h"
#include "ZEBTQEntities/ZEBTQBody.h"

ZEBTQ_DEFINE_CLASS(ZEBTQConnector, ZEBTQEntity, "1AD098B4-541A-4f2f-8701-6E548C40C230", ZEBTQ_ORPHAN_HANDOVER)

// The connector's two bodies (the slice writes no element of its own). Orphaning the connector
// leaves them; a body that is orphaned asks the connector to drop it (ZEBTQConnector::RemoveBody).
template <> struct ZEBTQKind<ZEBTQConnector> {
    using K = ZEBTQConnector;
    static constexpr auto firstBody =
        ZEBTQSingleRole(&K::m_firstBody, {"firstBody", "connectors", nullptr, nullptr}, &K::SetFirstBody,
                        nullptr, ZEBTQUnlink::No);
    static constexpr auto secondBody =
        ZEBTQSingleRole(&K::m_secondBody, {"secondBody", "connectors", nullptr, nullptr}, &K::SetSecondBody,
                        nullptr, ZEBTQUnlink::No);
    static constexpr auto roles = std::tuple{firstBody, secondBody};
};
ZEBTQ_REGISTER_ROLES(ZEBTQConnector)

ZEBTQConnector::ZEBTQConnector() = default;
// The source is not read here: the base is default-constructed and both slots start empty.
ZEBTQConnector::ZEBTQConnector(const ZEBTQConnector&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQConnector::~ZEBTQConnector() = default;

namespace {
// Null is refused before the slot is touched, so a failed call keeps the body already linked.
HRESULT setBody(QELSharedHandle<ZEBTQBody>& slot, const QELSharedHandle<ZEBTQBody>& body) {
    if (!body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    slot = body;
    return S_OK;
}
HRESULT getBody(const QELSharedHandle<ZEBTQBody>& slot, QELSharedHandle<ZEBTQBody>& body) {
    // The output is overwritten even on failure: an empty slot gives a null handle together with
    // E_FAIL.
    body = slot;
    return slot ? S_OK : E_FAIL;
}
} // namespace

HRESULT ZEBTQConnector::SetFirstBody(const QELSharedHandle<ZEBTQBody>& body) {
    return setBody(m_firstBody, body);
}
HRESULT ZEBTQConnector::GetFirstBody(QELSharedHandle<ZEBTQBody>& body) const {
    return getBody(m_firstBody, body);
}
HRESULT ZEBTQConnector::SetSecondBody(const QELSharedHandle<ZEBTQBody>& body) {
    return setBody(m_secondBody, body);
}
HRESULT ZEBTQConnector::GetSecondBody(QELSharedHandle<ZEBTQBody>& body) const {
    return getBody(m_secondBody, body);
}

HRESULT ZEBTQConnector::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    const HRESULT first = ZEBTQDropLink(m_firstBody, body);
    // The second slot is tried only after S_FALSE from the first; any other answer, a failure
    // included, is returned at once.
    return first == S_FALSE ? ZEBTQDropLink(m_secondBody, body) : first;
}

ZEBTQ_DEFINE_COPY(ZEBTQConnector)
