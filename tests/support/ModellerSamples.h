// Modeller objects and graphic representations for tests, the counts of those alive, and the
// bytes that a stream-backed element's text holds.
#pragma once

#include "GeometricObjects/ZEBCurve.h"
#include "GeometricObjects/ZEBSurface.h"
#include "SceneGraph/ZEB3DRep.h"

#include <string>
#include <vector>

namespace zebtq_test {

// A new polyline of `points` points (at least one) starting at x = `start`; one reference, the
// caller's.
ZEBPolylineCurve* newCurve(double start = 0.0, int points = 3);
// New limits from `low` to `high` on `curve`, made as the host makes them (new ZEBCrvLimits).
ZEBCrvLimits* newLimits(const ZEBCurve& curve, double low, double high);
ZEBPlaneSurface* newPlane(double height = 1.0);
// A tetrahedron, scaled by `size`.
ZEBBody* newBody(double size = 1.0);
// A bag holding two leaves, named after `name`.
ZEB3DBagRep* newRepresentation(const std::string& name = "part");

// The modeller objects, geometry factories, curve limits and representations alive, taken when it
// is made; `same()` tells whether the counts are back where they were.
struct PlatformCounts {
    long objects = ZEBIPLXObject::LiveCount();
    long factories = ZEBGeoFactory::LiveCount();
    long limits = ZEBCrvLimits::LiveCount();
    long representations = ZEB3DRep::LiveCount();
    bool same() const;
    std::string text() const; // the differences, for messages
};

// The bytes of a stream text (one byte per unit, base64 decoded); empty when it does not decode.
std::vector<unsigned char> bytesOfText(const std::u16string& text);
// The text of bytes, as the tree holds it.
std::u16string textOfBytes(const std::vector<unsigned char>& bytes);
// The text of `objects` saved into an object stream of type 11, as the geometries write them.
std::u16string objectStreamText(const std::vector<ZEBIPLXObject*>& objects);
// The same framed by a stream header of argument `argument`, as the modeller-body shape writes it.
std::u16string framedStreamText(const std::vector<ZEBIPLXObject*>& objects, int argument = 1);

} // namespace zebtq_test
