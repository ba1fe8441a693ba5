/*
 * Defines the roll-curve joint kind through the shared macro, as element "RollCurve".
 */
#include "ZEBTQEntities/ZEBTQRollCurve.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQRollCurve, u"RollCurve", "2B25E499-F0B3-4818-BA4D-68A3D54DF62C")
