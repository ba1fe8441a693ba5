/*
 * Defines a constraint kind whose stored content is the constraint part alone, under its own
 * element name. Writing and reading both start from that one description, so the name used for
 * them cannot drift apart.
 */
#include "ZEBTQEntities/ZEBTQConcentricity.h"

#include "Constraint/ZEBTQPlainConstraintKind.h"

ZEBTQ_DEFINE_CLASS(ZEBTQConcentricity, ZEBTQConstraint, "EE3F37A0-85CC-475a-9B6A-63AFE2E066B3",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQConcentricity)

template <> struct ZEBTQKind<ZEBTQConcentricity> : ZEBTQPlainConstraintKind {
    static constexpr const char16_t* element = u"Concentricity";
};

ZEBTQConcentricity::ZEBTQConcentricity() = default;
// The source is left unread here, and the base is default-constructed.
ZEBTQConcentricity::ZEBTQConcentricity(const ZEBTQConcentricity&, QELDynamicObject::CopyMode)
    : ZEBTQConstraint() {}
ZEBTQConcentricity::~ZEBTQConcentricity() = default;

HRESULT ZEBTQConcentricity::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQConcentricity::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQConcentricity)
