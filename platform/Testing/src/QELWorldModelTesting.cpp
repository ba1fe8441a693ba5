/*
 * Swaps the process-wide refusal switch and returns its former value for restoring.
 */
#include "Testing/QELWorldModelTesting.h"

#include "QELWorldModelControls.h"

#include <utility>

bool QELSetBasicWorldCreationRefused(bool refused) {
    return std::exchange(QELProcessWorldModelControls().refuseBasicWorlds, refused);
}
