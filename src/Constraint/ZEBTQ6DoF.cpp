/*
 * Defines a constraint kind that differs from the plain description in its element name alone;
 * Serialize and Deserialize leave the work to the shared kind functions.
 */
#include "ZEBTQEntities/ZEBTQ6DoF.h"

#include "Constraint/ZEBTQPlainConstraintKind.h"

ZEBTQ_DEFINE_CLASS(ZEBTQ6DoF, ZEBTQConstraint, "176BF2B8-53E8-403b-99E3-38D09FEA994B", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQ6DoF)

template <> struct ZEBTQKind<ZEBTQ6DoF> : ZEBTQPlainConstraintKind {
    static constexpr const char16_t* element = u"SixDoF";
};

ZEBTQ6DoF::ZEBTQ6DoF() = default;
// Nothing is taken from the source here: the base starts as a default-constructed one.
ZEBTQ6DoF::ZEBTQ6DoF(const ZEBTQ6DoF&, QELDynamicObject::CopyMode) : ZEBTQConstraint() {}
ZEBTQ6DoF::~ZEBTQ6DoF() = default;

HRESULT ZEBTQ6DoF::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQ6DoF::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQ6DoF)
