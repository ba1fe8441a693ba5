// Transformation elements: how the model writes a rigid transformation and a 3x3 matrix.
//
// A transformation is written as two children of the element that holds it: "Translation" with the
// doubles "Vx", "Vy", "Vz" (its vector) and "Rotation" with "M1x" .. "M3z" (its matrix by columns:
// "M2y" is component y of column 2). A matrix alone (an inertia matrix) uses the nine names directly.
// Failures are reported and writing goes on; on reading, a missing component is reported and counts
// as 0.
//
// The planar layout is the same with two dimensions: "Translation" {"Vx", "Vy"} and "Rotation"
// {"M1x", "M1y", "M2x", "M2y"}; a planar matrix alone uses the four names directly.
//
// Points and vectors are elements with one double child per coordinate: "Px", "Py" ("Pz") and "Vx",
// "Vy" ("Vz"); a planar angle is an element with the one child "Va".
#pragma once

#include "Mathematics/ZEBMath2x2Matrix.h"
#include "Mathematics/ZEBMath3x3Matrix.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathPoint2D.h"
#include "Mathematics/ZEBMathTransformation.h"
#include "Mathematics/ZEBMathTransformation2D.h"
#include "Mathematics/ZEBMathVector.h"
#include "Mathematics/ZEBMathVector2D.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

// Writes the nine entries of `matrix` into `element`.
void ZEBTQWriteMatrixColumns(ZEBTQSerializer* element, const ZEBMath3x3Matrix& matrix);
// Reads them; each missing entry is reported and counts as 0.
ZEBMath3x3Matrix ZEBTQReadMatrixColumns(const ZEBTQDeserializer* element);

// Writes "Translation" and "Rotation" into `element`. False when "Rotation" could not be added.
bool ZEBTQWriteTransformation(ZEBTQSerializer* element, const ZEBMathTransformation& transformation);
// Reads them from `element`, starting from the identity: a missing "Translation" or "Rotation" is
// reported and leaves that part as the identity has it. `hasRotation` tells whether "Rotation" was
// there.
ZEBMathTransformation ZEBTQReadTransformation(const ZEBTQDeserializer* element, bool* hasRotation = nullptr);

// The names of a planar transformation's two children: "Translation" and "Rotation" for a placement,
// "Translation2D" and "Rotation2D" for the planar displacement sensor's displacement.
struct ZEBTQTransformationNames {
    const char16_t* translation;
    const char16_t* rotation;
};
inline constexpr ZEBTQTransformationNames ZEBTQPlacementNames{u"Translation", u"Rotation"};
inline constexpr ZEBTQTransformationNames ZEBTQDisplacement2DNames{u"Translation2D", u"Rotation2D"};

// The planar forms of the four operations above.
void ZEBTQWriteMatrixColumns(ZEBTQSerializer* element, const ZEBMath2x2Matrix& matrix);
ZEBMath2x2Matrix ZEBTQReadMatrixColumns2D(const ZEBTQDeserializer* element);
bool ZEBTQWriteTransformation(ZEBTQSerializer* element, const ZEBMathTransformation2D& transformation,
                              const ZEBTQTransformationNames& names = ZEBTQPlacementNames);
ZEBMathTransformation2D
ZEBTQReadTransformation2D(const ZEBTQDeserializer* element,
                          const ZEBTQTransformationNames& names = ZEBTQPlacementNames);

// Adds the element `name` under `node` holding the coordinates. A null node or an element that cannot
// be added: reported, E_FAIL. A coordinate that cannot be added is reported; S_OK. (The spatial forms
// are the serialization services'.)
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name, const ZEBMathPoint& point);
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name, const ZEBMathVector& vector);
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name, const ZEBMathPoint2D& point);
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name,
                              const ZEBMathVector2D& vector);
HRESULT ZEBTQWriteCoordinates(ZEBTQSerializer* node, const std::u16string& name, double angle);
// Reads the next child `name` of `node` into `out`. A null node or no such child: reported, E_FAIL,
// `out` untouched. A coordinate that is missing or holds no double is reported and keeps its value.
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, ZEBMathPoint& out);
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, ZEBMathVector& out);
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, ZEBMathPoint2D& out);
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, ZEBMathVector2D& out);
HRESULT ZEBTQReadCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, double& angle);
