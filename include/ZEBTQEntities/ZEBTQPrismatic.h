// A prismatic joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the prismatic kind: the joint's links, frames and type, written as "Prismatic". What the kind
// leaves free is the host solver's business.
class ZEBTQ_API ZEBTQPrismatic : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQPrismatic)
};
