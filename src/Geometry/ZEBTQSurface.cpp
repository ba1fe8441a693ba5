/*
 * Holds one reference-counted surface object in m_surface and stores it in the element as text.
 * SetSurface takes the references and the destructor gives up the last one; the copy hook and
 * ReadStream both go through SetSurface to keep the count right. Writing turns the object into
 * text with a length, and reading decodes the text and keeps the front object.
 */
#include "ZEBTQEntities/ZEBTQSurface.h"

#include "Common/ZEBTQDescription.h"
#include "Common/ZEBTQStreamText.h"
#include "GeometricObjects/ZEBIPLXObject.h"

ZEBTQ_DEFINE_CLASS(ZEBTQSurface, ZEBTQGeometry, "46DB95EA-E1E6-4637-A7C7-50F6C73A8492", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQSurface)

// "Surface": the geometry part, then "SurfaceStream" with "length". A missing "SurfaceStream" fails
// the read (reported); a stream that does not decode or load is reported and read as 0.
template <> struct ZEBTQKind<ZEBTQSurface> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Surface";

    static ZEBTQStep WriteStream(const ZEBTQSurface& surface, ZEBTQSerializer* element);
    static ZEBTQStep ReadStream(ZEBTQSurface& surface, const ZEBTQDeserializer* element);

    static constexpr auto rows = std::tuple{ZEBTQHookRow(
        u"SurfaceStream", [](const ZEBTQSurface& s, ZEBTQSerializer* e) { return WriteStream(s, e); },
        [](ZEBTQSurface& s, const ZEBTQDeserializer* e, const ZEBTQIdentifierMap&) {
            return ReadStream(s, e);
        },
        ZEBTQQuietAbort)};

    // The copy holds the same surface object, with its own reference.
    static void copy(ZEBTQSurface& copy, const ZEBTQSurface& source) { copy.SetSurface(source.m_surface); }
};
ZEBTQ_DEFINE_COPY(ZEBTQSurface)

ZEBTQStep ZEBTQKind<ZEBTQSurface>::WriteStream(const ZEBTQSurface& surface, ZEBTQSerializer* element) {
    ZEBBaseUnknown* held = nullptr;
    surface.GetSurface(held);
    std::u16string text;
    int length = 0;
    // When no text can be made, no element is added and the step still answers Done. The failures
    // further down are reported but do not stop the write either.
    if (!ZEBTQObjectToText(ZEBSysDynamicCast<ZEBIPLXObject>(held), text, length))
        return ZEBTQStep::Done;
    ZEBTQSerializer* stream = nullptr;
    if (FAILED(element->AddElement(u"SurfaceStream", stream, text)) || !stream) {
        ZEBTQ_REPORT();
        return ZEBTQStep::Done;
    }
    if (FAILED(stream->AddAttribute(u"length", length)))
        ZEBTQ_REPORT();
    return ZEBTQStep::Done;
}

ZEBTQStep ZEBTQKind<ZEBTQSurface>::ReadStream(ZEBTQSurface& surface, const ZEBTQDeserializer* element) {
    ZEBTQDeserializer* stream = nullptr;
    std::u16string text;
    if (FAILED(element->GetElement(u"SurfaceStream", stream, text)) || !stream) {
        ZEBTQ_REPORT();
        return ZEBTQStep::Failed;
    }
    int length = 0;
    // The length is only checked for being there: its value is not handed to the decoding, and a
    // missing one is reported while the read goes on.
    if (FAILED(stream->GetAttribute(u"length", length)))
        ZEBTQ_REPORT();
    ZEBTQLoadedObjects loaded;
    ZEBTQObjectsFromText(text, loaded);
    // The surface adds its reference; the load's goes with `loaded`.
    if (loaded.front())
        surface.SetSurface(loaded.front());
    return ZEBTQStep::Done;
}

ZEBTQSurface::ZEBTQSurface() = default;
// Leaves the source's pointer out: taking it without AddRef would make two destructors release one
// reference. The kind's copy hook sets it through SetSurface.
ZEBTQSurface::ZEBTQSurface(const ZEBTQSurface&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
ZEBTQSurface::~ZEBTQSurface() {
    if (m_surface)
        m_surface->Release();
}

HRESULT ZEBTQSurface::SetSurface(ZEBBaseUnknown* surface) {
    // The new reference is taken before the old one is released, in case both are the same object.
    // With a count of 1 it goes 1, 2, 1; the other order would reach 0 first. Null is accepted and
    // just lets go of the held object.
    if (surface)
        surface->AddRef();
    if (m_surface)
        m_surface->Release();
    m_surface = surface;
    return S_OK;
}

// Hands out the pointer without AddRef, so the caller must not release it and needs its own
// reference to outlive this one.
HRESULT ZEBTQSurface::GetSurface(ZEBBaseUnknown*& surface) const {
    surface = m_surface;
    return S_OK;
}

HRESULT ZEBTQSurface::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQSurface::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}
