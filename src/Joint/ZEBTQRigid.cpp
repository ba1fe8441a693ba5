/*
 * Defines the rigid joint kind through the shared macro, as element "Rigid".
 */
#include "ZEBTQEntities/ZEBTQRigid.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQRigid, u"Rigid", "C2AF513B-FD5A-4bb1-9000-D536BC788A02")
