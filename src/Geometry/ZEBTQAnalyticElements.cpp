#include "Geometry/ZEBTQAnalyticElements.h"

#include "Common/ZEBTQAssertionReporter.h"

namespace {

// The reader's double getter, which reports a missing element or one without a number itself
// and leaves `destination` as it was; the family reports the key once more.
void readKey(const ZEBTQDeserializer* coordinates, const char16_t* key, double& destination) {
    ZEBTQDeserializer* child = nullptr;
    if (FAILED(coordinates->GetElement(key, child, destination)))
        ZEBTQ_REPORT();
}

} // namespace

void ZEBTQCoordinatesWriter::Write(const char16_t* key, double value) {
    ZEBTQSerializer* child = nullptr;
    if (FAILED(m_coordinates->AddElement(key, child, value)))
        ZEBTQ_REPORT();
}

void ZEBTQCoordinatesWriter::Write(const ZEBTQCoordinateKeys& keys, const ZEBMathCoordinates3D& coordinates) {
    Write(keys.x, coordinates.GetX());
    Write(keys.y, coordinates.GetY());
    Write(keys.z, coordinates.GetZ());
}

void ZEBTQCoordinatesWriter::Write(const ZEBTQCoordinateKeys& keys, const ZEBMathCoordinates2D& coordinates) {
    Write(keys.x, coordinates.GetX());
    Write(keys.y, coordinates.GetY());
}

void ZEBTQCoordinatesReader::ReadGroup(const ZEBTQCoordinateKeys& keys) {
    readKey(m_coordinates, keys.x, m_x);
    readKey(m_coordinates, keys.y, m_y);
    readKey(m_coordinates, keys.z, m_z);
}

// The third temporary keeps what the last spatial group left in it.
void ZEBTQCoordinatesReader::ReadPlanarGroup(const ZEBTQCoordinateKeys& keys) {
    readKey(m_coordinates, keys.x, m_x);
    readKey(m_coordinates, keys.y, m_y);
}

ZEBMathPoint2D ZEBTQCoordinatesReader::ReadPoint2D(const ZEBTQCoordinateKeys& keys) {
    ReadPlanarGroup(keys);
    return ZEBMathPoint2D(m_x, m_y);
}

ZEBMathVector2D ZEBTQCoordinatesReader::ReadVector2D(const ZEBTQCoordinateKeys& keys) {
    ReadPlanarGroup(keys);
    return ZEBMathVector2D(m_x, m_y);
}

ZEBMathPoint ZEBTQCoordinatesReader::ReadPoint(const ZEBTQCoordinateKeys& keys) {
    ReadGroup(keys);
    return ZEBMathPoint(m_x, m_y, m_z);
}

ZEBMathVector ZEBTQCoordinatesReader::ReadVector(const ZEBTQCoordinateKeys& keys) {
    ReadGroup(keys);
    return ZEBMathVector(m_x, m_y, m_z);
}

ZEBMathDirection ZEBTQCoordinatesReader::ReadDirection(const ZEBTQCoordinateKeys& keys) {
    ReadGroup(keys);
    return ZEBTQNormalizeDirection(m_x, m_y, m_z);
}

void ZEBTQCoordinatesReader::ReadScalar(const char16_t* key, double& field) {
    readKey(m_coordinates, key, field);
}

// Here, so that the family's reports come from its own unit.
void ZEBTQAnalyticForm::Report() {
    ZEBTQ_REPORT();
}
