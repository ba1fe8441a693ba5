// The base of every joint of the model.
#pragma once

#include "ZEBTQEntities/ZEBITQJointLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

#include <vector>

class ZEBTQBody;
class ZEBTQConstraint;

// A joint links an ordered list of bodies, each with an orientation, and an ordered list of the
// constraints that define it. Each side of a link is set separately. Orphaning asks every
// constraint and body to drop the joint, then empties the lists.
class ZEBTQ_API ZEBTQJoint : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQJoint, ZEBTQEntity)
public:
    ZEBTQ_DECLARE_LOADER(ZEBITQJointLoader)

    // Null: reported, E_FAIL. Already there: S_FALSE.
    HRESULT AddConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);
    HRESULT GetConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const;
    int GetConstraintCount() const;
    // Null: reported, E_FAIL. Not there: S_FALSE.
    HRESULT RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);

    // Null: reported, E_FAIL. Already linked: S_FALSE and its orientation stays.
    HRESULT LinkToBody(const QELSharedHandle<ZEBTQBody>& body, ZEBTQBodyOrientation::Enum orientation);
    HRESULT GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body) const;
    HRESULT GetLinkedBodyOrientation(int index, ZEBTQBodyOrientation::Enum& orientation) const;
    int GetLinkedBodyCount() const;
    // Null: reported, E_FAIL. Not linked: S_FALSE. Otherwise the body and its orientation are erased.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody>& body);

protected:
    ZEBTQJoint();
    // A copy holds no links.
    ZEBTQJoint(const ZEBTQJoint& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQJoint() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    ZEBTQLinkList<ZEBTQConstraint> m_constraints;
    ZEBTQLinkList<ZEBTQBody> m_bodies;
    std::vector<ZEBTQBodyOrientation::Enum> m_orientations;
};
