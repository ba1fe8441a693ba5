/*
 * Defines the cylindrical joint wholly through the shared joint-kind macro.
 */
#include "ZEBTQEntities/ZEBTQCylindrical.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQCylindrical, u"Cylindrical", "9A41726A-78D5-4674-B8BF-E39F1A404303")
