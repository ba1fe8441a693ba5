// A symmetric joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the symmetric kind: the joint's links, frames and type, written as "Symmetric". What the kind
// leaves free is the host solver's business.
class ZEBTQ_API ZEBTQSymmetric : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQSymmetric)
};
