/*
 * Defines the symmetric joint kind through the shared macro, as element "Symmetric".
 */
#include "ZEBTQEntities/ZEBTQSymmetric.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQSymmetric, u"Symmetric", "6EF921DF-16CE-4296-B39B-9010FC10C032")
