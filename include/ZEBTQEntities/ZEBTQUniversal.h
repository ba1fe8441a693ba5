// An universal joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the universal kind: the joint's links, frames and type, written as "Universal". What the kind
// leaves free is the host solver's business.
class ZEBTQ_API ZEBTQUniversal : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQUniversal)
};
