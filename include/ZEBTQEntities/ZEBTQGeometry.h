// The base of every geometry of the model.
#pragma once

#include "ZEBTQEntities/ZEBITQGeometryLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

class ZEBTQBody;
class ZEBTQConstraint;

// A geometry is model data: the concrete kinds add their shape parameters. The base keeps the
// carrying body and the constraints that refer to the geometry; each side of these links is set
// separately (SetBody does not call ZEBTQBody::AddGeometry). Orphaning asks the body and every
// linked constraint to drop the geometry, then empties the list.
//
// Its part of the element: the entity part, "Body" when a body is set, and "Constraints" with one
// "Constraint" reference per linked constraint when there is one.
class ZEBTQ_API ZEBTQGeometry : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQGeometry, ZEBTQEntity)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    ZEBTQ_DECLARE_LOADER(ZEBITQGeometryLoader)
    // Null: reported, E_FAIL. Replaces the body; the previous body is not told.
    virtual HRESULT SetBody(const QELSharedHandle<ZEBTQBody>& body);
    // E_FAIL and null when there is no body.
    virtual HRESULT GetBody(QELSharedHandle<ZEBTQBody>& body) const;
    // Null: reported, E_FAIL. Already linked: S_FALSE.
    virtual HRESULT LinkToConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);
    virtual HRESULT GetLinkedConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const;
    virtual int GetLinkedConstraintCount() const;

    // Null: reported, E_FAIL. Not the stored body: S_FALSE. Otherwise the body becomes null.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody>& body);
    // Null: reported, E_FAIL. Not linked: S_FALSE. Otherwise erased, the order of the rest kept.
    HRESULT RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);

protected:
    ZEBTQGeometry();
    // A copy carries no links.
    ZEBTQGeometry(const ZEBTQGeometry& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQGeometry() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    QELSharedHandle<ZEBTQBody> m_body;
    ZEBTQLinkList<ZEBTQConstraint> m_constraints;
};
