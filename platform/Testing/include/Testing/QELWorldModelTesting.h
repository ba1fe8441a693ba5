// Steering of the world model stand-in, for tests. Part of the Testing component
// (ZEBTQEntities::Testing).
#pragma once

#include "Testing/ZEBTestingExport.h"

// While raised, QELBasicWorld::create gives a null handle (no basic world can be made); lowered
// after start-up. Returns the setting it replaces.
ZEB_TESTING_API bool QELSetBasicWorldCreationRefused(bool refused);
