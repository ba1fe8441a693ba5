/*
 * Stores a variable's value, bounds, restitutions, quantity and type, together with its links to
 * constraints. Each number has a flag beside it that tells a stored 0.0 from no value, and the
 * getters answer S_OK whatever the flag says. Setting the value or a bound goes through one helper
 * that stores first and then tells the loader, while UpdateValue takes another path that notifies
 * instead. Linking, unlinking, reading and writing all work from the kind description at the top.
 */
#include "ZEBTQEntities/ZEBTQVariable.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"

ZEBTQ_DEFINE_CLASS(ZEBTQVariable, ZEBTQEntity, "F7F19E64-062A-4122-A54D-00AF9A9932C0", ZEBTQ_ORPHAN_LINKS)
ZEBTQ_DEFINE_CREATABLE(ZEBTQVariable)

// "Variable": the entity part, then two layouts. Below "V3.0": the attributes "value", "minvalue" and
// "maxvalue" (the stored fields whatever their flags; a value read back raises its flag, without the
// loader), "PhysicalQuantity" and, from "V2.0", "Type" as numbers. From "V3.0": a group with a
// has-flag per value, bound and restitution (values and bounds read back through their setters,
// which tell the loader), then the quantity and the type by name; any failure there fails the
// element. Then "Constraints".
template <> struct ZEBTQKind<ZEBTQVariable> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;
    using V = ZEBTQVariable;
    using Quantity = ZEBTQPhysicalQuantity::Enum;
    using Type = ZEBTQVariableType::Enum;
    static constexpr const char16_t* element = u"Variable";

    // This one role serves the four link methods below, stands as the last row of the element and
    // is the entry in roles that RemoveParent and ClearContainers use. Changing it therefore
    // affects linking, the stored layout and the teardown at once.
    static constexpr auto constraints = ZEBTQListRole(
        &V::m_constraints, {"constraints", "variables", u"Constraints", u"Constraint"}, &V::LinkToConstraint,
        &ZEBTQConstraint::RemoveVariable, ZEBTQUnlink::Ask, ZEBTQHold::Holds);

    // The getters are not const: the variable's own interface.
    static V& self(const V& v) { return const_cast<V&>(v); }
    static constexpr auto quantity =
        ZEBTQAccess([](const V& v) { return self(v).GetPhysicalQuantity(); },
                    [](V& v, const Quantity& q) { return v.SetPhysicalQuantity(q); });
    static constexpr auto type = ZEBTQAccess([](const V& v) { return self(v).GetType(); },
                                             [](V& v, const Type& t) { return v.SetType(t); });
    // Below "V3.0" a setter's answer is not looked at.
    static constexpr auto quantityAsNumber =
        ZEBTQAccess([](const V& v) { return self(v).GetPhysicalQuantity(); },
                    [](V& v, const Quantity& q) { v.SetPhysicalQuantity(q); });
    // The setter's lambda returns nothing, unlike that of type above, so the row gets no status
    // that could fail the read.
    static constexpr auto typeAsNumber =
        ZEBTQAccess([](const V& v) { return self(v).GetType(); }, [](V& v, const Type& t) { v.SetType(t); });

    // A value or a bound through the variable's own flag, getter and setter; a restitution from its fields.
    template <bool (V::*Has)(), HRESULT (V::*Get)(double&) const>
    static std::optional<double> flagged(const V& v) {
        // The getter runs before the flag is looked at; its status can be ignored because the
        // three getters used here just copy a field and answer S_OK. The flag alone decides: a
        // stored 0.0 with its flag up gives an optional holding 0.0, and with the flag down the
        // result is empty whatever the field holds.
        double value = 0.0;
        (v.*Get)(value);
        return (self(v).*Has)() ? std::optional<double>(value) : std::nullopt;
    }
    template <bool V::*Has, double V::*Field> static std::optional<double> restitution(const V& v) {
        return v.*Has ? std::optional<double>(v.*Field) : std::nullopt;
    }

    // The place of a row counts: readOrder names the rows by index from 0, so adding or moving one
    // means renumbering that array and adjusting its size. For example, its "7, 6" puts MinValue
    // ahead of MaxValue although MaxValue is listed first. By version, "V1.0" uses rows 0 to 3 and
    // 12, "V2.0" adds row 4, and "V3.0" uses rows 5 to 12.
    static constexpr auto rows = std::tuple{
        ZEBTQAttributeRow<double>(u"value", ZEBTQMemberRaising(&V::m_value, &V::m_hasValue), ZEBTQReport)
            .below(u"V3.0"),
        ZEBTQAttributeRow<double>(u"minvalue", ZEBTQMemberRaising(&V::m_minimum, &V::m_hasMinimum),
                                  ZEBTQReport)
            .below(u"V3.0"),
        ZEBTQAttributeRow<double>(u"maxvalue", ZEBTQMemberRaising(&V::m_maximum, &V::m_hasMaximum),
                                  ZEBTQReport)
            .below(u"V3.0"),
        ZEBTQEnumNumberRow<Quantity>(u"PhysicalQuantity", ZEBTQPhysicalQuantityNames, quantityAsNumber,
                                     ZEBTQReport)
            .below(u"V3.0"),
        ZEBTQEnumNumberRow<Type>(u"Type", ZEBTQVariableTypeNames, typeAsNumber, ZEBTQReport)
            .from(u"V2.0")
            .below(u"V3.0"),
        ZEBTQFlaggedRow(u"Value", u"HasValue", u"Value", &flagged<&V::HasValue, &V::GetValue>, &V::SetValue,
                        ZEBTQReportFail)
            .from(u"V3.0"),
        ZEBTQFlaggedRow(u"MaxValue", u"HasMaxValue", u"MaxValue", &flagged<&V::HasMaxValue, &V::GetMaxValue>,
                        &V::SetMaxValue, ZEBTQReportFail)
            .from(u"V3.0"),
        ZEBTQFlaggedRow(u"MinValue", u"HasMinValue", u"MinValue", &flagged<&V::HasMinValue, &V::GetMinValue>,
                        &V::SetMinValue, ZEBTQReportFail)
            .from(u"V3.0"),
        ZEBTQFlaggedRow(u"MaxLimitRestitution", u"HasMaxLimitRestitution", u"MaxLimitRestitutionValue",
                        &restitution<&V::m_hasMaxRestitution, &V::m_maxRestitution>,
                        &V::SetRestitutionOnMaxLimit, ZEBTQReportFail)
            .from(u"V3.0"),
        ZEBTQFlaggedRow(u"MinLimitRestitution", u"HasMinLimitRestitution", u"MinLimitRestitutionValue",
                        &restitution<&V::m_hasMinRestitution, &V::m_minRestitution>,
                        &V::SetRestitutionOnMinLimit, ZEBTQReportFail)
            .from(u"V3.0"),
        ZEBTQEnumNameRow<Quantity>(u"PhysicalQuantity", ZEBTQPhysicalQuantityNames, quantity, ZEBTQReportFail)
            .from(u"V3.0"),
        ZEBTQEnumNameRow<Type>(u"Type", ZEBTQVariableTypeNames, type, ZEBTQReportFail).from(u"V3.0"),
        constraints};
    // The loader hears of the value, then the minimum, then the maximum.
    static constexpr std::array<std::size_t, 13> readOrder{0, 1, 2, 3, 4, 5, 7, 6, 9, 8, 10, 11, 12};
    static constexpr auto roles = std::tuple{constraints};
};
ZEBTQ_REGISTER_ROLES(ZEBTQVariable)

namespace {
using VariableKind = ZEBTQKind<ZEBTQVariable>;
}

ZEBTQVariable::ZEBTQVariable() = default;
// The entity part is default-constructed and the constraint links are not taken over, so the copy
// does not appear in the other variable's links. A new field reaches copies when it is added to
// this list.
ZEBTQVariable::ZEBTQVariable(const ZEBTQVariable& other, QELDynamicObject::CopyMode)
    : ZEBTQEntity(), m_value(other.m_value), m_minimum(other.m_minimum), m_maximum(other.m_maximum),
      m_minRestitution(other.m_minRestitution), m_maxRestitution(other.m_maxRestitution),
      m_hasValue(other.m_hasValue), m_hasMinimum(other.m_hasMinimum), m_hasMaximum(other.m_hasMaximum),
      m_hasMinRestitution(other.m_hasMinRestitution), m_hasMaxRestitution(other.m_hasMaxRestitution),
      m_quantity(other.m_quantity), m_type(other.m_type) {}
ZEBTQVariable::~ZEBTQVariable() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQVariable, ZEBITQVariableLoader)

HRESULT ZEBTQVariable::LinkToConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return VariableKind::constraints.Add(*this, constraint);
}

HRESULT ZEBTQVariable::GetLinkedConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const {
    return VariableKind::constraints.Get(*this, index, constraint);
}

int ZEBTQVariable::GetLinkedConstraintCount() const {
    return VariableKind::constraints.Count(*this);
}

HRESULT ZEBTQVariable::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return VariableKind::constraints.Remove(*this, constraint);
}

namespace {
// Stores a loader-backed field and its flag, then tells the loader.
HRESULT setAndPush(ZEBTQVariable& variable, double& field, bool& flag, double value,
                   HRESULT (ZEBITQVariableLoader::*push)(double)) {
    // Stored before the loader is asked for, so a failure below does not undo it: after E_FAIL the
    // variable still holds the new value with its flag up.
    field = value;
    flag = true;
    ZEBITQVariableLoader* loader = nullptr;
    if (FAILED(variable.GetLoader(loader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // Having no loader is a normal state and ends in S_OK. Otherwise the loader's own answer
    // becomes the answer of the setter.
    return loader ? (loader->*push)(value) : S_OK;
}
} // namespace

bool ZEBTQVariable::HasValue() {
    return m_hasValue;
}
HRESULT ZEBTQVariable::SetValue(double value) {
    return setAndPush(*this, m_value, m_hasValue, value, &ZEBITQVariableLoader::SetValue);
}
HRESULT ZEBTQVariable::GetValue(double& value) const {
    // The answer is S_OK even when no value was set; HasValue is what tells the two cases apart.
    value = m_value;
    return S_OK;
}

HRESULT ZEBTQVariable::UpdateValue(double value) {
    // Unlike SetValue, this leaves m_hasValue as it is and does not call the loader.
    m_value = value;
    NotifyUpdate();
    // For a type other than Controlled the call ends with the variable's own notification; a
    // Controlled one passes the update on to its constraints.
    if (GetType() != ZEBTQVariableType::Controlled)
        return S_OK;
    // The count is asked for again on each pass, so the index is checked against the list as it
    // stands after the previous notification.
    for (int i = 0; i < GetLinkedConstraintCount(); ++i) {
        QELSharedHandle<ZEBTQConstraint> constraint;
        // A link that cannot be resolved is reported and skipped, so the constraints after it are
        // still notified and the call still answers S_OK.
        if (FAILED(GetLinkedConstraint(i, constraint)) || !constraint) {
            ZEBTQ_REPORT();
            continue;
        }
        constraint->NotifyUpdate();
    }
    return S_OK;
}

bool ZEBTQVariable::HasMinValue() {
    return m_hasMinimum;
}
// The minimum is not compared with the maximum here, so the two bounds can be given in either
// order.
HRESULT ZEBTQVariable::SetMinValue(double minimum) {
    return setAndPush(*this, m_minimum, m_hasMinimum, minimum, &ZEBITQVariableLoader::SetMinValue);
}
HRESULT ZEBTQVariable::GetMinValue(double& minimum) const {
    minimum = m_minimum;
    return S_OK;
}

bool ZEBTQVariable::HasMaxValue() {
    return m_hasMaximum;
}
HRESULT ZEBTQVariable::SetMaxValue(double maximum) {
    return setAndPush(*this, m_maximum, m_hasMaximum, maximum, &ZEBITQVariableLoader::SetMaxValue);
}
HRESULT ZEBTQVariable::GetMaxValue(double& maximum) const {
    maximum = m_maximum;
    return S_OK;
}

// Takes NoPhysicalQuantity too, where ZEBTQValue refuses it, and leaves the loader out.
HRESULT ZEBTQVariable::SetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum quantity) {
    m_quantity = quantity;
    return S_OK;
}
ZEBTQPhysicalQuantity::Enum ZEBTQVariable::GetPhysicalQuantity() {
    return m_quantity;
}

// The type decides whether a later UpdateValue reaches the constraints; changing it notifies
// nobody by itself.
HRESULT ZEBTQVariable::SetType(ZEBTQVariableType::Enum type) {
    m_type = type;
    return S_OK;
}
ZEBTQVariableType::Enum ZEBTQVariable::GetType() {
    return m_type;
}

bool ZEBTQVariable::HasStartingValue() {
    return m_hasStartingValue;
}
// Kept apart from m_value: the current value and its flag stay as they are, the loader is not
// told, and no row of the element carries it.
HRESULT ZEBTQVariable::SetStartingValue(double value) {
    m_startingValue = value;
    m_hasStartingValue = true;
    return S_OK;
}
HRESULT ZEBTQVariable::GetStartingValue(double& value) const {
    value = m_startingValue;
    return S_OK;
}

bool ZEBTQVariable::HasRestitutionOnMinLimit() {
    return m_hasMinRestitution;
}
bool ZEBTQVariable::HasRestitutionOnMaxLimit() {
    return m_hasMaxRestitution;
}
// As with the value, S_OK does not mean that a restitution was set; ask HasRestitutionOnMinLimit
// for that.
HRESULT ZEBTQVariable::GetRestitutionOnMinLimit(double& restitution) const {
    restitution = m_minRestitution;
    return S_OK;
}
HRESULT ZEBTQVariable::GetRestitutionOnMaxLimit(double& restitution) const {
    restitution = m_maxRestitution;
    return S_OK;
}
// Stores the number and raises its flag without a call to the loader, unlike the bounds. The flag
// matters when writing, since the element's row takes the number from the field only while it is
// up.
HRESULT ZEBTQVariable::SetRestitutionOnMinLimit(double restitution) {
    m_minRestitution = restitution;
    m_hasMinRestitution = true;
    return S_OK;
}
HRESULT ZEBTQVariable::SetRestitutionOnMaxLimit(double restitution) {
    m_maxRestitution = restitution;
    m_hasMaxRestitution = true;
    return S_OK;
}

HRESULT ZEBTQVariable::RemoveParent() {
    // Works from the roles tuple rather than from m_constraints directly, so a further link list
    // is covered here and in ClearContainers once its role is added there.
    return ZEBTQAskPartnersToDrop(*this, VariableKind::roles);
}

void ZEBTQVariable::ClearContainers() {
    ZEBTQClearUnlinkedLists(*this, VariableKind::roles);
}

HRESULT ZEBTQVariable::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQVariable::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQVariable)
