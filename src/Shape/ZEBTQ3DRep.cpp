#include "ZEBTQEntities/ZEBTQ3DRep.h"

#include "Common/ZEBTQDescription.h"
#include "Common/ZEBTQStreamText.h"
#include "SceneGraph/ZEB3DRep.h"
#include "System/ZEBSystem.h"

ZEBTQ_DEFINE_CLASS(ZEBTQ3DRep, ZEBTQShape, "66D45B5C-0DE5-4455-92BC-5BF454612AB0", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQ3DRep)

namespace {

// Read once, when the library is loaded: set (even empty), the scene graph's structure alone is
// written. TQ_DUMP_PATH is read too, and not used.
bool environmentIsSet(const char* name) {
    const char* value = nullptr;
    return SUCCEEDED(ZEBGetEnv(name, &value));
}
const bool DumpSceneGraphOnly = environmentIsSet("DUMP_SCENEGRAPH_ONLY");
[[maybe_unused]] const bool DumpPathIsSet = environmentIsSet("TQ_DUMP_PATH");

// The setting that model files are written with.
constexpr ZEBSettingVbf WriteSetting = static_cast<ZEBSettingVbf>(71);

// The bytes of `rep` as the writer that the environment chose writes them; false, reported, when
// there are none.
bool written(const ZEB3DRep* rep, std::vector<unsigned char>& buffer) {
    const HRESULT status = DumpSceneGraphOnly ? ZEBWriteSceneGraph(rep, buffer, WriteSetting)
                                              : ZEBWriteVbf(rep, buffer, WriteSetting, nullptr, 0);
    if (FAILED(status) || buffer.empty()) {
        ZEBTQ_REPORT();
        return false;
    }
    return true;
}

// A new representation from such bytes, or null.
ZEB3DRep* readBack(const std::vector<unsigned char>& bytes) {
    if (bytes.size() > 0x7FFFFFFF)
        return nullptr;
    return ZEBReadVbf(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

// "Rep3D": the shape part and the attribute "stream". A missing "stream", a text that does not
// decode and bytes that hold no representation fail the read; the master is never written.
template <> struct ZEBTQKind<ZEBTQ3DRep> {
    using Base = ZEBTQShape;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Rep3D";

    static ZEBTQStep WriteStream(const ZEBTQ3DRep& shape, ZEBTQSerializer* element) {
        ZEB3DRep* rep = shape.Get3DRep();
        // No representation: nothing for the writer, and no "stream".
        if (!rep) {
            ZEBTQ_REPORT();
            return ZEBTQStep::Done;
        }
        std::vector<unsigned char> buffer;
        std::u16string text;
        if (!written(rep, buffer) ||
            !ZEBTQBytesToText(buffer.data(), buffer.size(), ZEBTQBase64Via::Converter, text))
            return ZEBTQStep::Done;
        if (FAILED(element->AddAttribute(u"stream", text)))
            ZEBTQ_REPORT();
        return ZEBTQStep::Done;
    }
    static ZEBTQStep ReadStream(ZEBTQ3DRep& shape, const ZEBTQDeserializer* element) {
        std::u16string text;
        std::vector<unsigned char> bytes;
        if (FAILED(element->GetAttribute(u"stream", text))) {
            ZEBTQ_REPORT();
            return ZEBTQStep::Failed;
        }
        if (!ZEBTQTextToBytes(text, ZEBTQBase64Via::Converter, bytes))
            return ZEBTQStep::Failed;
        ZEB3DRep* rep = readBack(bytes);
        if (!rep)
            return ZEBTQStep::Failed;
        return FAILED(shape.Set3DRep(rep)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    }

    static constexpr auto rows = std::tuple{ZEBTQHookRow(
        u"stream", [](const ZEBTQ3DRep& s, ZEBTQSerializer* e) { return WriteStream(s, e); },
        [](ZEBTQ3DRep& s, const ZEBTQDeserializer* e, const ZEBTQIdentifierMap&) { return ReadStream(s, e); },
        ZEBTQQuietAbort)};

    // The copy's representation is read back from the source's bytes: it shares nothing with the
    // source's bag. None (reported) when they cannot be read back; the master is not copied.
    static void copy(ZEBTQ3DRep& copy, const ZEBTQ3DRep& source) {
        if (!source.m_rep)
            return;
        std::vector<unsigned char> buffer;
        ZEB3DRep* rep = written(source.m_rep, buffer) ? readBack(buffer) : nullptr;
        if (!rep) {
            ZEBTQ_REPORT();
            return;
        }
        copy.Set3DRep(rep);
    }
};
ZEBTQ_DEFINE_COPY(ZEBTQ3DRep)

ZEBTQ3DRep::ZEBTQ3DRep() : m_bag(ZEB3DBagRep::CreateRep()) {}
ZEBTQ3DRep::ZEBTQ3DRep(const ZEBTQ3DRep&, QELDynamicObject::CopyMode) : ZEBTQ3DRep() {}
// The bag ends with everything it holds.
ZEBTQ3DRep::~ZEBTQ3DRep() {
    if (m_bag)
        m_bag->Destroy();
    m_rep = nullptr;
    m_masterRep = nullptr;
    m_bag = nullptr;
}

HRESULT ZEBTQ3DRep::replace(ZEB3DRep* ZEBTQ3DRep::*role, ZEB3DRep* ZEBTQ3DRep::*other, ZEB3DRep* rep) {
    ZEB3DRep* held = this->*role;
    if (held == rep)
        return S_OK;
    this->*role = nullptr;
    // The other role may hold it still: it then stays, in the bag. One that another bag holds is
    // that bag's, not this shape's to end.
    if (held && held != this->*other && (!held->GetParent() || held->GetParent() == m_bag)) {
        if (m_bag)
            m_bag->RemoveChild(held);
        held->Destroy();
    }
    if (!rep)
        return S_OK;
    this->*role = rep;
    if (m_bag && rep != this->*other && rep->GetParent() != m_bag)
        m_bag->AddChild(rep);
    return S_OK;
}

HRESULT ZEBTQ3DRep::Set3DRep(ZEB3DRep* rep) {
    return replace(&ZEBTQ3DRep::m_rep, &ZEBTQ3DRep::m_masterRep, rep);
}

ZEB3DRep* ZEBTQ3DRep::Get3DRep() const {
    return m_rep;
}

HRESULT ZEBTQ3DRep::SetMasterRep(ZEB3DRep* rep) {
    return replace(&ZEBTQ3DRep::m_masterRep, &ZEBTQ3DRep::m_rep, rep);
}

ZEB3DRep* ZEBTQ3DRep::GetMasterRep() const {
    return m_masterRep;
}

HRESULT ZEBTQ3DRep::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQ3DRep::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}
