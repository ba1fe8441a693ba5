/*
 * Sets up the interaction entity's class identity, construction and copying, with a default-built
 * entity part in its copy constructor.
 */
#include "ZEBTQEntities/ZEBTQInteraction.h"

ZEBTQ_DEFINE_CLASS(ZEBTQInteraction, ZEBTQEntity, "BCA864C9-2331-46F5-B1F1-A18363EE9CDF", ZEBTQ_ORPHAN_LINKS)

ZEBTQInteraction::ZEBTQInteraction() = default;
ZEBTQInteraction::ZEBTQInteraction(const ZEBTQInteraction&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQInteraction::~ZEBTQInteraction() = default;

ZEBTQ_DEFINE_COPY(ZEBTQInteraction)
