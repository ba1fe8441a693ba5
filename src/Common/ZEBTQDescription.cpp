/*
 * Adds a child element or finds the next one, turning each failure into one report and null.
 */
#include "Common/ZEBTQDescription.h"

ZEBTQSerializer* ZEBTQOpenChild(ZEBTQSerializer* node, const char16_t* name, void (*report)()) {
    ZEBTQSerializer* element = nullptr;
    // An addition that succeeds but leaves element null also counts as failed.
    if (!node || FAILED(node->AddElement(ZEBTQKeyText(name), element)) || !element) {
        report();
        return nullptr;
    }
    return element;
}

const ZEBTQDeserializer* ZEBTQOpenChild(const ZEBTQDeserializer* node, const char16_t* name,
                                        void (*report)()) {
    // A null node is never dereferenced and ends like an absent element.
    const ZEBTQDeserializer* element = node ? ZEBTQTreeReading::Next(*node, name) : nullptr;
    if (!element)
        report();
    return element;
}

void ZEBTQElementForm::Report() {
    ZEBTQ_REPORT();
}
