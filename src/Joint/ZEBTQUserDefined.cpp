/*
 * Defines the user-defined joint kind through the shared macro, as element "UserDefined".
 */
#include "ZEBTQEntities/ZEBTQUserDefined.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQUserDefined, u"UserDefined", "896FAB27-2CC6-4801-81EE-9C3EBCC81B10")
