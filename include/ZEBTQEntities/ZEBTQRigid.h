// A rigid joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the rigid kind: the joint's links, frames and type, written as "Rigid". What the kind
// leaves free is the host solver's business.
class ZEBTQ_API ZEBTQRigid : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQRigid)
};
