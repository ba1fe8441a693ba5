// A revolute joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the revolute kind: the joint's links, frames and type, written as "Revolute". What the kind
// leaves free is the host solver's business.
class ZEBTQ_API ZEBTQRevolute : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQRevolute)
};
