// The base of the planar geometries that lie on a sketch.
#pragma once

#include "ZEBTQEntities/ZEBITQGeometry2DLoader.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

class ZEBTQBody2D;
class ZEBTQSketch;

// A planar geometry keeps its own links beside the inherited ones: the sketch it lies on, the planar
// body that carries it and its own list of constraints. Every constraint operation (link, get, count,
// remove, clearing, orphaning, writing, reading) uses the planar list, so the inherited list stays
// empty; the inherited body stays reachable through the base's SetBody, GetBody and RemoveBody and is
// written as "Body", but orphaning leaves it. Orphaning asks the planar body and every constraint to
// drop the geometry; the sketch is never told and keeps being held until the geometry goes.
//
// Its part of the element: the geometry part ("Constraints" from the planar list), then "Body2D"
// when a planar body is set and "Sketch" when a sketch is set.
class ZEBTQ_API ZEBTQGeometry2D : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQGeometry2D, ZEBTQGeometry)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // On the planar list.
    HRESULT LinkToConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) override;
    HRESULT GetLinkedConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const override;
    int GetLinkedConstraintCount() const override;

    using ZEBTQGeometry::GetLoader;
    virtual HRESULT GetLoader(ZEBITQGeometry2DLoader*& loader) const;
    using ZEBTQGeometry::GetBody;
    using ZEBTQGeometry::SetBody;
    // Null: reported, E_FAIL. Replaces the planar body; the previous one is not told.
    virtual HRESULT SetBody(const QELSharedHandle<ZEBTQBody2D>& body);
    // E_FAIL and null when there is no planar body.
    virtual HRESULT GetBody(QELSharedHandle<ZEBTQBody2D>& body) const;

    using ZEBTQGeometry::RemoveBody;
    // Null: reported, E_FAIL. Not the stored planar body: S_FALSE. Otherwise it becomes null.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody2D>& body);
    // Null: reported, E_FAIL. Not linked: S_FALSE. Otherwise erased from the planar list. The base's
    // RemoveConstraint, called through a geometry handle, comes here for a planar geometry.
    HRESULT RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);
    // Null: reported, E_FAIL. Otherwise stored, replacing any previous sketch; the sketch is not told.
    HRESULT SetSketch(const QELSharedHandle<ZEBTQSketch>& sketch);
    // E_FAIL and null when there is no sketch.
    HRESULT GetSketch(QELSharedHandle<ZEBTQSketch>& sketch) const;

protected:
    ZEBTQGeometry2D();
    // A copy carries no links.
    ZEBTQGeometry2D(const ZEBTQGeometry2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQGeometry2D() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    QELSharedHandle<ZEBTQSketch> m_sketch;
    QELSharedHandle<ZEBTQBody2D> m_body2D;
    ZEBTQLinkList<ZEBTQConstraint> m_constraints2D;
};
