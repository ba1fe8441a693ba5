#include "ZEBTQEntities/ZEBTQVariable.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQEnumerationNames.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQLoaders.h"
#include "Common/ZEBTQReferences.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"

#include <tuple>
#include <utility>

ZEBTQ_DEFINE_CLASS(ZEBTQVariable, ZEBTQEntity, "F7F19E64-062A-4122-A54D-00AF9A9932C0", ZEBTQ_ORPHAN_LINKS)
ZEBTQ_DEFINE_CREATABLE(ZEBTQVariable)

ZEBTQVariable::ZEBTQVariable() = default;
ZEBTQVariable::ZEBTQVariable(const ZEBTQVariable& other, QELDynamicObject::CopyMode)
    : ZEBTQEntity(), m_value(other.m_value), m_minimum(other.m_minimum), m_maximum(other.m_maximum),
      m_minRestitution(other.m_minRestitution), m_maxRestitution(other.m_maxRestitution),
      m_hasValue(other.m_hasValue), m_hasMinimum(other.m_hasMinimum), m_hasMaximum(other.m_hasMaximum),
      m_hasMinRestitution(other.m_hasMinRestitution), m_hasMaxRestitution(other.m_hasMaxRestitution),
      m_quantity(other.m_quantity), m_type(other.m_type) {}
ZEBTQVariable::~ZEBTQVariable() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQVariable, ZEBITQVariableLoader)

HRESULT ZEBTQVariable::LinkToConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return ZEBTQAddLink(m_constraints, constraint);
}

HRESULT ZEBTQVariable::GetLinkedConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const {
    if (index < 0 || index >= GetLinkedConstraintCount()) {
        constraint = nullptr;
        return E_FAIL;
    }
    return ZEBTQGetLink(m_constraints, index, constraint);
}

int ZEBTQVariable::GetLinkedConstraintCount() const {
    return m_constraints.size();
}

HRESULT ZEBTQVariable::RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint) {
    return ZEBTQRemoveLink(m_constraints, constraint);
}

namespace {
// Stores a loader-backed field and its flag, then tells the loader.
HRESULT setAndPush(ZEBTQVariable& variable, double& field, bool& flag, double value,
                   HRESULT (ZEBITQVariableLoader::*push)(double)) {
    field = value;
    flag = true;
    ZEBITQVariableLoader* loader = nullptr;
    if (FAILED(variable.GetLoader(loader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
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
    value = m_value;
    return S_OK;
}

HRESULT ZEBTQVariable::UpdateValue(double value) {
    m_value = value;
    NotifyUpdate();
    if (GetType() != ZEBTQVariableType::Controlled)
        return S_OK;
    for (int i = 0; i < GetLinkedConstraintCount(); ++i) {
        QELSharedHandle<ZEBTQConstraint> constraint;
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

HRESULT ZEBTQVariable::SetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum quantity) {
    m_quantity = quantity;
    return S_OK;
}
ZEBTQPhysicalQuantity::Enum ZEBTQVariable::GetPhysicalQuantity() {
    return m_quantity;
}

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
HRESULT ZEBTQVariable::GetRestitutionOnMinLimit(double& restitution) const {
    restitution = m_minRestitution;
    return S_OK;
}
HRESULT ZEBTQVariable::GetRestitutionOnMaxLimit(double& restitution) const {
    restitution = m_maxRestitution;
    return S_OK;
}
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
    const QELSharedHandle<ZEBTQVariable> self(this);
    return ZEBTQAskEach(m_constraints, S_OK, [&](const auto& c) { return c->RemoveVariable(self); });
}

void ZEBTQVariable::ClearContainers() {
    m_constraints.clear();
}

// Writing --------------------------------------------------------------------------------------

HRESULT ZEBTQVariable::Serialize(ZEBTQSerializer* node) const {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    std::u16string version;
    if (FAILED(node->GetVersion(version)))
        ZEBTQ_REPORT();
    ZEBTQSerializer* element = nullptr;
    if (FAILED(node->AddElement(u"Variable", element)) || !element ||
        FAILED(ZEBTQEntity::Serialize(element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    const HRESULT result = version < u"V3.0" ? SerializeBefore30(element, version) : SerializeFrom30(element);
    std::vector<QELSharedHandle<ZEBTQConstraint>> constraints;
    for (int i = 0; i < GetLinkedConstraintCount(); ++i) {
        QELSharedHandle<ZEBTQConstraint> constraint;
        GetLinkedConstraint(i, constraint);
        constraints.push_back(constraint);
    }
    ZEBTQWriteReferenceList(element, u"Constraints", u"Constraint", constraints);
    return result;
}

HRESULT ZEBTQVariable::SerializeBefore30(ZEBTQSerializer* element, const std::u16string& version) const {
    // The older layout writes the stored fields whatever their flags.
    const std::pair<const char16_t*, double> fields[] = {
        {u"value", m_value}, {u"minvalue", m_minimum}, {u"maxvalue", m_maximum}};
    for (const auto& [name, value] : fields)
        if (FAILED(element->AddAttribute(name, value)))
            ZEBTQ_REPORT();
    auto* self = const_cast<ZEBTQVariable*>(this);
    ZEBTQSerializer* child = nullptr;
    if (FAILED(
            element->AddElement(u"PhysicalQuantity", child, static_cast<int>(self->GetPhysicalQuantity()))))
        ZEBTQ_REPORT();
    child = nullptr;
    if (version >= u"V2.0" && FAILED(element->AddElement(u"Type", child, static_cast<int>(self->GetType()))))
        ZEBTQ_REPORT();
    return S_OK;
}

namespace {
// A group element holding a has-flag and, when it is raised, the value.
bool writeGroup(ZEBTQSerializer* element, const char16_t* group, const char16_t* hasName,
                const char16_t* valueName, bool has, double value) {
    ZEBTQSerializer* node = nullptr;
    if (FAILED(element->AddElement(group, node)) || !node) {
        ZEBTQ_REPORT();
        return false;
    }
    bool written = true;
    ZEBTQSerializer* child = nullptr;
    if (FAILED(node->AddElement(hasName, child, has))) {
        ZEBTQ_REPORT();
        written = false;
    }
    child = nullptr;
    if (has && FAILED(node->AddElement(valueName, child, value))) {
        ZEBTQ_REPORT();
        written = false;
    }
    return written;
}
} // namespace

HRESULT ZEBTQVariable::SerializeFrom30(ZEBTQSerializer* element) const {
    auto* self = const_cast<ZEBTQVariable*>(this);
    double value = 0.0, maximum = 0.0, minimum = 0.0;
    GetValue(value);
    GetMaxValue(maximum);
    GetMinValue(minimum);
    bool ok = writeGroup(element, u"Value", u"HasValue", u"Value", self->HasValue(), value);
    ok &= writeGroup(element, u"MaxValue", u"HasMaxValue", u"MaxValue", self->HasMaxValue(), maximum);
    ok &= writeGroup(element, u"MinValue", u"HasMinValue", u"MinValue", self->HasMinValue(), minimum);
    ok &= writeGroup(element, u"MaxLimitRestitution", u"HasMaxLimitRestitution", u"MaxLimitRestitutionValue",
                     m_hasMaxRestitution, m_maxRestitution);
    ok &= writeGroup(element, u"MinLimitRestitution", u"HasMinLimitRestitution", u"MinLimitRestitutionValue",
                     m_hasMinRestitution, m_minRestitution);
    ZEBTQSerializer* child = nullptr;
    if (FAILED(element->AddElement(u"PhysicalQuantity", child,
                                   PhysicalQuantityToString(self->GetPhysicalQuantity())))) {
        ZEBTQ_REPORT();
        ok = false;
    }
    child = nullptr;
    if (FAILED(element->AddElement(u"Type", child, VariableTypeToString(self->GetType())))) {
        ZEBTQ_REPORT();
        ok = false;
    }
    if (!ok) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

// Reading --------------------------------------------------------------------------------------

HRESULT ZEBTQVariable::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    if (!node) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    std::u16string version;
    if (FAILED(node->GetVersion(version)))
        ZEBTQ_REPORT();
    ZEBTQDeserializer* element = nullptr;
    node->GetElement(u"Variable", element);
    if (!element || FAILED(ZEBTQEntity::Deserialize(element, map))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    const HRESULT result =
        version < u"V3.0" ? DeserializeBefore30(element, version) : DeserializeFrom30(element);
    ZEBTQReadLinkList<ZEBTQConstraint>(
        element, u"Constraints", u"Constraint", map,
        [this](const QELSharedHandle<ZEBTQConstraint>& c) { return LinkToConstraint(c); });
    return result;
}

HRESULT ZEBTQVariable::DeserializeBefore30(const ZEBTQDeserializer* element, const std::u16string& version) {
    // Straight into the fields, without the loader; a value that is present raises its flag, so that
    // writing the variable again keeps it.
    const std::tuple<const char16_t*, double*, bool*> fields[] = {{u"value", &m_value, &m_hasValue},
                                                                  {u"minvalue", &m_minimum, &m_hasMinimum},
                                                                  {u"maxvalue", &m_maximum, &m_hasMaximum}};
    for (const auto& [name, field, flag] : fields) {
        if (FAILED(element->GetAttribute(name, *field)))
            ZEBTQ_REPORT();
        else
            *flag = true;
    }
    ZEBTQDeserializer* child = nullptr;
    int number = 0;
    if (FAILED(element->GetElement(u"PhysicalQuantity", child, number)))
        ZEBTQ_REPORT();
    else
        SetPhysicalQuantity(static_cast<ZEBTQPhysicalQuantity::Enum>(number));
    if (version >= u"V2.0") {
        if (FAILED(element->GetElement(u"Type", child, number)))
            ZEBTQ_REPORT();
        else
            SetType(static_cast<ZEBTQVariableType::Enum>(number));
    }
    return S_OK;
}

namespace {
// Reads a group: false when the group, its has-flag or its due value is missing. `has` tells
// whether a value was read into `value`.
bool readGroup(const ZEBTQDeserializer* element, const char16_t* group, const char16_t* hasName,
               const char16_t* valueName, bool& has, double& value) {
    has = false;
    ZEBTQDeserializer* node = nullptr;
    element->GetElement(group, node);
    if (!node) {
        ZEBTQ_REPORT();
        return false;
    }
    ZEBTQDeserializer* child = nullptr;
    bool flag = false;
    if (FAILED(node->GetElement(hasName, child, flag))) {
        ZEBTQ_REPORT();
        return false;
    }
    if (!flag)
        return true;
    if (FAILED(node->GetElement(valueName, child, value))) {
        ZEBTQ_REPORT();
        return false;
    }
    has = true;
    return true;
}
} // namespace

HRESULT ZEBTQVariable::DeserializeFrom30(const ZEBTQDeserializer* element) {
    bool ok = true;
    bool has = false;
    double value = 0.0;
    // The order in which the loader hears of the values.
    struct Pushed {
        const char16_t *group, *hasName, *valueName;
        HRESULT (ZEBTQVariable::*set)(double);
    };
    for (const Pushed& p : {Pushed{u"Value", u"HasValue", u"Value", &ZEBTQVariable::SetValue},
                            Pushed{u"MinValue", u"HasMinValue", u"MinValue", &ZEBTQVariable::SetMinValue},
                            Pushed{u"MaxValue", u"HasMaxValue", u"MaxValue", &ZEBTQVariable::SetMaxValue}}) {
        ok &= readGroup(element, p.group, p.hasName, p.valueName, has, value);
        if (has && FAILED((this->*p.set)(value))) {
            ZEBTQ_REPORT();
            ok = false;
        }
    }
    ok &= readGroup(element, u"MinLimitRestitution", u"HasMinLimitRestitution", u"MinLimitRestitutionValue",
                    has, value);
    if (has)
        SetRestitutionOnMinLimit(value);
    ok &= readGroup(element, u"MaxLimitRestitution", u"HasMaxLimitRestitution", u"MaxLimitRestitutionValue",
                    has, value);
    if (has)
        SetRestitutionOnMaxLimit(value);
    ZEBTQDeserializer* child = nullptr;
    std::u16string name;
    if (FAILED(element->GetElement(u"PhysicalQuantity", child, name))) {
        ZEBTQ_REPORT();
        ok = false;
    } else if (FAILED(SetPhysicalQuantity(PhysicalQuantityFromString(name)))) {
        ZEBTQ_REPORT();
        ok = false;
    }
    if (FAILED(element->GetElement(u"Type", child, name))) {
        ZEBTQ_REPORT();
        ok = false;
    } else if (FAILED(SetType(VariableTypeFromString(name)))) {
        ZEBTQ_REPORT();
        ok = false;
    }
    if (!ok) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}
