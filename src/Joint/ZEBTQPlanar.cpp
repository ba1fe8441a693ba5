/*
 * Defines the planar joint kind through the shared macro, as element "Planar".
 */
#include "ZEBTQEntities/ZEBTQPlanar.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQPlanar, u"Planar", "C855983D-4B1F-4611-98AD-E3C735A77BFA")
