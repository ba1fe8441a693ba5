/*
 * Supplies construction and copying for an entity class; the copy constructor starts a default
 * ZEBTQEntity and reads nothing from its source.
 */
#include "ZEBTQEntities/ZEBTQActuator.h"

ZEBTQ_DEFINE_CLASS(ZEBTQActuator, ZEBTQEntity, "5EAD4BEB-8E3D-4a7a-96BF-112D5E0DDD97", ZEBTQ_ORPHAN_HANDOVER)

ZEBTQActuator::ZEBTQActuator() = default;
ZEBTQActuator::ZEBTQActuator(const ZEBTQActuator&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQActuator::~ZEBTQActuator() = default;

ZEBTQ_DEFINE_COPY(ZEBTQActuator)
