/*
 * Defines the slide-curve joint kind through the shared macro, as element "SlideCurve".
 */
#include "ZEBTQEntities/ZEBTQSlideCurve.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQSlideCurve, u"SlideCurve", "50DC0FC1-85B0-4beb-BFB1-4B731DBB6A03")
