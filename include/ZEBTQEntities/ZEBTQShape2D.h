// The base of the shapes that planar bodies carry.
#pragma once

#include "ZEBTQEntities/ZEBITQShape2DLoader.h"
#include "ZEBTQEntities/ZEBTQShape.h"

class ZEBTQBody2D;

// A planar shape keeps its own list of planar bodies beside the inherited list of bodies. The
// inherited list stays reachable through the base's LinkToBody, GetLinkedBody and RemoveBody, but
// the planar shape neither counts, writes, reads nor undoes it: its count, orphaning, clearing,
// writing and reading use the planar list.
//
// Its part of the element: the entity part, then "Bodies" with one "Body2D" reference per planar
// body when there is one.
class ZEBTQ_API ZEBTQShape2D : public ZEBTQShape {
    ZEBTQ_DECLARE_CLASS(ZEBTQShape2D, ZEBTQShape)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // The number of planar bodies.
    int GetLinkedBodyCount() const override;

    using ZEBTQShape::GetLoader;
    virtual HRESULT GetLoader(ZEBITQShape2DLoader*& loader) const;
    using ZEBTQShape::GetLinkedBody;
    using ZEBTQShape::LinkToBody;
    // Null: reported, E_FAIL. Already linked: S_FALSE. The planar body is not told.
    virtual HRESULT LinkToBody(const QELSharedHandle<ZEBTQBody2D>& body);
    // Bounded by the planar count; out of range: null and E_FAIL.
    virtual HRESULT GetLinkedBody(int index, QELSharedHandle<ZEBTQBody2D>& body) const;

    using ZEBTQShape::RemoveBody;
    // Null: reported, E_FAIL. Not linked: S_FALSE. Otherwise erased, the order of the rest kept.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody2D>& body);

protected:
    ZEBTQShape2D();
    // A copy carries no links.
    ZEBTQShape2D(const ZEBTQShape2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQShape2D() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    ZEBTQLinkList<ZEBTQBody2D> m_bodies2D;
};
