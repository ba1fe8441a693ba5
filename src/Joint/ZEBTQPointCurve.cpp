/*
 * Defines the point-curve joint kind through the shared macro, as element "PointCurve".
 */
#include "ZEBTQEntities/ZEBTQPointCurve.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQPointCurve, u"PointCurve", "C9E10801-BCD5-4a39-97F4-1566D5B73542")
