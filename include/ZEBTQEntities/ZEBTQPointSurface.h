// A point-on-surface joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the point-on-surface kind: the joint's links, frames and type, written as "PointSurface". What
// the kind leaves free is the host solver's business.
class ZEBTQ_API ZEBTQPointSurface : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQPointSurface)
};
