// A spherical joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the spherical kind: the joint's links, frames and type, written as "Spherical". What the kind
// leaves free is the host solver's business.
class ZEBTQ_API ZEBTQSpherical : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQSpherical)
};
