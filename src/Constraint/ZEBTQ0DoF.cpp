/*
 * Defines a constraint kind with no data of its own: the shared kind functions write and read it
 * from the description below, which adds just the element name.
 */
#include "ZEBTQEntities/ZEBTQ0DoF.h"

#include "Constraint/ZEBTQPlainConstraintKind.h"

ZEBTQ_DEFINE_CLASS(ZEBTQ0DoF, ZEBTQConstraint, "9360C18A-CD02-400A-BAB8-46A77772E1F7", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQ0DoF)

template <> struct ZEBTQKind<ZEBTQ0DoF> : ZEBTQPlainConstraintKind {
    static constexpr const char16_t* element = u"ZeroDoF";
};

ZEBTQ0DoF::ZEBTQ0DoF() = default;
// The source is not read here; the base is default-constructed.
ZEBTQ0DoF::ZEBTQ0DoF(const ZEBTQ0DoF&, QELDynamicObject::CopyMode) : ZEBTQConstraint() {}
ZEBTQ0DoF::~ZEBTQ0DoF() = default;

HRESULT ZEBTQ0DoF::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQ0DoF::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQ0DoF)
