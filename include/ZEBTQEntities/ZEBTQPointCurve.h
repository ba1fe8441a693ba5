// A point-on-curve joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the point-on-curve kind: the joint's links, frames and type, written as "PointCurve". What the
// kind leaves free is the host solver's business.
class ZEBTQ_API ZEBTQPointCurve : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQPointCurve)
};
