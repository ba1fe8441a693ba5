/*
 * Defines the revolute joint kind through the shared macro, as element "Revolute".
 */
#include "ZEBTQEntities/ZEBTQRevolute.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQRevolute, u"Revolute", "8A63D1C8-9EA2-4648-9912-379A66C7B63C")
