// Every public header of the library.
#pragma once

#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQAttribute.h"
#include "ZEBTQEntities/ZEBTQClassMacros.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQEnumerations.h"
#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQFactory.h"
#include "ZEBTQEntities/ZEBTQLinkList.h"
#include "ZEBTQEntities/ZEBTQParameter.h"
#include "ZEBTQEntities/ZEBTQSerializationVariable.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"
#include "ZEBTQEntities/ZEBTQState.h"
#include "ZEBTQEntities/ZEBTQWorld.h"
