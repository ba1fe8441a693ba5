/*
 * Defines the universal joint kind through the shared macro, as element "Universal".
 */
#include "ZEBTQEntities/ZEBTQUniversal.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQUniversal, u"Universal", "41A64EF6-3CDF-49c2-AE78-F962AE3F4561")
