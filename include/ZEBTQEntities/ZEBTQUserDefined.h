// An user-defined joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the user-defined kind: the joint's links, frames and type, written as "UserDefined". What the
// kind leaves free is the host solver's business.
class ZEBTQ_API ZEBTQUserDefined : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQUserDefined)
};
