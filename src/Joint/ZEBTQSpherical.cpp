/*
 * Defines the spherical joint kind through the shared macro, as element "Spherical".
 */
#include "ZEBTQEntities/ZEBTQSpherical.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQSpherical, u"Spherical", "1CB6E905-6601-49ba-9E2D-3E68544B6EBC")
