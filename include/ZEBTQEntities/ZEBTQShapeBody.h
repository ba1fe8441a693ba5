// A shape of planar bodies made of a modeller body.
#pragma once

#include "ZEBTQEntities/ZEBTQShape2D.h"

class ZEBBody;

// Holds one modeller body, with one reference on it.
//
// Written as "ShapeBody": the planar shape part and, when there is a body, the attribute "stream":
// the body as base64 text of an object stream framed by a stream header. A "ShapeBody" without
// "stream" or with a text that does not decode does not read; a stream of other than one object
// reads as S_FALSE and sets nothing; an object that is no body fails the read (reported). A copy
// holds the same body, with a reference of its own.
class ZEBTQ_API ZEBTQShapeBody : public ZEBTQShape2D {
    ZEBTQ_DECLARE_CLASS(ZEBTQShapeBody, ZEBTQShape2D)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQShapeBody)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Null changes nothing. Otherwise a reference is added to the new body before the held one is
    // released, so that setting the held one again keeps it. S_OK.
    virtual HRESULT SetBody(ZEBBody* body);
    // The held body (possibly null), without a new reference.
    virtual ZEBBody* GetBody() const;

protected:
    ZEBTQShapeBody();
    // No body; the copy step adds the source's.
    ZEBTQShapeBody(const ZEBTQShapeBody& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQShapeBody() override;

private:
    ZEBBody* m_body = nullptr;
};
