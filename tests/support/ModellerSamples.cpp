/*
 * Makes small modeller objects with known coordinates, compares the numbers of live platform
 * objects with an earlier snapshot, and turns saved objects into stream text. Both stream
 * functions save a list of objects, take the stream's bytes and encode them through textOfBytes,
 * whose step bytesOfText reverses. The sample objects are returned as raw pointers, so giving them
 * back is up to the caller.
 */
#include "support/ModellerSamples.h"

#include "System/ZEBBase64.h"

namespace zebtq_test {

// A start of 2 with three points gives (2, 0, 0), (3, 0.5, -0.25) and (4, 1, -0.5).
ZEBPolylineCurve* newCurve(double start, int points) {
    std::vector<ZEBPolylineCurve::Point> path;
    for (int i = 0; i < points; ++i)
        path.push_back({start + i, 0.5 * i, -0.25 * i});
    return new ZEBPolylineCurve(std::move(path));
}

ZEBCrvLimits* newLimits(const ZEBCurve& curve, double low, double high) {
    return new ZEBCrvLimits(curve.CreateParam(low), curve.CreateParam(high), ZEBVerificationOrder);
}

ZEBPlaneSurface* newPlane(double height) {
    return new ZEBPlaneSurface({0, 0, height}, {1, 0, 0}, {0, 1, 0});
}

ZEBBody* newBody(double size) {
    // One corner is the origin and the others lie at `size` on each axis; the four triangles refer
    // to the corners by index from 0.
    return new ZEBBody({{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}},
                       {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}});
}

ZEB3DBagRep* newRepresentation(const std::string& name) {
    ZEB3DBagRep* bag = ZEB3DBagRep::CreateRep();
    bag->AddChild(new ZEB3DRep(name + ".body", {0, 0, 0, 1, 0, 0, 0, 1, 0}));
    bag->AddChild(new ZEB3DRep(name + ".edge", {0.5f, 0.25f, -1}));
    return bag;
}

// The counts must match exactly, so a count below the snapshot fails just as a leftover object
// does.
bool PlatformCounts::same() const {
    return ZEBIPLXObject::LiveCount() == objects && ZEBGeoFactory::LiveCount() == factories &&
           ZEBCrvLimits::LiveCount() == limits && ZEB3DRep::LiveCount() == representations;
}

std::string PlatformCounts::text() const {
    // The live counts are read at the time of the call; a positive difference means objects left
    // over since the snapshot.
    return "objects " + std::to_string(ZEBIPLXObject::LiveCount() - objects) + ", factories " +
           std::to_string(ZEBGeoFactory::LiveCount() - factories) + ", limits " +
           std::to_string(ZEBCrvLimits::LiveCount() - limits) + ", representations " +
           std::to_string(ZEB3DRep::LiveCount() - representations);
}

std::vector<unsigned char> bytesOfText(const std::u16string& text) {
    std::string narrow(text.begin(), text.end());
    std::vector<unsigned char> bytes;
    YRASysConverter::ConvertFromBase64(narrow.c_str(), bytes);
    return bytes;
}

std::u16string textOfBytes(const std::vector<unsigned char>& bytes) {
    std::string text;
    YRASysConverter::ConvertToBase64(bytes.data(), bytes.size(), text);
    return {text.begin(), text.end()};
}

namespace {
ZEBListPtrZEBIPLXObject listOf(const std::vector<ZEBIPLXObject*>& objects) {
    ZEBListPtrZEBIPLXObject list;
    for (ZEBIPLXObject* object : objects)
        list.Append(object);
    return list;
}
} // namespace

std::u16string objectStreamText(const std::vector<ZEBIPLXObject*>& objects) {
    ZEBPLXStream stream(ZEBPLXStreamTypeExternal);
    ZEBIPLXObjectsSave(stream, listOf(objects));
    return textOfBytes(stream.GetBytes());
}

std::u16string framedStreamText(const std::vector<ZEBIPLXObject*>& objects, int argument) {
    ZEBPLXStream stream;
    std::size_t position = 0;
    std::uint16_t check = 0;
    // Opening the header hands out the position and check value that closing it needs, so the
    // objects are saved between the two calls.
    stream.OpenWriteStreamHeader(argument, position, check);
    ZEBIPLXObjectsSave(stream, listOf(objects));
    stream.CloseWriteStreamHeader(position, check);
    return textOfBytes(stream.GetBytes());
}

} // namespace zebtq_test
