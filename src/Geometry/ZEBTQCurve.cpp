/*
 * Holds a list of curve objects, each with an orientation and a block of limits, and saves them as
 * "CurveSegment" elements. The list itself lives in m_segments, which counts references on the
 * curve objects and remembers which limits blocks it owns. Writing turns each modeller object into
 * text beside its orientation and its two limits; reading loads the object again, builds new
 * limits from its parameters and adds the segment through AddCurve. Blocks passed in by callers
 * stay theirs unless DeleteCurveLimitsAtEnd says otherwise, while blocks made by reading or
 * copying belong to the curve.
 */
#include "ZEBTQEntities/ZEBTQCurve.h"

#include "Common/ZEBTQDescription.h"
#include "Common/ZEBTQStreamText.h"
#include "GeometricObjects/ZEBCurve.h"

ZEBTQ_DEFINE_CLASS(ZEBTQCurve, ZEBTQGeometry, "E9D814A4-0098-4f95-BDFF-08FB071103C6", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQCurve)

namespace {
// The verification mode of the limits that reading makes.
constexpr ZEBVerificationMode LimitsMode = static_cast<ZEBVerificationMode>(1);
} // namespace

// "Curve": the geometry part, then "CurveSegments" with one "CurveSegment" per segment. The segments
// are one hook: a curve without segments answers E_FAIL unreported (its element keeps the geometry
// part), a missing "CurveSegments" fails the read (reported); everything inside a segment is
// reported and the segment skipped.
template <> struct ZEBTQKind<ZEBTQCurve> {
    using Base = ZEBTQGeometry;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Curve";

    static ZEBTQStep WriteSegments(const ZEBTQCurve& curve, ZEBTQSerializer* element);
    static ZEBTQStep ReadSegments(ZEBTQCurve& curve, const ZEBTQDeserializer* element);
    static void WriteSegment(ZEBTQSerializer* segments, ZEBIPLXObject* object,
                             ZEBTQCurveOrientation::Enum orientation, const ZEBCrvLimits& limits);
    static void ReadSegment(ZEBTQCurve& curve, const ZEBTQDeserializer* segment, std::u16string& text);

    static constexpr auto rows = std::tuple{ZEBTQHookRow(
        u"CurveSegments", [](const ZEBTQCurve& c, ZEBTQSerializer* e) { return WriteSegments(c, e); },
        [](ZEBTQCurve& c, const ZEBTQDeserializer* e, const ZEBTQIdentifierMap&) {
            return ReadSegments(c, e);
        },
        ZEBTQQuietAbort)};

    // The copy's segments: a reference on each curve object, limits of its own.
    static void copy(ZEBTQCurve& copy, const ZEBTQCurve& source) {
        // The copied blocks are added as owned, so the copy frees them whatever its own
        // m_deleteLimitsAtEnd says.
        copy.m_segments.CopyFrom(source.m_segments);
    }
};
ZEBTQ_DEFINE_COPY(ZEBTQCurve)

ZEBTQStep ZEBTQKind<ZEBTQCurve>::WriteSegments(const ZEBTQCurve& curve, ZEBTQSerializer* element) {
    const int count = curve.GetCurveCount();
    if (count < 1)
        return ZEBTQStep::Failed;
    ZEBTQSerializer* segments = nullptr;
    // A failure here is reported but still answers Done, unlike the empty curve above, which
    // answers Failed.
    if (FAILED(element->AddElement(u"CurveSegments", segments)) || !segments) {
        ZEBTQ_REPORT();
        return ZEBTQStep::Done;
    }
    // A segment that cannot be written is left out and the loop goes on: if the second of three is
    // no modeller object, the element gets two segments, and their positions no longer match the
    // indices in the curve.
    for (int i = 0; i < count; ++i) {
        ZEBBaseUnknown* object = nullptr;
        ZEBTQCurveOrientation::Enum orientation = ZEBTQCurveOrientation::Positive;
        void* limits = nullptr;
        if (FAILED(curve.GetCurve(i, object, orientation, limits)) || !object || !limits) {
            ZEBTQ_REPORT();
            continue;
        }
        // Only a modeller object can be saved.
        ZEBIPLXObject* modellerObject = ZEBSysDynamicCast<ZEBIPLXObject>(object);
        if (!modellerObject) {
            ZEBTQ_REPORT();
            continue;
        }
        WriteSegment(segments, modellerObject, orientation, *static_cast<const ZEBCrvLimits*>(limits));
    }
    return ZEBTQStep::Done;
}

// The steps are not undone on failure. If the object gives no text, the "CurveSegment" stays with
// its attributes but without "CurveStream", and ReadSegment later reports and skips it.
void ZEBTQKind<ZEBTQCurve>::WriteSegment(ZEBTQSerializer* segments, ZEBIPLXObject* object,
                                         ZEBTQCurveOrientation::Enum orientation,
                                         const ZEBCrvLimits& limits) {
    ZEBTQSerializer* segment = nullptr;
    if (FAILED(segments->AddElement(u"CurveSegment", segment)) || !segment) {
        ZEBTQ_REPORT();
        return;
    }
    if (FAILED(segment->AddAttribute(u"curveOrientation", CurveOrientationToString(orientation))))
        ZEBTQ_REPORT();
    double low = 0.0, high = 0.0;
    limits.GetExtremities(low, high);
    if (FAILED(segment->AddAttribute(u"curveLowLimit", low)))
        ZEBTQ_REPORT();
    if (FAILED(segment->AddAttribute(u"curveHighLimit", high)))
        ZEBTQ_REPORT();
    std::u16string text;
    int length = 0;
    if (!ZEBTQObjectToText(object, text, length))
        return;
    ZEBTQSerializer* stream = nullptr;
    if (FAILED(segment->AddElement(u"CurveStream", stream, text)) || !stream) {
        ZEBTQ_REPORT();
        return;
    }
    if (FAILED(stream->AddAttribute(u"length", length)))
        ZEBTQ_REPORT();
}

ZEBTQStep ZEBTQKind<ZEBTQCurve>::ReadSegments(ZEBTQCurve& curve, const ZEBTQDeserializer* element) {
    ZEBTQDeserializer* segments = nullptr;
    element->GetElement(u"CurveSegments", segments);
    if (!segments) {
        ZEBTQ_REPORT();
        return ZEBTQStep::Failed;
    }
    ZEBTQDeserializer::ChildList::const_iterator begin, end;
    if (FAILED(segments->GetElements(u"CurveSegment", begin, end))) {
        ZEBTQ_REPORT();
        return ZEBTQStep::Done;
    }
    // One buffer serves all segments to save allocations; ReadSegment clears it before each use.
    std::u16string text;
    for (auto at = begin; at != end; ++at)
        if (*at)
            ReadSegment(curve, *at, text);
    return ZEBTQStep::Done;
}

void ZEBTQKind<ZEBTQCurve>::ReadSegment(ZEBTQCurve& curve, const ZEBTQDeserializer* segment,
                                        std::u16string& text) {
    text.clear();
    if (FAILED(segment->GetAttribute(u"curveOrientation", text)))
        ZEBTQ_REPORT();
    const ZEBTQCurveOrientation::Enum orientation = CurveOrientationFromString(text);
    ZEBTQDeserializer* stream = nullptr;
    // Cleared again so that the orientation text cannot be taken for the stream.
    text.clear();
    if (FAILED(segment->GetElement(u"CurveStream", stream, text)) || !stream) {
        ZEBTQ_REPORT();
        return;
    }
    // "length" is checked for presence only: the text says how many bytes there are.
    int length = 0;
    if (FAILED(stream->GetAttribute(u"length", length)))
        ZEBTQ_REPORT();
    ZEBTQLoadedObjects loaded;
    ZEBTQObjectsFromText(text, loaded);
    // Text that yields no object ends the segment without a report from here. When there are
    // several objects, only the first is used.
    if (loaded.size() == 0)
        return;
    ZEBCurve* object = ZEBSysDynamicCast<ZEBCurve>(loaded.front());
    if (!object) {
        ZEBTQ_REPORT();
        return;
    }
    // A limit that cannot be read becomes 0.0 without a report and the segment is still added:
    // with only "curveHighLimit" = 5 present, the limits run from parameter 0 to parameter 5.
    double low = 0.0, high = 0.0;
    if (FAILED(segment->GetAttribute(u"curveLowLimit", low)))
        low = 0.0;
    if (FAILED(segment->GetAttribute(u"curveHighLimit", high)))
        high = 0.0;
    // The limits are stored as plain numbers, so the loaded curve has to turn them into its own
    // parameters; this is why the object is loaded first.
    auto* limits = new ZEBCrvLimits(object->CreateParam(low), object->CreateParam(high), LimitsMode);
    // AddCurve adds the block as not owned and its status is not used. Success is judged by the
    // list: with 2 segments before, there must now be 3, and index 2 must hold this very block.
    // Only then does OwnLast pass ownership on; deleting a block that the list still holds would
    // leave a dangling pointer.
    const int before = curve.GetCurveCount();
    curve.AddCurve(object, orientation, limits);
    // The block is the curve's own when the segment took it; otherwise nothing holds it.
    void* stored = nullptr;
    ZEBBaseUnknown* storedCurve = nullptr;
    ZEBTQCurveOrientation::Enum storedOrientation{};
    if (curve.GetCurveCount() == before + 1 &&
        SUCCEEDED(curve.m_segments.Get(before, before + 1, storedCurve, storedOrientation, stored)) &&
        stored == limits)
        curve.m_segments.OwnLast();
    else
        delete limits;
    // The segment holds the curve object now: the load's reference goes with `loaded`.
}

ZEBTQCurve::ZEBTQCurve() = default;
ZEBTQCurve::ZEBTQCurve(const ZEBTQCurve&, QELDynamicObject::CopyMode) : ZEBTQGeometry() {}
// Drops the curve references and frees the owned blocks in either case; the flag only decides
// about blocks that came through AddCurve.
ZEBTQCurve::~ZEBTQCurve() {
    m_segments.Release(m_deleteLimitsAtEnd);
}

// The caller keeps the block and must let it outlive the curve, unless
// DeleteCurveLimitsAtEnd(true) is set. In that case it must have been made with new as a
// ZEBCrvLimits.
HRESULT ZEBTQCurve::AddCurve(ZEBBaseUnknown* curve, ZEBTQCurveOrientation::Enum orientation, void* limits) {
    return m_segments.Add(curve, orientation, limits, false);
}

// The pointers are lent: no reference is added on the curve object and the limits are not copied,
// so the caller must not release or delete them.
HRESULT ZEBTQCurve::GetCurve(int index, ZEBBaseUnknown*& curve, ZEBTQCurveOrientation::Enum& orientation,
                             void*& limits) const {
    return m_segments.Get(index, GetCurveCount(), curve, orientation, limits);
}

int ZEBTQCurve::GetCurveCount() const {
    return m_segments.Count();
}

HRESULT ZEBTQCurve::DeleteCurveLimitsAtEnd(bool deleteLimits) {
    m_deleteLimitsAtEnd = deleteLimits;
    return S_OK;
}

HRESULT ZEBTQCurve::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQCurve::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}
