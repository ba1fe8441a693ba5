// A record of solver settings that a constraint carries for the host's solver.
#pragma once

#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQExport.h"

class ZEBTQSerializer;
class ZEBTQDeserializer;
template <class T> struct ZEBTQKind;

// Two type codes, three tags and three numbers, all zero at first, and whether the record has been
// initialised. The library gives them no meaning: it stores them and writes and reads them with the
// constraint that owns the record (ZEBTQConstraint::AddConstraintParameter). Written as
// "ConstraintParameter" with "Types" ("Type1", "Type2"), "Tags" ("Tag1".."Tag3", each as the signed
// 32-bit integer with the same bits) and "Params" ("Cx", "Cy", "Cz"); the initialised flag is not
// written, and reading a record sets it.
class ZEBTQ_API ZEBTQConstraintParameter {
public:
    ZEBTQConstraintParameter() = default;
    // Copies every field, the initialised flag included.
    ZEBTQConstraintParameter(const ZEBTQConstraintParameter& other) = default;
    ZEBTQConstraintParameter& operator=(const ZEBTQConstraintParameter& other) = default;
    virtual ~ZEBTQConstraintParameter();

    // Adds a "ConstraintParameter" element under `node` (the owning constraint's
    // "ConstraintParameters") and writes the record into it. A null node or an element that cannot
    // be added: reported, E_FAIL. Past that, an item that cannot be added is reported and left out;
    // S_OK.
    virtual HRESULT Serialize(ZEBTQSerializer* node) const;
    // Reads the record from `node`, one "ConstraintParameter" element (the map is not used). A null
    // node: reported, E_FAIL. Otherwise the record becomes initialised first; a missing group is
    // reported and keeps its values, a missing or unreadable value in a group present is reported and
    // reads as 0; S_OK.
    virtual HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map);

    // Copies of two types, three tags or three numbers, in order, into the caller's array.
    void GetTypes(int* types) const;
    void GetTags(unsigned int* tags) const;
    void GetParams(double* params) const;
    // Take two types, three tags or three numbers from the caller's array; the initialised flag stays.
    void SetTypes(const int* types);
    void SetTags(const unsigned int* tags);
    void SetParams(const double* params);

    bool IsInitialized() const;
    void SetInitialized(bool initialized);
    // True when the first type and the first tag are both non-zero.
    bool IsComplete() const;

private:
    friend struct ZEBTQKind<ZEBTQConstraintParameter>;
    int m_types[2] = {0, 0};
    unsigned int m_tags[3] = {0, 0, 0};
    double m_params[3] = {0.0, 0.0, 0.0};
    bool m_initialized = false;
};
