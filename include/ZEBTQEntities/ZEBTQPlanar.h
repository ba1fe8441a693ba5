// A planar joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the planar kind: the joint's links, frames and type, written as "Planar". What the kind
// leaves free is the host solver's business.
class ZEBTQ_API ZEBTQPlanar : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQPlanar)
};
