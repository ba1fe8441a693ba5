/*
 * Keeps the physical quantity of a value entity, with NoPhysicalQuantity in the field meaning that
 * none was set. The setter refuses that marker and the getter answers E_FAIL while it is stored;
 * the description for reading and writing is built on these two answers.
 */
#include "ZEBTQEntities/ZEBTQValue.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQDescription.h"
#include "Common/ZEBTQLoaders.h"

ZEBTQ_DEFINE_CLASS(ZEBTQValue, ZEBTQEntity, "B06D8474-E35A-4405-8D99-EEED7277B78C", ZEBTQ_ORPHAN_HANDOVER)

// The value part: the entity part, then "PhysicalQuantity" when a quantity is set, as a number below
// "V4.0" and by name from "V4.0". Without a quantity the part answers S_FALSE; below "V4.0" a
// missing quantity fails the read, from "V4.0" it answers S_FALSE.
template <> struct ZEBTQKind<ZEBTQValue> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    using Quantity = ZEBTQPhysicalQuantity::Enum;

    // A failed get becomes an empty optional, which is the case the rows' absent rule deals with.
    // Going the other way, the setter itself is used, so its refusal of NoPhysicalQuantity also
    // holds for a quantity that comes from a file.
    static constexpr auto quantity = ZEBTQAccess(
        [](const ZEBTQValue& v) -> std::optional<Quantity> {
            Quantity q;
            if (FAILED(v.GetPhysicalQuantity(q)))
                return std::nullopt;
            return q;
        },
        &ZEBTQValue::SetPhysicalQuantity);
    // The two rows share a name, but their ranges meet without overlapping: "V3.0" uses the number
    // row, "V4.0" the name row.
    static constexpr auto rows =
        std::tuple{ZEBTQEnumNumberRow<Quantity>(u"PhysicalQuantity", ZEBTQPhysicalQuantityNames, quantity,
                                                ZEBTQReportAbort)
                       .below(u"V4.0")
                       .absent(ZEBTQQuietPartial),
                   ZEBTQEnumNameRow<Quantity>(u"PhysicalQuantity", ZEBTQPhysicalQuantityNames, quantity,
                                              ZEBTQReportAbort)
                       .from(u"V4.0")
                       .absent(ZEBTQQuietPartial)
                       .missing(ZEBTQQuietPartial)};
};

ZEBTQValue::ZEBTQValue() = default;
ZEBTQValue::ZEBTQValue(const ZEBTQValue& other, QELDynamicObject::CopyMode mode)
    : ZEBTQEntity(other, mode), m_quantity(other.m_quantity) {}
ZEBTQValue::~ZEBTQValue() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQValue, ZEBITQValueLoader)

HRESULT ZEBTQValue::SetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum quantity) {
    // Tested before the assignment, so a refused call leaves the earlier quantity in place.
    if (quantity == ZEBTQPhysicalQuantity::NoPhysicalQuantity) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_quantity = quantity;
    return S_OK;
}

HRESULT ZEBTQValue::GetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum& quantity) const {
    // The output is written even when the answer is E_FAIL; it then holds NoPhysicalQuantity.
    quantity = m_quantity;
    return m_quantity == ZEBTQPhysicalQuantity::NoPhysicalQuantity ? E_FAIL : S_OK;
}

HRESULT ZEBTQValue::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQValue::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQValue)
