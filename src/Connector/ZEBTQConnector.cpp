#include "ZEBTQEntities/ZEBTQConnector.h"

#include "Common/ZEBTQLinks.h"
#include "ZEBTQEntities/ZEBTQBody.h"

ZEBTQ_DEFINE_CLASS(ZEBTQConnector, ZEBTQEntity, "1AD098B4-541A-4f2f-8701-6E548C40C230", ZEBTQ_ORPHAN_HANDOVER)

ZEBTQConnector::ZEBTQConnector() = default;
ZEBTQConnector::ZEBTQConnector(const ZEBTQConnector&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQConnector::~ZEBTQConnector() = default;

namespace {
HRESULT setBody(QELSharedHandle<ZEBTQBody>& slot, const QELSharedHandle<ZEBTQBody>& body) {
    if (!body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    slot = body;
    return S_OK;
}
HRESULT getBody(const QELSharedHandle<ZEBTQBody>& slot, QELSharedHandle<ZEBTQBody>& body) {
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
    return first == S_FALSE ? ZEBTQDropLink(m_secondBody, body) : first;
}
