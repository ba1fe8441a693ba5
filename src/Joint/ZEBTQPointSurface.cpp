/*
 * Defines the point-surface joint kind through the shared macro, as element "PointSurface".
 */
#include "ZEBTQEntities/ZEBTQPointSurface.h"

#include "Joint/ZEBTQJointKind.h"

ZEBTQ_DEFINE_JOINT_KIND(ZEBTQPointSurface, u"PointSurface", "0B713522-0419-4778-B8A8-4A76B083D773")
