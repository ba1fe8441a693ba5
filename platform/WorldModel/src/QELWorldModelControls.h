// The world model's switches for tests: whether QELBasicWorld::create makes a world. They live in
// the platform library, once per process, and are no part of the installed interface: the
// test-support library (platform/Testing) steers them.
#pragma once

#include "System/ZEBPlatformExport.h"

struct QELWorldModelControls {
    // When raised, QELBasicWorld::create gives a null handle.
    bool refuseBasicWorlds = false;
};

// The one state of the process.
ZEB_PLATFORM_API QELWorldModelControls& QELProcessWorldModelControls();
