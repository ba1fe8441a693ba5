// The world's private part, for the world's units: one registry per kind, in registry order.
#pragma once

#include "World/ZEBTQRegistry.h"
#include "World/ZEBTQWorldKinds.h"
#include "ZEBTQEntities/ZEBTQWorld.h"

class ZEBTQWorld::Registries : public ZEBTQKindTuple<ZEBTQRegistry> {};
