// Platform objects carried by the serialization tree as text: the bytes that a platform library
// writes, as base64, one wide character per character of the text. One pair of helpers serves
// every kind that holds such an object (modeller curves, surfaces and bodies, graphic
// representations), and the modeller's object streams on top of them.
#pragma once

#include "System/ZEBStatus.h"

#include <cstddef>
#include <string>
#include <vector>

class ZEBIPLXObject;

// Which of the string services' two names converts: the code page's (modeller geometry) or the
// converter's (shapes). Both are one implementation; the kinds call the one they are written with.
enum class ZEBTQBase64Via { CodePage, Converter };

// The base64 text of `size` bytes, widened one character to one unit. False, with a report and an
// empty text, when no text results (a conversion that fails, or no bytes).
bool ZEBTQBytesToText(const unsigned char* bytes, std::size_t size, ZEBTQBase64Via via, std::u16string& text);

// The bytes of such a text: each unit narrowed to one byte and the result decoded. False, with a
// report and no bytes, for a unit above 0x7F (base64 is ASCII: narrowing it would make another
// byte of it), a text that does not decode, and a text of no bytes.
bool ZEBTQTextToBytes(const std::u16string& text, ZEBTQBase64Via via, std::vector<unsigned char>& bytes);

// Modeller objects loaded from a stream, holding the reference that the load gave each; those
// still held when it goes are released.
class ZEBTQLoadedObjects {
public:
    ZEBTQLoadedObjects() = default;
    ZEBTQLoadedObjects(const ZEBTQLoadedObjects&) = delete;
    ZEBTQLoadedObjects& operator=(const ZEBTQLoadedObjects&) = delete;
    ~ZEBTQLoadedObjects();

    std::size_t size() const { return m_objects.size(); }
    ZEBIPLXObject* front() const { return m_objects.empty() ? nullptr : m_objects.front(); }
    std::vector<ZEBIPLXObject*>& objects() { return m_objects; }

private:
    std::vector<ZEBIPLXObject*> m_objects;
};

// A modeller object's text, as the geometries write it: `object` (none: an empty list) saved into
// a new object stream of the external type (11). `length` receives the stream's length in bytes.
// False, reported, when no text results; a failing save is reported and the stream is written as
// it stands.
bool ZEBTQObjectToText(ZEBIPLXObject* object, std::u16string& text, int& length);

// The objects of a text written so, loaded in load mode 0. A text that does not narrow or decode,
// a stream that does not load and an empty list are reported and give no object. The geometry
// factory of the load is released.
void ZEBTQObjectsFromText(const std::u16string& text, ZEBTQLoadedObjects& loaded);

// A modeller body's text, as the modeller-body shape writes it: an object stream without a type,
// framed by a stream header of argument 1, holding the body. False, reported, when no text results.
bool ZEBTQFramedObjectToText(ZEBIPLXObject* object, std::u16string& text);

// The objects of a framed text. E_FAIL, reported, for a text that does not narrow or decode; a
// header or load that fails gives no object (S_OK).
HRESULT ZEBTQFramedObjectsFromText(const std::u16string& text, ZEBTQLoadedObjects& loaded);
