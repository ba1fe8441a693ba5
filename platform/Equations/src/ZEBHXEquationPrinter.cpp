/*
 * Hands out the equation's stored text unchanged, and a null equation touches nothing.
 */
#include "Equations/ZEBHXEquationPrinter.h"

#include "Equations/ZEBHXFactory.h"

int ZEBHXEquationPrinter::Print(ZEBHXEquation* equation, ZEBRNQString& out) {
    if (!equation)
        return -1;
    out = equation->GetText();
    return 0;
}
