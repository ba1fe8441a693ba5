#include "Common/ZEBTQTransformElements.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"

namespace {
const char16_t* const matrixNames[3][3] = {
    {u"M1x", u"M1y", u"M1z"}, {u"M2x", u"M2y", u"M2z"}, {u"M3x", u"M3y", u"M3z"}};
}

void ZEBTQWriteMatrixColumns(ZEBTQSerializer* element, const ZEBMath3x3Matrix& matrix) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            ZEBTQSerializer* child = nullptr;
            if (FAILED(element->AddElement(matrixNames[column][row], child, matrix(row, column))))
                ZEBTQ_REPORT();
        }
    }
}

ZEBMath3x3Matrix ZEBTQReadMatrixColumns(const ZEBTQDeserializer* element) {
    ZEBMath3x3Matrix matrix;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            ZEBTQDeserializer* child = nullptr;
            double entry = 0.0;
            if (FAILED(element->GetElement(matrixNames[column][row], child, entry))) {
                ZEBTQ_REPORT();
                entry = 0.0;
            }
            matrix(row, column) = entry;
        }
    }
    return matrix;
}

bool ZEBTQWriteTransformation(ZEBTQSerializer* element, const ZEBMathTransformation& transformation) {
    ZEBTQSerializationServices::Serialize(element, transformation.GetVector(), u"Translation");
    ZEBTQSerializer* rotation = nullptr;
    if (FAILED(element->AddElement(u"Rotation", rotation)) || !rotation) {
        ZEBTQ_REPORT();
        return false;
    }
    ZEBTQWriteMatrixColumns(rotation, transformation.GetMatrix());
    return true;
}

ZEBMathTransformation ZEBTQReadTransformation(const ZEBTQDeserializer* element, bool* hasRotation) {
    ZEBMathTransformation transformation;
    ZEBMathVector translation;
    ZEBTQSerializationServices::Deserialize(element, u"Translation", ZEBTQIdentifierMap(), translation);
    transformation.SetVector(translation);
    ZEBTQDeserializer* rotation = nullptr;
    element->GetElement(u"Rotation", rotation);
    if (hasRotation)
        *hasRotation = rotation != nullptr;
    if (!rotation) {
        ZEBTQ_REPORT();
        return transformation;
    }
    transformation.SetMatrix(ZEBTQReadMatrixColumns(rotation));
    return transformation;
}
