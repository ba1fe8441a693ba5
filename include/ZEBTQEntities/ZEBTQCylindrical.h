// A cylindrical joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the cylindrical kind: the joint's links, frames and type, written as "Cylindrical". What the
// kind leaves free is the host solver's business.
class ZEBTQ_API ZEBTQCylindrical : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQCylindrical)
};
