// Graphic representations of the scene graph: leaves holding vertices, and bags grouping them.
#pragma once

#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

#include <string>
#include <vector>

class ZEB3DBagRep;
class ZEB3DRep;
ZEB_PLATFORM_API ZEB3DRep* ZEBReadVbf(const void* block, int size);

// A representation: a name and the coordinates of its vertices (three floats each). It is in at
// most one bag; a bag owns its children. A representation is ended by Destroy, never by delete.
// Representations are counted while they live, for tests.
class ZEB_PLATFORM_API ZEB3DRep {
public:
    explicit ZEB3DRep(std::string name = {}, std::vector<float> coordinates = {});
    ZEB3DRep(const ZEB3DRep&) = delete;
    ZEB3DRep& operator=(const ZEB3DRep&) = delete;

    // Takes the representation out of its bag and destroys it with everything it groups.
    void Destroy();

    const std::string& GetName() const { return m_name; }
    const std::vector<float>& GetCoordinates() const { return m_coordinates; }
    // The bag that holds it, or null.
    ZEB3DBagRep* GetParent() const { return m_parent; }
    virtual bool IsBag() const { return false; }

    // Whether `other` has the same name and coordinates (bit for bit) and, for bags, equal
    // children in the same order.
    bool IsEqual(const ZEB3DRep& other) const;

    static long LiveCount();

protected:
    virtual ~ZEB3DRep();

private:
    friend class ZEB3DBagRep;
    std::string m_name;
    std::vector<float> m_coordinates;
    ZEB3DBagRep* m_parent = nullptr;
};

// A grouping node.
class ZEB_PLATFORM_API ZEB3DBagRep : public ZEB3DRep {
public:
    // A new, empty bag.
    static ZEB3DBagRep* CreateRep();
    explicit ZEB3DBagRep(std::string name = {}) : ZEB3DRep(std::move(name)) {}

    // Appends `child`, which the bag then owns. E_FAIL, with nothing changed, for null, for a
    // representation that is in a bag already (this one included) and for this bag or one that
    // holds it.
    HRESULT AddChild(ZEB3DRep* child);
    // Takes `child` out of the bag (the caller then owns it): S_OK; S_FALSE when it is not a child.
    HRESULT RemoveChild(ZEB3DRep* child);
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // The child at `index` (from 0), or null.
    ZEB3DRep* GetChild(int index) const;
    bool IsBag() const override { return true; }

protected:
    ~ZEB3DBagRep() override;

private:
    friend class ZEB3DRep;
    friend ZEB3DRep* ZEBReadVbf(const void*, int);
    void attach(ZEB3DRep* child);
    std::vector<ZEB3DRep*> m_children;
};

// The settings of the writers.
enum ZEBSettingVbf : int {
    ZEBSettingVbfDefault = 0,
    // Exchange form: what a model file keeps of a representation.
    ZEBSettingVbfExchange = 71,
};

// Writes `rep` and everything it groups into `buffer`, in the layout
//   u32 0x31464256 ("VBF1"), u16 setting, u8 content (0 with coordinates, 1 scene graph only),
//   u32 node count, then each node in pre-order: u8 kind (0 leaf, 1 bag), u32 index of its bag
//   among the nodes before it (0xFFFFFFFF for the first), u32 name length and the name's bytes,
//   u32 coordinate count and the floats' bits,
// (numbers little-endian). A null `rep` writes nothing: E_FAIL and an empty buffer. `colorMap` and
// `flags` are the writer's options; the stand-in takes none (null and 0).
ZEB_PLATFORM_API HRESULT ZEBWriteVbf(const ZEB3DRep* rep, std::vector<unsigned char>& buffer,
                                     ZEBSettingVbf setting, const void* colorMap, int flags);
// The same without the coordinates (content 1): the graph's structure only.
ZEB_PLATFORM_API HRESULT ZEBWriteSceneGraph(const ZEB3DRep* rep, std::vector<unsigned char>& buffer,
                                            ZEBSettingVbf setting);
// A new representation read from `size` bytes that either writer wrote; null for bytes that are
// not such a layout (every count and length is checked against the bytes; nothing may follow the
// last node).
ZEB_PLATFORM_API ZEB3DRep* ZEBReadVbf(const void* block, int size);

// The setting and content recorded in a written buffer: S_OK, or E_FAIL when it has no header.
ZEB_PLATFORM_API HRESULT ZEBReadVbfHeader(const void* block, int size, ZEBSettingVbf& setting, int& content);
