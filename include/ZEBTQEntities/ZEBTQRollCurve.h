// A roll-on-curve joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the roll-on-curve kind: the joint's links, frames and type, written as "RollCurve". What the
// kind leaves free is the host solver's business.
class ZEBTQ_API ZEBTQRollCurve : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQRollCurve)
};
