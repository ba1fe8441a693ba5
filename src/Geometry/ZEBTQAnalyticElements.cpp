#include "Geometry/ZEBTQAnalyticElements.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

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

void ZEBTQCoordinatesReader::ReadGroup(const ZEBTQCoordinateKeys& keys) {
    readKey(m_coordinates, keys.x, m_x);
    readKey(m_coordinates, keys.y, m_y);
    readKey(m_coordinates, keys.z, m_z);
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

HRESULT ZEBTQWriteAnalyticElement(ZEBTQSerializer* node, const std::u16string& elementName,
                                  const ZEBTQBasePartWriter& writeBase,
                                  const ZEBTQCoordinatesWriting& writeKeys) {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    ZEBTQSerializer* element = nullptr;
    if (FAILED(node->AddElement(elementName, element)) || !element) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (FAILED(writeBase(element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    ZEBTQSerializer* coordinates = nullptr;
    if (FAILED(element->AddElement(u"Coordinates", coordinates)) || !coordinates) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    ZEBTQCoordinatesWriter writer(coordinates);
    writeKeys(writer);
    return S_OK;
}

HRESULT ZEBTQReadAnalyticElement(const ZEBTQDeserializer* node, const std::u16string& elementName,
                                 const ZEBTQBasePartReader& readBase,
                                 const ZEBTQCoordinatesReading& readKeys) {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    ZEBTQDeserializer* element = nullptr;
    node->GetElement(elementName, element);
    if (!element) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (FAILED(readBase(element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // The base part read above stays applied when "Coordinates" is missing.
    ZEBTQDeserializer* coordinates = nullptr;
    element->GetElement(u"Coordinates", coordinates);
    if (!coordinates) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    ZEBTQCoordinatesReader reader(coordinates);
    readKeys(reader);
    return S_OK;
}

HRESULT ZEBTQWriteAnalyticElement(const ZEBTQGeometry& geometry, ZEBTQSerializer* node,
                                  const std::u16string& elementName,
                                  const ZEBTQCoordinatesWriting& writeKeys) {
    return ZEBTQWriteAnalyticElement(
        node, elementName,
        [&geometry](ZEBTQSerializer* element) { return geometry.ZEBTQGeometry::Serialize(element); },
        writeKeys);
}

HRESULT ZEBTQReadAnalyticElement(ZEBTQGeometry& geometry, const ZEBTQDeserializer* node,
                                 const ZEBTQIdentifierMap& map, const std::u16string& elementName,
                                 const ZEBTQCoordinatesReading& readKeys) {
    return ZEBTQReadAnalyticElement(
        node, elementName,
        [&geometry, &map](const ZEBTQDeserializer* element) {
            return geometry.ZEBTQGeometry::Deserialize(element, map);
        },
        readKeys);
}
