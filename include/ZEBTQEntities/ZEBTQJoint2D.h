// The base of the joints between planar bodies.
#pragma once

#include "ZEBTQEntities/ZEBITQJoint2DLoader.h"
#include "ZEBTQEntities/ZEBTQJoint.h"

#include <vector>

class ZEBTQBody2D;

// A planar joint keeps its planar bodies, each with an orientation, in lists of its own; the joint
// base's lists are never used by a planar operation. The operations of the same names as the joint
// base's hide them and act on the planar lists. Orphaning asks every planar body to drop the joint,
// then empties the planar lists.
class ZEBTQ_API ZEBTQJoint2D : public ZEBTQJoint {
    ZEBTQ_DECLARE_CLASS(ZEBTQJoint2D, ZEBTQJoint)
public:
    using ZEBTQJoint::GetLoader;
    virtual HRESULT GetLoader(ZEBITQJoint2DLoader*& loader) const;

    // Null: reported, E_FAIL. Already linked: S_FALSE and its orientation stays.
    HRESULT LinkToBody(const QELSharedHandle<ZEBTQBody2D>& body, ZEBTQBodyOrientation::Enum orientation);
    // Out of range: null and E_FAIL.
    HRESULT GetLinkedBody(int index, QELSharedHandle<ZEBTQBody2D>& body) const;
    HRESULT GetLinkedBody(int index, QELSharedHandle<ZEBTQBody2D>& body,
                          ZEBTQBodyOrientation::Enum& orientation) const;
    HRESULT GetLinkedBodyOrientation(int index, ZEBTQBodyOrientation::Enum& orientation) const;
    int GetLinkedBodyCount() const;
    // Null: reported, E_FAIL. Not linked: S_FALSE. Otherwise the body and its orientation are erased.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody2D>& body);

protected:
    ZEBTQJoint2D();
    // A copy holds no links.
    ZEBTQJoint2D(const ZEBTQJoint2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQJoint2D() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    ZEBTQLinkList<ZEBTQBody2D> m_bodies2D;
    std::vector<ZEBTQBodyOrientation::Enum> m_orientations2D;
};
