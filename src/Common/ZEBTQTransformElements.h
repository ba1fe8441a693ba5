// Transformation elements: how the model writes a rigid transformation and a 3x3 matrix.
//
// A transformation is written as two children of the element that holds it: "Translation" with the
// doubles "Vx", "Vy", "Vz" (its vector) and "Rotation" with "M1x" .. "M3z" (its matrix by columns:
// "M2y" is component y of column 2). A matrix alone (an inertia matrix) uses the nine names directly.
// Failures are reported and writing goes on; on reading, a missing component is reported and counts
// as 0.
#pragma once

#include "Mathematics/ZEBMath3x3Matrix.h"
#include "Mathematics/ZEBMathTransformation.h"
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
