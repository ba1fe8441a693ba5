/*
 * Writes points, vectors, references to values and equations into a tree of named nodes or into
 * text, and reads them back. Geometry goes through two shared helpers that differ only in a table
 * of child names, so what one writes the other finds again. Values are stored as references, not
 * as content: reading one resolves an identifier through the map, which must therefore already
 * hold the target. The overloads that take a mutable node forward to the const ones, and the
 * single-value forms wrap the list forms. No state is kept between calls; failure is returned as
 * E_FAIL.
 */
#include "ZEBTQEntities/ZEBTQSerializationServices.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQReferences.h"
#include "Equations/ZEBHXEquationPrinter.h"
#include "Equations/ZEBHXParser.h"
#include "Serialization/ZEBTQTreeReading.h"
#include "System/ZEBUnicodeString.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <cstring>
#include <memory>

namespace {

// The child names of the three coordinates of a point and of a vector.
using CoordinateNames = const char16_t* const[3];
// The position in the table is the coordinate's index, so the order must stay x, y, z. Writing and
// reading use the same table; a name changed here no longer matches trees written earlier.
constexpr CoordinateNames PointCoordinates = {u"Px", u"Py", u"Pz"};
constexpr CoordinateNames VectorCoordinates = {u"Vx", u"Vy", u"Vz"};

// Adds element `name` under `node` with one double child per coordinate.
HRESULT writeCoordinates(ZEBTQSerializer* node, const std::u16string& name, const ZEBMathCoordinates3D& value,
                         CoordinateNames& childNames) {
    // Must start as null: AddElement refuses a child pointer that is already set.
    ZEBTQSerializer* element = nullptr;
    if (!node || FAILED(node->AddElement(name, element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    for (int i = 0; i < 3; ++i) {
        // Declared inside the loop so that it is null again for each coordinate; a pointer left
        // from the previous pass would make AddElement fail.
        ZEBTQSerializer* coordinate = nullptr;
        // The double form of AddElement rounds to multiples of 1e-12, so 0.12345678901267 is kept
        // as 0.123456789013. A coordinate that fails is reported, but the others are still written
        // and the result stays S_OK.
        if (FAILED(element->AddElement(childNames[i], coordinate, value[i])))
            ZEBTQ_REPORT();
    }
    return S_OK;
}

// Reads the next child `name` of `node` into `out`; a coordinate that cannot be read keeps its
// value, and the three are stored together at the end.
HRESULT readCoordinates(const ZEBTQDeserializer* node, const std::u16string& name, ZEBMathCoordinates3D& out,
                        CoordinateNames& childNames) {
    // A null node gives a null element, so both cases share the one report below.
    const ZEBTQDeserializer* element = node ? ZEBTQTreeReading::Next(*node, name) : nullptr;
    if (!element) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    double coordinates[3];
    // Fills the array with the present values first, since all three entries are stored back
    // whether or not they were read.
    out.GetCoord(coordinates[0], coordinates[1], coordinates[2]);
    for (int i = 0; i < 3; ++i) {
        ZEBTQDeserializer* coordinate = nullptr;
        if (FAILED(ZEBTQTreeReading::Element(*element, childNames[i], coordinate, coordinates[i])))
            ZEBTQ_REPORT();
    }
    out.SetCoord(coordinates[0], coordinates[1], coordinates[2]);
    return S_OK;
}

} // namespace

// Maps an element name to its class name by adding the prefix: "SixDoF" becomes "6DoF" and then
// "ZEBTQ6DoF", while a name such as "Point" simply gives "ZEBTQPoint". The comparisons are exact,
// so a different case is not replaced.
std::string ZEBTQSerializationServices::to_type(const std::u16string& elementName) {
    // Class names cannot begin with a digit, so three element names spell out their leading number.
    ZEBUnicodeString name(elementName);
    if (name == ZEBUnicodeString("ZeroDoF"))
        name = "0DoF";
    if (name == ZEBUnicodeString("SixDoF"))
        name = "6DoF";
    if (name == ZEBUnicodeString("Rep3D"))
        name = "3DRep";
    ZEBUnicodeString className("ZEBTQ");
    className.Append(name);
    return className.ConvertToChar();
}

std::u16string ZEBTQSerializationServices::to_wstring(int value) {
    ZEBUnicodeString text;
    text.BuildFromNum(value, "%d");
    return text.str();
}

std::u16string ZEBTQSerializationServices::to_wstring(const char* text) {
    const ZEBUnicodeString wide(text);
    return wide.str();
}

// On success the caller owns the buffer and must free it with delete[]. On failure `out` is left
// as it was.
HRESULT ZEBTQSerializationServices::ConvertToCString(const std::u16string& text, const char*& out) {
    // A std::u16string always has storage (an empty one too); the check keeps the contract for a
    // text that has none.
    // Text that has no UTF-8 form (a lone surrogate) is refused rather than altered.
    if (text.data() == nullptr || !ZEBIsWellFormedUTF16(text)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // The whole text in UTF-8: no byte limit, so no character is cut or lost to a locale.
    const std::string narrow = ZEBToUTF8(text);
    // One byte more than the text for the terminator, so an empty text gives a one-byte buffer. A
    // null character inside the text is copied too, and a reader of C strings stops there.
    char* buffer = new char[narrow.size() + 1];
    std::memcpy(buffer, narrow.data(), narrow.size());
    buffer[narrow.size()] = '\0';
    out = buffer;
    return S_OK;
}

HRESULT ZEBTQSerializationServices::Serialize(ZEBTQSerializer*& node, const ZEBMathPoint& point,
                                              const std::u16string& name) {
    return writeCoordinates(node, name, point, PointCoordinates);
}

HRESULT ZEBTQSerializationServices::Serialize(ZEBTQSerializer*& node, const ZEBMathVector& vector,
                                              const std::u16string& name) {
    return writeCoordinates(node, name, vector, VectorCoordinates);
}

HRESULT ZEBTQSerializationServices::Deserialize(ZEBTQDeserializer*& node, const std::u16string& name,
                                                const ZEBTQIdentifierMap& map, ZEBMathPoint& out) {
    // The cast selects the const overload. Without it the call would match this same function
    // again and recurse without end.
    return Deserialize(static_cast<const ZEBTQDeserializer*>(node), name, map, out);
}

HRESULT ZEBTQSerializationServices::Deserialize(ZEBTQDeserializer*& node, const std::u16string& name,
                                                const ZEBTQIdentifierMap& map, ZEBMathVector& out) {
    return Deserialize(static_cast<const ZEBTQDeserializer*>(node), name, map, out);
}

HRESULT ZEBTQSerializationServices::Deserialize(const ZEBTQDeserializer* node, const std::u16string& name,
                                                const ZEBTQIdentifierMap&, ZEBMathPoint& out) {
    return readCoordinates(node, name, out, PointCoordinates);
}

HRESULT ZEBTQSerializationServices::Deserialize(const ZEBTQDeserializer* node, const std::u16string& name,
                                                const ZEBTQIdentifierMap&, ZEBMathVector& out) {
    return readCoordinates(node, name, out, VectorCoordinates);
}

HRESULT ZEBTQSerializationServices::Serialize(ZEBTQSerializer*& node,
                                              const QELSharedHandle<ZEBTQValue>* values, int count,
                                              const std::vector<std::u16string>& names) {
    // There must be one name per value: a count of 2 with three names is refused before anything
    // is written. A null array is accepted only with a count of 0, which succeeds and writes
    // nothing.
    if (!node || count < 0 || static_cast<std::size_t>(count) != names.size() || (count > 0 && !values)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // Stops at the first failure; elements already added for earlier values stay in the tree.
    for (int i = 0; i < count; ++i) {
        const std::u16string& name = names[static_cast<std::size_t>(i)];
        if (!values[i]) {
            // The element is written all the same, without attributes.
            ZEBTQSerializer* element = nullptr;
            node->AddElement(name, element);
            ZEBTQ_REPORT();
            return E_FAIL;
        }
        // Reports its own failures.
        if (FAILED(ZEBTQWriteReference(node, name, *values[i])))
            return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQSerializationServices::Serialize(ZEBTQSerializer*& node,
                                              const QELSharedHandle<ZEBTQValue>& value,
                                              const std::u16string& name) {
    // Tested before the list form is called, which would add an empty element for a null value;
    // here nothing is written.
    if (!node || !value) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // The address of the one handle serves as an array of length 1.
    if (FAILED(Serialize(node, &value, 1, std::vector<std::u16string>{name}))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQSerializationServices::Deserialize(ZEBTQDeserializer*& node,
                                                const std::vector<std::u16string>& names,
                                                const ZEBTQIdentifierMap& map,
                                                QELSharedHandle<ZEBTQValue>* out) {
    return Deserialize(static_cast<const ZEBTQDeserializer*>(node), names, map, out);
}

HRESULT ZEBTQSerializationServices::Deserialize(const ZEBTQDeserializer* node,
                                                const std::vector<std::u16string>& names,
                                                const ZEBTQIdentifierMap& map,
                                                QELSharedHandle<ZEBTQValue>* out) {
    if (!node || (!names.empty() && !out)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // Entries are filled in order and not undone: if the second of two names is missing, out[0]
    // has its new value and out[1] is untouched.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A missing element is the caller's to report: the single form does, a list of optional
        // roles may not.
        if (!node->HasElement(names[i]))
            return E_FAIL;
        // Success is judged by this pointer, not by the result of GetElement, so it has to start
        // as null.
        ZEBTQDeserializer* element = nullptr;
        node->GetElement(names[i], element);
        if (!element) {
            ZEBTQ_REPORT();
            return E_FAIL;
        }
        // A missing "id" is reported there; an identifier that the map lacks is not.
        const QELSharedHandle<ZEBTQEntity> target = ZEBTQResolveReference(element, map);
        if (!target)
            return E_FAIL;
        // Throws QELEInvalidCast when the target is no value.
        out[i] = QELSharedHandle<ZEBTQValue>(target);
    }
    return S_OK;
}

HRESULT ZEBTQSerializationServices::Deserialize(ZEBTQDeserializer*& node, const std::u16string& name,
                                                const ZEBTQIdentifierMap& map,
                                                QELSharedHandle<ZEBTQValue>& out) {
    return Deserialize(static_cast<const ZEBTQDeserializer*>(node), name, map, out);
}

HRESULT ZEBTQSerializationServices::Deserialize(const ZEBTQDeserializer* node, const std::u16string& name,
                                                const ZEBTQIdentifierMap& map,
                                                QELSharedHandle<ZEBTQValue>& out) {
    // Cleared first, so the caller never keeps an old value after a failure or an exception from
    // the cast.
    out = nullptr;
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // A local receives the result and is moved to `out` only once it is known to be set.
    QELSharedHandle<ZEBTQValue> value;
    if (FAILED(Deserialize(node, std::vector<std::u16string>{name}, map, &value)) || !value) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    out = std::move(value);
    return S_OK;
}

HRESULT ZEBTQSerializationServices::ParseHXEquation(const std::u16string& text, ZEBHXFactory* factory,
                                                    ZEBHXEquation*& out) {
    ZEBHXModel model;
    ZEBRNQIntArray ids;
    ZEBHXParserMessenger messenger;

    const char* narrow = nullptr;
    if (FAILED(ConvertToCString(text, narrow))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // Takes ownership of the converted text at once, so that each return below frees it.
    const std::unique_ptr<const char[]> release(narrow);

    if (ZEBHXParser::Parse(narrow, model, ids, messenger, nullptr) != 0) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (!factory) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (model.FillFactory(factory, ids, 0, nullptr, nullptr) < 0) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // The text must yield exactly one equation. This is tested after the factory has been filled,
    // so a refusal here does not undo that step.
    if (ids.GetSize() != 1) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // The identifier is looked up in the factory that was just filled, so this has to follow
    // FillFactory. `out` is set only when the lookup succeeds.
    ZEBHXEquation* equation = factory->GetEquationById(ids[0]);
    if (!equation) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    out = equation;
    return S_OK;
}

// A null equation is refused before the printer is called, and `out` changes only after printing
// has returned 0.
HRESULT ZEBTQSerializationServices::PrintHXEquation(ZEBHXEquation* equation, std::u16string& out) {
    ZEBRNQString printed;
    if (!equation || ZEBHXEquationPrinter::Print(equation, printed) != 0) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    out = to_wstring(printed.CastToCharPtr());
    return S_OK;
}
