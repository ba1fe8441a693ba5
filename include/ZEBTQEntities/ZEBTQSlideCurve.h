// A slide-on-curve joint.
#pragma once

#include "ZEBTQEntities/ZEBTQJoint.h"

// A joint of the slide-on-curve kind: the joint's links, frames and type, written as "SlideCurve". What the
// kind leaves free is the host solver's business.
class ZEBTQ_API ZEBTQSlideCurve : public ZEBTQJoint {
    ZEBTQ_DECLARE_JOINT_KIND(ZEBTQSlideCurve)
};
