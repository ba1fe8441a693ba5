// The base of the shapes that bodies carry.
#pragma once

#include "ZEBTQEntities/ZEBITQShapeLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

class ZEBTQBody;

// A shape may be carried by several bodies and lists them all. Each side of the link is set
// separately (the body with its own LinkToShape). Orphaning asks every linked body to drop the shape,
// then empties the list. Its part of the element: the entity part, then "Bodies" with one "Body"
// reference per linked body when there is one.
class ZEBTQ_API ZEBTQShape : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQShape, ZEBTQEntity)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    ZEBTQ_DECLARE_LOADER(ZEBITQShapeLoader)
    // Null: reported, E_FAIL. Already linked: S_FALSE. The body is not told.
    virtual HRESULT LinkToBody(const QELSharedHandle<ZEBTQBody>& body);
    virtual HRESULT GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body) const;
    virtual int GetLinkedBodyCount() const;

    // Null: reported, E_FAIL. Not linked: S_FALSE. Otherwise erased, the order of the rest kept.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody>& body);

protected:
    ZEBTQShape();
    // A copy carries no links.
    ZEBTQShape(const ZEBTQShape& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQShape() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    ZEBTQLinkList<ZEBTQBody> m_bodies;
};
