#include "ZEBTQEntities/ZEBTQShapeBody.h"

#include "Common/ZEBTQDescription.h"
#include "Common/ZEBTQStreamText.h"
#include "GeometricObjects/ZEBSurface.h"

ZEBTQ_DEFINE_CLASS(ZEBTQShapeBody, ZEBTQShape2D, "FCF93C86-E6C9-4FC9-B080-43952920F591",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQShapeBody)

// "ShapeBody": the planar shape part and, when there is a body, the attribute "stream". A missing
// "stream" or a text that does not decode fails the read; a stream of other than one object reads as
// S_FALSE; an object that is no body fails the read (reported).
template <> struct ZEBTQKind<ZEBTQShapeBody> {
    using Base = ZEBTQShape2D;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"ShapeBody";

    static ZEBTQStep WriteStream(const ZEBTQShapeBody& shape, ZEBTQSerializer* element) {
        ZEBBody* body = shape.GetBody();
        std::u16string text;
        if (!body || !ZEBTQFramedObjectToText(body, text))
            return ZEBTQStep::Done;
        if (FAILED(element->AddAttribute(u"stream", text)))
            ZEBTQ_REPORT();
        return ZEBTQStep::Done;
    }
    static ZEBTQStep ReadStream(ZEBTQShapeBody& shape, const ZEBTQDeserializer* element) {
        std::u16string text;
        if (FAILED(element->GetAttribute(u"stream", text))) {
            ZEBTQ_REPORT();
            return ZEBTQStep::Failed;
        }
        ZEBTQLoadedObjects loaded;
        if (FAILED(ZEBTQFramedObjectsFromText(text, loaded)))
            return ZEBTQStep::Failed;
        if (loaded.size() != 1)
            return ZEBTQStep::Missing;
        ZEBBody* body = ZEBSysDynamicCast<ZEBBody>(loaded.front());
        if (!body) {
            ZEBTQ_REPORT();
            return ZEBTQStep::Failed;
        }
        // The shape adds its reference; the load's goes with `loaded`.
        return FAILED(shape.SetBody(body)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    }

    // Missing (a stream of other than one object) answers S_FALSE; every other failure fails. The
    // row names no key: "stream" is an attribute, which the walk's check for a missing element
    // would not find.
    static constexpr auto rows =
        std::tuple{ZEBTQHookRow(
                       nullptr, [](const ZEBTQShapeBody& s, ZEBTQSerializer* e) { return WriteStream(s, e); },
                       [](ZEBTQShapeBody& s, const ZEBTQDeserializer* e, const ZEBTQIdentifierMap&) {
                           return ReadStream(s, e);
                       },
                       ZEBTQQuietAbort)
                       .missing(ZEBTQQuietPartial)};

    // The copy holds the same body, with its own reference.
    static void copy(ZEBTQShapeBody& copy, const ZEBTQShapeBody& source) { copy.SetBody(source.m_body); }
};
ZEBTQ_DEFINE_COPY(ZEBTQShapeBody)

ZEBTQShapeBody::ZEBTQShapeBody() = default;
ZEBTQShapeBody::ZEBTQShapeBody(const ZEBTQShapeBody&, QELDynamicObject::CopyMode) : ZEBTQShape2D() {}
ZEBTQShapeBody::~ZEBTQShapeBody() {
    if (m_body)
        m_body->Release();
}

HRESULT ZEBTQShapeBody::SetBody(ZEBBody* body) {
    if (!body)
        return S_OK;
    body->AddRef();
    if (m_body)
        m_body->Release();
    m_body = body;
    return S_OK;
}

ZEBBody* ZEBTQShapeBody::GetBody() const {
    return m_body;
}

HRESULT ZEBTQShapeBody::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQShapeBody::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}
