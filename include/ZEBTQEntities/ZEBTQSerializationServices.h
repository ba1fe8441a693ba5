// Shared pieces of the serialization tree: class names for element names, text conversions, points
// and vectors, references to value entities, and equations as text.
#pragma once

#include "Equations/ZEBHXFactory.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQValue.h"

#include <string>
#include <vector>

class ZEBTQSerializer;
class ZEBTQDeserializer;

// Static operations only; the class holds no data.
//
// "Reported" below means a call of the failure reporter, after which the operation goes on as
// described. Node arguments are references to node pointers; no operation changes the pointer.
// Every Deserialize also takes its node as a pointer to const, the form in which an entity's own
// Deserialize holds it; both forms behave the same.
//
// Tree shapes:
//   point:           <name> with double children "Px", "Py", "Pz", in this order
//   vector:          <name> with double children "Vx", "Vy", "Vz", in this order
//   value reference: <name> with string attributes "id" (the value's identifier) and "name" (its
//                    entity name), the form of every reference element of the model
class ZEBTQ_API ZEBTQSerializationServices {
public:
    // The factory's class name for an element name: "ZEBTQ" followed by the name, in UTF-8, where
    // "ZeroDoF", "SixDoF" and "Rep3D" stand for "0DoF", "6DoF" and "3DRep" (exact matches only).
    static std::string to_type(const std::u16string& elementName);

    // The decimal text of the number.
    static std::u16string to_wstring(int value);
    // The UTF-8 text taken into a wide string (null: the empty string).
    static std::u16string to_wstring(const char* text);

    // out = a new, zero-terminated UTF-8 copy of the text, allocated with new char[] for exactly
    // its bytes and the terminating zero; the caller releases it with delete[]. An empty text gives
    // an empty narrow text. A text without storage (which a std::u16string never is) is reported and
    // gives E_FAIL with out unchanged, and so does ill-formed UTF-16 (a lone surrogate), which has no
    // UTF-8 form. S_OK otherwise. A NUL unit inside the text is copied, so a C reader sees the text
    // up to it.
    static HRESULT ConvertToCString(const std::u16string& text, const char*& out);

    // Writes a point (vector) element `name` under `node`. A null node, or an element that cannot
    // be added: reported, E_FAIL. A coordinate that cannot be added is reported and the others are
    // still written; S_OK. The writer rounds the coordinates as it rounds every double.
    static HRESULT Serialize(ZEBTQSerializer*& node, const ZEBMathPoint& point, const std::u16string& name);
    static HRESULT Serialize(ZEBTQSerializer*& node, const ZEBMathVector& vector, const std::u16string& name);

    // Reads the next child `name` of `node` (moving the reader's cursor of that name) as a point
    // (vector) into `out`. A null node or no such child: reported, E_FAIL, out unchanged. A
    // coordinate whose child is missing or holds no double is reported and keeps the value it had in
    // `out`; the three coordinates are stored together at the end; S_OK. The map is not used.
    static HRESULT Deserialize(ZEBTQDeserializer*& node, const std::u16string& name,
                               const ZEBTQIdentifierMap& map, ZEBMathPoint& out);
    static HRESULT Deserialize(ZEBTQDeserializer*& node, const std::u16string& name,
                               const ZEBTQIdentifierMap& map, ZEBMathVector& out);
    static HRESULT Deserialize(const ZEBTQDeserializer* node, const std::u16string& name,
                               const ZEBTQIdentifierMap& map, ZEBMathPoint& out);
    static HRESULT Deserialize(const ZEBTQDeserializer* node, const std::u16string& name,
                               const ZEBTQIdentifierMap& map, ZEBMathVector& out);

    // Writes one value reference names[i] per entry of values[0 .. count), in order. A null node or
    // a count other than names.size(): reported, E_FAIL. No entries: S_OK, nothing written.
    // An entry whose element cannot be added, or whose value is null (its element stays without
    // attributes), or whose attributes cannot be added, is reported, and writing stops there with
    // E_FAIL: no element is written for the entries after it. S_OK otherwise.
    static HRESULT Serialize(ZEBTQSerializer*& node, const QELSharedHandle<ZEBTQValue>* values, int count,
                             const std::vector<std::u16string>& names);
    // One value reference. A null node or a null value: reported, E_FAIL, nothing written. A failure
    // of the list form is reported again and gives E_FAIL. S_OK otherwise.
    static HRESULT Serialize(ZEBTQSerializer*& node, const QELSharedHandle<ZEBTQValue>& value,
                             const std::u16string& name);

    // Reads one value reference per name into out[i], in order, taking the next child of each name.
    // A null node: reported, E_FAIL. No names: S_OK. A name fails when the node has no child of that
    // name, or its "id" names no entity of the map (or a null one) - both without a report - or its
    // "id" attribute is missing (reported); reading stops at the first failed name with E_FAIL,
    // leaving out[i] as it was from that name on, the entries before it filled. S_OK when every
    // name resolved. A reference to an entity that is not a value throws QELEInvalidCast (that entry
    // and the ones after it untouched).
    static HRESULT Deserialize(ZEBTQDeserializer*& node, const std::vector<std::u16string>& names,
                               const ZEBTQIdentifierMap& map, QELSharedHandle<ZEBTQValue>* out);
    static HRESULT Deserialize(const ZEBTQDeserializer* node, const std::vector<std::u16string>& names,
                               const ZEBTQIdentifierMap& map, QELSharedHandle<ZEBTQValue>* out);
    // One value reference: out is first set to null. A null node, or any failure of the list form
    // (a missing element or an unknown identifier included), is reported and gives E_FAIL with out
    // null. S_OK with out the (non-null) value otherwise. Throws QELEInvalidCast as the list form.
    static HRESULT Deserialize(ZEBTQDeserializer*& node, const std::u16string& name,
                               const ZEBTQIdentifierMap& map, QELSharedHandle<ZEBTQValue>& out);
    static HRESULT Deserialize(const ZEBTQDeserializer* node, const std::u16string& name,
                               const ZEBTQIdentifierMap& map, QELSharedHandle<ZEBTQValue>& out);

    // Parses the text (taken to UTF-8 as ConvertToCString does) as exactly one equation and adds it
    // to the factory, which owns it; out = that equation, S_OK. Each failure is reported, gives
    // E_FAIL and leaves out unchanged: a text without storage (reported twice), a text the parser
    // refuses, a null factory (checked after the parse), a failed filling of the factory, and a text
    // holding no equation or several (the equations already added stay in the factory).
    static HRESULT ParseHXEquation(const std::u16string& text, ZEBHXFactory* factory, ZEBHXEquation*& out);

    // out = the text of the equation, S_OK. A null equation: reported, E_FAIL, out unchanged.
    static HRESULT PrintHXEquation(ZEBHXEquation* equation, std::u16string& out);
};
