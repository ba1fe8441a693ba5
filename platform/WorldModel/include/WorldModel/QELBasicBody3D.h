// Bodies of the world model.
#pragma once

#include "Mathematics/ZEBMathTransformation.h"
#include "System/ZEBStatus.h"
#include "WorldModel/QELBasicEntity3D.h"

#include <string>
#include <vector>

// A body of the world model: a spatial entity with a placement (the identity on construction) and
// child bodies.
//
// The child bodies are the body's logical children (QELBasicEntity): the body owns them, a child's
// pointer back does not own, a child added to a second body leaves the first, and a body cannot
// become a child of itself or of one of its descendants, so no reference cycle can form. Being
// logical children, child bodies have path names below their parent (getEntityName with mode 1).
//
// SetPosition is virtual: tests put a body in that answers what they choose and counts the calls
// (QELTestBody3D of the Testing component).
class ZEB_PLATFORM_API QELBasicBody3D : public QELBasicEntity3D {
    QEL_DECLARE_PLATFORM_CLASS(QELBasicBody3D)
public:
    // A new body with the given name, at the identity placement, not floating, without children.
    static QELSharedHandle<QELBasicBody3D> create(const std::u16string& name);

    // A copy of the placement; always S_OK.
    HRESULT GetPosition(ZEBMathTransformation& placement) const;
    // Stores `placement`; S_OK.
    virtual HRESULT SetPosition(const ZEBMathTransformation& placement);

    // Adds `child` at the end of the logical children (QELBasicEntity::addLogicalChild): false and
    // nothing done for a null child, this body, one of its ancestors or a child already here.
    bool addBody(const QELSharedHandle<QELBasicBody3D>& child);
    // The logical children that are bodies, in the order of addition.
    std::vector<QELSharedHandle<QELBasicBody3D>> getBodies() const;

protected:
    QELBasicBody3D() = default;
    // A copy has the source's name, floating flag and placement; no parent and no children.
    QELBasicBody3D(const QELBasicBody3D& other) : QELBasicEntity3D(other), m_placement(other.m_placement) {}

private:
    ZEBMathTransformation m_placement;
};
