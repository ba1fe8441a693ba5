/*
 * Turns modeller objects into base64 text and back by way of an object stream held in memory.
 * Writing saves a list into a stream, copies the bytes out and widens their base64; reading
 * narrows and decodes the text, opens a stream over the bytes and loads objects into a holder that
 * owns them. The plain and the framed form differ in stream type, header and converter, so a text
 * must be read by the counterpart of the function that wrote it.
 */
#include "Common/ZEBTQStreamText.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "GeometricObjects/ZEBIPLXObject.h"
#include "System/ZEBBase64.h"

namespace {

// The stream type, load mode and header argument that model files are written with.
constexpr ZEBPLXStreamType ObjectStreamType = static_cast<ZEBPLXStreamType>(11);
constexpr int LoadMode = 0;
constexpr int HeaderArgument = 1;

// Adds to what the holder has and reports nothing: each caller decides what a failed or empty load
// means.
void load(ZEBPLXStream& stream, ZEBTQLoadedObjects& loaded) {
    ZEBListPtrZEBIPLXObject list;
    ZEBGeoFactory* factory = nullptr;
    const HRESULT status = ZEBIPLXObjectsLoad(stream, LoadMode, list, factory);
    // The factory is the load's context only: nothing here keeps it.
    if (factory)
        factory->Release();
    if (FAILED(status))
        return;
    // The list counts from 1, so Size() itself is a valid index. Null entries are left out because
    // the holder's destructor calls Release on each pointer without a test.
    for (int i = 1; i <= list.Size(); ++i)
        if (list[i])
            loaded.objects().push_back(list[i]);
}

} // namespace

bool ZEBTQBytesToText(const unsigned char* bytes, std::size_t size, ZEBTQBase64Via via,
                      std::u16string& text) {
    text.clear();
    std::string base64;
    const HRESULT status =
        via == ZEBTQBase64Via::CodePage
            ? ZEBSysGKCodePage::ConvertToBase64(bytes, static_cast<std::uint32_t>(size), base64)
            : YRASysConverter::ConvertToBase64(bytes, size, base64);
    if (FAILED(status) || base64.empty()) {
        ZEBTQ_REPORT();
        return false;
    }
    text.assign(base64.begin(), base64.end());
    return true;
}

bool ZEBTQTextToBytes(const std::u16string& text, ZEBTQBase64Via via, std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::string narrow;
    narrow.reserve(text.size());
    for (const char16_t unit : text) {
        // Without this test U+0141 would narrow to 0x41, the letter A, and decode as if it were
        // valid.
        if (unit > 0x7F) {
            ZEBTQ_REPORT();
            return false;
        }
        narrow += static_cast<char>(unit);
    }
    // A NUL inside the text would end it early: it is no base64 either.
    if (narrow.find('\0') != std::string::npos) {
        ZEBTQ_REPORT();
        return false;
    }
    const HRESULT status = via == ZEBTQBase64Via::CodePage
                               ? ZEBSysGKCodePage::ConvertFromBase64(narrow.c_str(), bytes)
                               : YRASysConverter::ConvertFromBase64(narrow.c_str(), bytes);
    if (FAILED(status) || bytes.empty()) {
        ZEBTQ_REPORT();
        bytes.clear();
        return false;
    }
    return true;
}

// Whoever keeps an object beyond the holder must take it out of objects() or add a reference of
// its own, since front() adds none.
ZEBTQLoadedObjects::~ZEBTQLoadedObjects() {
    for (ZEBIPLXObject* object : m_objects)
        object->Release();
}

bool ZEBTQObjectToText(ZEBIPLXObject* object, std::u16string& text, int& length) {
    ZEBListPtrZEBIPLXObject list;
    if (object)
        list.Append(object);
    ZEBPLXStream stream(ObjectStreamType);
    if (FAILED(ZEBIPLXObjectsSave(stream, list)))
        ZEBTQ_REPORT();
    std::vector<unsigned char> block(stream.GetLength());
    const std::size_t copied = stream.GetMemoryCopy(block.data(), block.size());
    // The length counts bytes before encoding: 300 bytes give length 300 but 400 characters of
    // text.
    length = static_cast<int>(copied);
    return ZEBTQBytesToText(block.data(), copied, ZEBTQBase64Via::CodePage, text);
}

void ZEBTQObjectsFromText(const std::u16string& text, ZEBTQLoadedObjects& loaded) {
    std::vector<unsigned char> block;
    if (!ZEBTQTextToBytes(text, ZEBTQBase64Via::CodePage, block))
        return;
    ZEBPLXStream stream(block.data(), block.size());
    load(stream, loaded);
    // The test counts all that the holder has, so it detects an empty load only when the holder
    // came in empty.
    if (loaded.size() == 0)
        ZEBTQ_REPORT();
}

bool ZEBTQFramedObjectToText(ZEBIPLXObject* object, std::u16string& text) {
    ZEBListPtrZEBIPLXObject list;
    list.Append(object);
    ZEBPLXStream stream;
    std::size_t position = 0;
    std::uint16_t check = 0;
    // Position and check link the two header calls: opening fills them and closing takes them
    // back, so the save must stand between the two, and the bytes are copied only after closing.
    stream.OpenWriteStreamHeader(HeaderArgument, position, check);
    ZEBIPLXObjectsSave(stream, list);
    stream.CloseWriteStreamHeader(position, check);
    std::vector<unsigned char> block(stream.GetLength());
    const std::size_t copied = stream.GetMemoryCopy(block.data(), block.size());
    return ZEBTQBytesToText(block.data(), copied, ZEBTQBase64Via::Converter, text);
}

HRESULT ZEBTQFramedObjectsFromText(const std::u16string& text, ZEBTQLoadedObjects& loaded) {
    std::vector<unsigned char> block;
    if (!ZEBTQTextToBytes(text, ZEBTQBase64Via::Converter, block))
        return E_FAIL;
    ZEBPLXStream stream(block.data(), block.size());
    // The header is read before the objects, with the argument it was written with. As S_OK also
    // covers a failure here, callers learn from the holder's size whether anything was loaded.
    if (SUCCEEDED(stream.OpenReadStreamHeader(HeaderArgument)))
        load(stream, loaded);
    return S_OK;
}
