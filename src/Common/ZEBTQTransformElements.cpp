/*
 * Writes and reads matrices, transformations, points, vectors and angles as small element trees
 * with one child per number. Planar coordinates and angles pass through one pair of helpers driven
 * by a table of child names, while spatial points and vectors go to the serialization services. A
 * transformation is built from these parts, its vector first and then its matrix in an element of
 * its own. A number that fails is reported and the rest still go on, so a success status does not
 * prove that every number was carried over.
 */
#include "Common/ZEBTQTransformElements.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQKeyText.h"
#include "Serialization/ZEBTQTreeReading.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"

#include <span>

namespace {
// Indexed by column first and row second, the reverse of the matrix's own (row, column):
// matrixNames[1][2] is "M2z" and goes with matrix(2, 1). Swapping the indices in only one place
// would transpose the matrix.
const char16_t* const matrixNames[3][3] = {
    {u"M1x", u"M1y", u"M1z"}, {u"M2x", u"M2y", u"M2z"}, {u"M3x", u"M3y", u"M3z"}};
const char16_t* const matrixNames2D[2][2] = {{u"M1x", u"M1y"}, {u"M2x", u"M2y"}};
const char16_t* const pointNames2D[] = {u"Px", u"Py"};
const char16_t* const vectorNames2D[] = {u"Vx", u"Vy"};
const char16_t* const angleNames[] = {u"Va"};

using Names = std::span<const char16_t* const>;

// `name` is used before the coordinates are written: it may be a ZEBTQKeyText, which their names reuse.
HRESULT writeCoordinates(ZEBTQSerializer* node, const std::u16string& name, std::span<const double> values,
                         Names names) {
    // The names set how many numbers are written, so `values` must hold at least as many, in the
    // same order.
    ZEBTQSerializer* element = nullptr;
    if (!node || FAILED(node->AddElement(name, element)) || !element) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        ZEBTQSerializer* coordinate = nullptr;
        if (FAILED(element->AddElement(ZEBTQKeyText(names[i]), coordinate, values[i])))
            ZEBTQ_REPORT();
    }
    return S_OK;
}

// The values are stored together at the end, so that a missing element leaves them all.
HRESULT readCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, std::span<double> values,
                        Names names) {
    // The caller fills `values` beforehand, because a coordinate that cannot be read keeps what is
    // there.
    const ZEBTQDeserializer* element = node ? ZEBTQTreeReading::Next(*node, name) : nullptr;
    if (!element) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        ZEBTQDeserializer* coordinate = nullptr;
        if (FAILED(ZEBTQTreeReading::Element(*element, names[i], coordinate, values[i])))
            ZEBTQ_REPORT();
    }
    return S_OK;
}

// Starts from the present coordinates so that a partly filled element changes only what it holds:
// with `out` at (3, 4) and an element that has only "Px" = 7, the result is (7, 4). When the
// element itself is missing, `out` is not assigned at all.
template <class Coordinates2D>
HRESULT readPlanar(const ZEBTQDeserializer* node, const std::u16string& name, Coordinates2D& out,
                   Names names) {
    double values[2] = {out.GetX(), out.GetY()};
    if (FAILED(readCoordinates(node, name, values, names)))
        return E_FAIL;
    out = Coordinates2D(values[0], values[1]);
    return S_OK;
}
} // namespace

// Goes column by column, so the children come out as M1x, M1y, M1z, M2x and so on. The element
// must not be null; the caller checks it.
void ZEBTQWriteMatrixColumns(ZEBTQSerializer* element, const ZEBMath3x3Matrix& matrix) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            ZEBTQSerializer* child = nullptr;
            // The key text is made anew for each call, since the next one reuses its storage.
            if (FAILED(
                    element->AddElement(ZEBTQKeyText(matrixNames[column][row]), child, matrix(row, column))))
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
            if (FAILED(ZEBTQTreeReading::Element(*element, matrixNames[column][row], child, entry))) {
                ZEBTQ_REPORT();
                // Sets the entry again, so that the result is 0 whatever the failed read left in
                // it.
                entry = 0.0;
            }
            matrix(row, column) = entry;
        }
    }
    return matrix;
}

bool ZEBTQWriteTransformation(ZEBTQSerializer* element, const ZEBMathTransformation& transformation) {
    // The status of the vector is not passed on: the result speaks of the rotation element alone.
    ZEBTQSerializationServices::Serialize(element, transformation.GetVector(), u"Translation");
    ZEBTQSerializer* rotation = nullptr;
    if (FAILED(element->AddElement(ZEBTQKeyText(u"Rotation"), rotation)) || !rotation) {
        ZEBTQ_REPORT();
        return false;
    }
    ZEBTQWriteMatrixColumns(rotation, transformation.GetMatrix());
    return true;
}

ZEBMathTransformation ZEBTQReadTransformation(const ZEBTQDeserializer* element, bool* hasRotation) {
    ZEBMathTransformation transformation;
    ZEBMathVector translation;
    // The map is empty because a vector is plain numbers and refers to no other entity.
    ZEBTQSerializationServices::Deserialize(element, u"Translation", ZEBTQIdentifierMap(), translation);
    transformation.SetVector(translation);
    const ZEBTQDeserializer* rotation = ZEBTQTreeReading::Next(*element, u"Rotation");
    // Set ahead of the early return, so the caller gets an answer on both paths.
    if (hasRotation)
        *hasRotation = rotation != nullptr;
    // The translation read above is kept: a missing rotation costs only the matrix.
    if (!rotation) {
        ZEBTQ_REPORT();
        return transformation;
    }
    // A rotation element that is there replaces the whole matrix. If it lacks "M2y", then
    // matrix(1, 1) becomes 0 and not the identity's 1, unlike the case where the element is
    // missing altogether.
    transformation.SetMatrix(ZEBTQReadMatrixColumns(rotation));
    return transformation;
}

// Same order as the spatial form with two rows and columns: M1x, M1y, M2x, M2y, where "M2x" is
// matrix(0, 1).
void ZEBTQWriteMatrixColumns(ZEBTQSerializer* element, const ZEBMath2x2Matrix& matrix) {
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 2; ++row) {
            ZEBTQSerializer* child = nullptr;
            if (FAILED(element->AddElement(ZEBTQKeyText(matrixNames2D[column][row]), child,
                                           matrix(row, column))))
                ZEBTQ_REPORT();
        }
    }
}

// Has a name of its own because it differs from the spatial reader only in its return type, which
// C++ cannot overload on.
ZEBMath2x2Matrix ZEBTQReadMatrixColumns2D(const ZEBTQDeserializer* element) {
    ZEBMath2x2Matrix matrix;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 2; ++row) {
            ZEBTQDeserializer* child = nullptr;
            double entry = 0.0;
            if (FAILED(ZEBTQTreeReading::Element(*element, matrixNames2D[column][row], child, entry))) {
                ZEBTQ_REPORT();
                entry = 0.0;
            }
            matrix(row, column) = entry;
        }
    }
    return matrix;
}

// The names must be the ones later given to the reader, which finds the two children by them
// alone.
bool ZEBTQWriteTransformation(ZEBTQSerializer* element, const ZEBMathTransformation2D& transformation,
                              const ZEBTQTransformationNames& names) {
    ZEBTQWriteCoordinates(element, names.translation, transformation.GetVector());
    ZEBTQSerializer* rotation = nullptr;
    if (FAILED(element->AddElement(ZEBTQKeyText(names.rotation), rotation)) || !rotation) {
        ZEBTQ_REPORT();
        return false;
    }
    ZEBTQWriteMatrixColumns(rotation, transformation.GetMatrix());
    return true;
}

ZEBMathTransformation2D ZEBTQReadTransformation2D(const ZEBTQDeserializer* element,
                                                  const ZEBTQTransformationNames& names) {
    ZEBMathTransformation2D transformation;
    ZEBMathVector2D translation;
    // The status is not needed: if the element is missing, the vector keeps its initial value and
    // the rotation is still read.
    ZEBTQReadCoordinates(element, names.translation, translation);
    transformation.SetVector(translation);
    const ZEBTQDeserializer* rotation = ZEBTQTreeReading::Next(*element, names.rotation);
    if (!rotation) {
        ZEBTQ_REPORT();
        return transformation;
    }
    transformation.SetMatrix(ZEBTQReadMatrixColumns2D(rotation));
    return transformation;
}

// The spatial forms only forward, with the name moved to the last place as the services expect it.
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name, const ZEBMathPoint& point) {
    return ZEBTQSerializationServices::Serialize(node, point, name);
}
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name,
                              const ZEBMathVector& vector) {
    return ZEBTQSerializationServices::Serialize(node, vector, name);
}
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name,
                              const ZEBMathPoint2D& point) {
    // The values stand in the order of the name table, x before y, since the helper pairs them by
    // index.
    const double values[] = {point.GetX(), point.GetY()};
    return writeCoordinates(node, name, values, pointNames2D);
}
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name,
                              const ZEBMathVector2D& vector) {
    const double values[] = {vector.GetX(), vector.GetY()};
    return writeCoordinates(node, name, values, vectorNames2D);
}
// An angle is treated as a coordinate list of length one, so it gets the same null checks and
// reports as points and vectors.
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name, double angle) {
    const double values[] = {angle};
    return writeCoordinates(node, name, values, angleNames);
}

HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, ZEBMathPoint& out) {
    return ZEBTQSerializationServices::Deserialize(node, name, ZEBTQIdentifierMap(), out);
}
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, ZEBMathVector& out) {
    return ZEBTQSerializationServices::Deserialize(node, name, ZEBTQIdentifierMap(), out);
}
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, ZEBMathPoint2D& out) {
    return readPlanar(node, name, out, pointNames2D);
}
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name,
                             ZEBMathVector2D& out) {
    return readPlanar(node, name, out, vectorNames2D);
}
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, double& angle) {
    // Seeded with the caller's angle, so that an element without a readable "Va" gives the old
    // angle back with S_OK; a missing element returns before the assignment.
    double values[] = {angle};
    if (FAILED(readCoordinates(node, name, values, angleNames)))
        return E_FAIL;
    angle = values[0];
    return S_OK;
}
