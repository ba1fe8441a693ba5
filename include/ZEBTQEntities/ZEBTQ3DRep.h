// A shape of 3D bodies made of a graphic representation.
#pragma once

#include "ZEBTQEntities/ZEBTQShape.h"

class ZEB3DRep;
class ZEB3DBagRep;

// Holds a representation and a master representation in a bag of its own, made with the shape;
// representations handed to it belong to the bag from then on and are destroyed with it, or when
// replaced. One representation may serve both roles: it is destroyed only when neither holds it,
// taken out of the bag first, and it is in the bag once.
//
// Written as "Rep3D": the shape part and the attribute "stream", the representation as base64 text
// of the scene graph's writer (the whole representation, or its structure only when the
// environment variable DUMP_SCENEGRAPH_ONLY is set at load time). A shape without a representation
// writes no "stream" (reported); a "Rep3D" without "stream", with a text that does not decode or
// with bytes that hold no representation does not read. The master is never written.
//
// A copy has a bag of its own and a representation read back from the source's written bytes (none,
// reported, when they cannot be read); no master.
class ZEBTQ_API ZEBTQ3DRep : public ZEBTQShape {
    ZEBTQ_DECLARE_CLASS(ZEBTQ3DRep, ZEBTQShape)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQ3DRep)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Replaces the representation: the held one, unless it is `rep` or the master, is taken out of
    // the bag and destroyed; `rep` (not null) is then held and put in the bag unless it is there as
    // the master. Null thus ends the held one. S_OK.
    virtual HRESULT Set3DRep(ZEB3DRep* rep);
    virtual ZEB3DRep* Get3DRep() const;
    // The same rules for the master representation.
    virtual HRESULT SetMasterRep(ZEB3DRep* rep);
    virtual ZEB3DRep* GetMasterRep() const;

protected:
    ZEBTQ3DRep();
    // A bag of its own and no representation; the copy step reads the source's back.
    ZEBTQ3DRep(const ZEBTQ3DRep& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQ3DRep() override;

private:
    HRESULT replace(ZEB3DRep* ZEBTQ3DRep::*role, ZEB3DRep* ZEBTQ3DRep::*other, ZEB3DRep* rep);

    ZEB3DRep* m_rep = nullptr;
    ZEB3DRep* m_masterRep = nullptr;
    ZEB3DBagRep* m_bag = nullptr;
};
