/*
 * Saves lists of modeller objects as a marked section and rebuilds them from it. Each object
 * writes its own data, which is framed by a kind tag and a length; on load the tag selects the
 * class whose LoadData reads it back. Loaded objects gather in a local list first, and reach the
 * caller's list only when the whole section has been accepted. Live counts are kept by the
 * constructors and destructors of objects and factories.
 */
#include "GeometricObjects/ZEBIPLXObject.h"

#include "GeometricObjects/ZEBCurve.h"
#include "GeometricObjects/ZEBSurface.h"

#include <atomic>

namespace {
std::atomic<long> liveObjects{0};
std::atomic<long> liveFactories{0};

// "PX": the mark of a section of saved objects.
constexpr std::uint16_t SectionMark = 0x5850;
// The smallest saved object: its tag and its length.
constexpr std::size_t ObjectHeaderSize = 2 + 4;

// Null stands for an unknown tag as well as for data that the class refused. A new kind of object
// needs a case here, or its saved sections cannot be loaded.
ZEBIPLXObject* loadObject(ZEBMathStream& stream, std::uint16_t tag, std::uint32_t length) {
    switch (tag) {
    case ZEBPolylineCurve::KindTag:
        return ZEBPolylineCurve::LoadData(stream, length);
    case ZEBPlaneSurface::KindTag:
        return ZEBPlaneSurface::LoadData(stream, length);
    case ZEBBody::KindTag:
        return ZEBBody::LoadData(stream, length);
    default:
        return nullptr;
    }
}
} // namespace

ZEBIPLXObject::ZEBIPLXObject() {
    ++liveObjects;
}

ZEBIPLXObject::~ZEBIPLXObject() {
    --liveObjects;
}

long ZEBIPLXObject::LiveCount() {
    return liveObjects;
}

const ZEBMetaObject& ZEBIPLXObject::MetaObject() {
    static const ZEBMetaObject meta("ZEBIPLXObject", &ZEBBaseUnknown::MetaObject());
    return meta;
}

const ZEBMetaObject& ZEBIPLXObject::GetMetaObject() const {
    return MetaObject();
}

ZEBGeoFactory::ZEBGeoFactory(ZEBPLXStreamType type, int mode) : m_type(type), m_mode(mode) {
    ++liveFactories;
}

ZEBGeoFactory::~ZEBGeoFactory() {
    --liveFactories;
}

long ZEBGeoFactory::LiveCount() {
    return liveFactories;
}

HRESULT ZEBIPLXObjectsSave(ZEBPLXStream& stream, const ZEBListPtrZEBIPLXObject& objects) {
    // Nulls are looked for before the first write, so a refused list leaves the stream as it was.
    for (int i = 1; i <= objects.Size(); ++i)
        if (!objects[i])
            return E_FAIL;
    stream.WriteUInt16(SectionMark);
    stream.WriteUInt16(static_cast<std::uint16_t>(stream.GetStreamType()));
    stream.WriteUInt32(static_cast<std::uint32_t>(objects.Size()));
    for (int i = 1; i <= objects.Size(); ++i) {
        // The length goes before the data but is known only once the data is written, hence a
        // separate stream for each object.
        ZEBMathStream data;
        objects[i]->SaveData(data);
        stream.WriteUInt16(objects[i]->GetKindTag());
        stream.WriteUInt32(static_cast<std::uint32_t>(data.GetLength()));
        stream.WriteBytes(data.GetBytes().data(), data.GetLength());
    }
    return S_OK;
}

HRESULT ZEBIPLXObjectsLoad(ZEBPLXStream& stream, int mode, ZEBListPtrZEBIPLXObject& objects,
                           ZEBGeoFactory*& factory) {
    if (mode != ZEBPLXLoadAll && mode != ZEBPLXLoadFirst)
        return E_FAIL;
    std::uint16_t mark = 0, type = 0;
    std::uint32_t count = 0;
    // Every object needs at least six bytes, so 20 remaining bytes allow a count of at most 3; a
    // larger count is refused before any object is read.
    if (FAILED(stream.ReadUInt16(mark)) || mark != SectionMark || FAILED(stream.ReadUInt16(type)) ||
        FAILED(stream.ReadUInt32(count)) || count > stream.GetRemaining() / ObjectHeaderSize)
        return E_FAIL;
    std::vector<ZEBIPLXObject*> loaded;
    auto fail = [&] {
        for (ZEBIPLXObject* object : loaded)
            object->Release();
        return E_FAIL;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t tag = 0;
        std::uint32_t length = 0;
        if (FAILED(stream.ReadUInt16(tag)) || FAILED(stream.ReadUInt32(length)) ||
            length > stream.GetRemaining())
            return fail();
        const std::size_t before = stream.GetRemaining();
        ZEBIPLXObject* object = loadObject(stream, tag, length);
        if (!object)
            return fail();
        // The object joins the list before its length is checked, so that fail() releases it as
        // well when it read too little or too much.
        loaded.push_back(object);
        if (before - stream.GetRemaining() != length)
            return fail();
    }
    // Even in ZEBPLXLoadFirst all objects are read and checked, which leaves the cursor after the
    // section; the surplus ones are then released. An empty section keeps none and still succeeds.
    const std::size_t kept = mode == ZEBPLXLoadFirst && loaded.size() > 1 ? 1 : loaded.size();
    for (std::size_t i = kept; i < loaded.size(); ++i)
        loaded[i]->Release();
    for (std::size_t i = 0; i < kept; ++i)
        objects.Append(loaded[i]);
    // The type comes from the section's bytes, since a stream made over a block has
    // ZEBPLXStreamTypeNone itself.
    if (!factory)
        factory = new ZEBGeoFactory(static_cast<ZEBPLXStreamType>(type), mode);
    return S_OK;
}
