// Printing equations back to text.
#pragma once

#include "Equations/ZEBRNQString.h"
#include "System/ZEBPlatformExport.h"

class ZEBHXEquation;

class ZEB_PLATFORM_API ZEBHXEquationPrinter {
public:
    // Replaces `out` with the text of the equation and returns 0; a null equation returns -1 and
    // leaves `out` as it was.
    static int Print(ZEBHXEquation* equation, ZEBRNQString& out);
};
