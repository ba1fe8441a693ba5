#include "ZEBTQEntities/ZEBTQShape.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQLoaders.h"
#include "Common/ZEBTQReferences.h"
#include "ZEBTQEntities/ZEBTQBody.h"

ZEBTQ_DEFINE_CLASS(ZEBTQShape, ZEBTQEntity, "22BF6BE3-9C8A-4FE2-B8D0-F2F0209BAA3E", ZEBTQ_ORPHAN_LINKS)

ZEBTQShape::ZEBTQShape() = default;
ZEBTQShape::ZEBTQShape(const ZEBTQShape&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQShape::~ZEBTQShape() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQShape, ZEBITQShapeLoader)

HRESULT ZEBTQShape::LinkToBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ZEBTQAddLink(m_bodies, body);
}

HRESULT ZEBTQShape::GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body) const {
    return ZEBTQGetLink(m_bodies, index, body);
}

int ZEBTQShape::GetLinkedBodyCount() const {
    return m_bodies.size();
}

HRESULT ZEBTQShape::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ZEBTQRemoveLink(m_bodies, body);
}

HRESULT ZEBTQShape::RemoveParent() {
    const QELSharedHandle<ZEBTQShape> self(this);
    return ZEBTQAskEach(m_bodies, S_OK,
                        [&](const QELSharedHandle<ZEBTQBody>& body) { return body->RemoveShape(self); });
}

void ZEBTQShape::ClearContainers() {
    m_bodies.clear();
}

HRESULT ZEBTQShape::Serialize(ZEBTQSerializer* node) const {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (FAILED(ZEBTQEntity::Serialize(node))) {
        ZEBTQ_REPORT();
        return S_OK;
    }
    std::vector<QELSharedHandle<ZEBTQBody>> bodies;
    for (int i = 0; i < GetLinkedBodyCount(); ++i) {
        QELSharedHandle<ZEBTQBody> body;
        GetLinkedBody(i, body);
        bodies.push_back(body);
    }
    ZEBTQWriteReferenceList(node, u"Bodies", u"Body", bodies);
    return S_OK;
}

HRESULT ZEBTQShape::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (FAILED(ZEBTQEntity::Deserialize(node, map))) {
        ZEBTQ_REPORT();
        return S_OK;
    }
    ZEBTQReadLinkList<ZEBTQBody>(node, u"Bodies", u"Body", map,
                                 [this](const QELSharedHandle<ZEBTQBody>& body) { return LinkToBody(body); });
    return S_OK;
}
