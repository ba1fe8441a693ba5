#include "ZEBTQEntities/ZEBTQSupport.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQReferences.h"

ZEBTQ_DEFINE_CLASS(ZEBTQSupport, ZEBTQEntity, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F604", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQSupport)

ZEBTQSupport::ZEBTQSupport() = default;
ZEBTQSupport::ZEBTQSupport(const ZEBTQSupport&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQSupport::~ZEBTQSupport() = default;

HRESULT ZEBTQSupport::SetTarget(const QELSharedHandle<ZEBTQEntity>& target) {
    m_target = target;
    return S_OK;
}

HRESULT ZEBTQSupport::GetTarget(QELSharedHandle<ZEBTQEntity>& target) const {
    target = m_target;
    return m_target ? S_OK : E_FAIL;
}

HRESULT ZEBTQSupport::Serialize(ZEBTQSerializer* node) const {
    ZEBTQSerializer* element = nullptr;
    if (!node || FAILED(node->AddElement(u"Support", element)) || FAILED(ZEBTQEntity::Serialize(element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (m_target)
        ZEBTQWriteReference(element, u"Target", *m_target);
    return S_OK;
}

HRESULT ZEBTQSupport::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    ZEBTQDeserializer* element = nullptr;
    if (node)
        node->GetElement(u"Support", element);
    if (!element || FAILED(ZEBTQEntity::Deserialize(element, map))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // A target missing from the map leaves the support as it was.
    if (const QELSharedHandle<ZEBTQEntity> target = ZEBTQReadReference(element, u"Target", map))
        m_target = target;
    return S_OK;
}
