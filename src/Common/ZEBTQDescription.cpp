#include "Common/ZEBTQDescription.h"

ZEBTQSerializer* ZEBTQElementForm::Open(ZEBTQSerializer* node, const char16_t* name) {
    ZEBTQSerializer* element = nullptr;
    if (!node || FAILED(node->AddElement(name, element)) || !element) {
        ZEBTQ_REPORT();
        return nullptr;
    }
    return element;
}

const ZEBTQDeserializer* ZEBTQElementForm::Open(const ZEBTQDeserializer* node, const char16_t* name) {
    ZEBTQDeserializer* element = nullptr;
    if (node)
        node->GetElement(name, element);
    if (!element)
        ZEBTQ_REPORT();
    return element;
}

void ZEBTQElementForm::Report() {
    ZEBTQ_REPORT();
}
