// Objects of the geometric modeller, their lists, and their save into and load from an object
// stream.
#pragma once

#include "GeometricObjects/ZEBPLXStream.h"
#include "System/ZEBBaseUnknown.h"

#include <cstdint>
#include <vector>

// A modeller object: reference counted (a new object holds one reference, its creator's), of one
// kind, saved into an object stream as its kind's tag and its data. Objects of every kind are
// counted while they live, for tests.
class ZEB_PLATFORM_API ZEBIPLXObject : public ZEBBaseUnknown {
public:
    static const ZEBMetaObject& MetaObject();
    const ZEBMetaObject& GetMetaObject() const override;

    // The tag under which the stream holds objects of this kind.
    virtual std::uint16_t GetKindTag() const = 0;
    // Writes the object's data (not its tag).
    virtual void SaveData(ZEBMathStream& stream) const = 0;
    // Whether `other` is of the same kind with the same data.
    virtual bool IsEqual(const ZEBIPLXObject& other) const = 0;

    // The number of modeller objects alive in the process.
    static long LiveCount();

protected:
    ZEBIPLXObject();
    ~ZEBIPLXObject() override;
};

// The modeller's list of objects: 1-based, holding pointers without references.
class ZEB_PLATFORM_API ZEBListPtrZEBIPLXObject {
public:
    int Size() const { return static_cast<int>(m_objects.size()); }
    // The object at `index`, from 1 to Size(); null outside.
    ZEBIPLXObject* operator[](int index) const {
        return index >= 1 && index <= Size() ? m_objects[static_cast<std::size_t>(index - 1)] : nullptr;
    }
    void Append(ZEBIPLXObject* object) { m_objects.push_back(object); }
    void RemoveAll() { m_objects.clear(); }

private:
    std::vector<ZEBIPLXObject*> m_objects;
};

// The geometry factory of a load: the modeller's context for the objects that a load made. It
// records the stream type and the load mode of the load that made it. Reference counted; counted
// while it lives, for tests.
class ZEB_PLATFORM_API ZEBGeoFactory : public ZEBBaseUnknown {
public:
    ZEBGeoFactory(ZEBPLXStreamType type, int mode);
    ZEBPLXStreamType GetStreamType() const { return m_type; }
    int GetLoadMode() const { return m_mode; }
    static long LiveCount();

protected:
    ~ZEBGeoFactory() override;

private:
    ZEBPLXStreamType m_type;
    int m_mode;
};

// The load modes: every object of the stream, or the first one only.
inline constexpr int ZEBPLXLoadAll = 0;
inline constexpr int ZEBPLXLoadFirst = 1;

// Saves the objects of `objects` in order at the end of `stream`, as a section of the layout
//   u16 0x5850 ("PX"), u16 stream type, u32 object count,
//   per object: u16 kind tag, u32 data length, the data,
// (numbers little-endian). A null entry saves nothing and gives E_FAIL.
ZEB_PLATFORM_API HRESULT ZEBIPLXObjectsSave(ZEBPLXStream& stream, const ZEBListPtrZEBIPLXObject& objects);

// Loads the section at the read position of `stream` in `mode` (ZEBPLXLoadAll or ZEBPLXLoadFirst)
// and appends the objects to `objects`, each holding one reference that the caller owns. `factory`,
// when null, receives a new factory holding one reference for the caller; otherwise it is used as
// it is. The bytes are untrusted: a wrong mark, a count or length beyond the bytes, an unknown tag
// or data that does not fill its length exactly give E_FAIL, with nothing appended, no object left
// alive and `factory` untouched. Another mode gives E_FAIL.
ZEB_PLATFORM_API HRESULT ZEBIPLXObjectsLoad(ZEBPLXStream& stream, int mode, ZEBListPtrZEBIPLXObject& objects,
                                            ZEBGeoFactory*& factory);
