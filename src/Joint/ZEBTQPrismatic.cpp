/*
 * Defines the prismatic joint kind through the shared macro, as element "Prismatic".
 */
#include "ZEBTQEntities/ZEBTQPrismatic.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQPrismatic, u"Prismatic", "443A4A98-0ACE-41df-BFF1-DAF3988B82C2")
