#include "ZEBTQEntities/ZEBTQExpression.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "Equations/ZEBHXFactory.h"
#include "ZEBTQEntities/ZEBTQVariable.h"
#include "ZEBTQEntities/ZEBTQWorld.h"

#include <cstdint>
#include <limits>
#include <string_view>

ZEBTQ_DEFINE_CLASS(ZEBTQExpression, ZEBTQValue, "B27C3563-C7BF-4A03-B166-53D33BEA8552", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQExpression)

namespace {

// The mapping's children are named "Var" followed by the key.
constexpr std::u16string_view MappingPrefix = u"Var";

// The key named by a mapping child: "Var" followed by a decimal int (an optional '-', then one or
// more digits, within the range of int). False for any other name.
bool mappingKey(std::u16string_view name, int& key) {
    if (name.substr(0, MappingPrefix.size()) != MappingPrefix)
        return false;
    std::u16string_view digits = name.substr(MappingPrefix.size());
    const bool negative = !digits.empty() && digits.front() == u'-';
    if (negative)
        digits.remove_prefix(1);
    if (digits.empty())
        return false;
    // Accumulated as a magnitude, which reaches one past INT_MAX for INT_MIN.
    const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return false;
    }
    key = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

// "Expression": the value part, then "Value" (the equation's text), "Variables" and
// "VariableMapping". The equation and the mapping have rules of their own (the equation is parsed
// into the world's factory; the mapping's keys are its children's names): hooks, which report their
// own failures. A failed equation, or a mapping that cannot be written, fails the element at the end.
// The variables are held and never told; they are reached through the virtual getters.
template <> struct ZEBTQKind<ZEBTQExpression> {
    using Base = ZEBTQValue;
    using Form = ZEBTQElementForm;
    static constexpr const char16_t* element = u"Expression";

    static constexpr auto variables = ZEBTQAccessedListRole<ZEBTQExpression, ZEBTQVariable>(
        {"variables", nullptr, u"Variables", u"Variable"}, &ZEBTQExpression::LinkToVariable,
        [](const ZEBTQExpression& e) { return e.GetLinkedVariableCount(); },
        [](const ZEBTQExpression& e, int index, QELSharedHandle<ZEBTQVariable>& variable) {
            return e.GetLinkedVariable(index, variable);
        });
    static constexpr auto rows =
        std::tuple{ZEBTQHookRow(
                       u"Value",
                       [](const ZEBTQExpression& e, ZEBTQSerializer* element) {
                           return e.SerializeEquation(element) ? ZEBTQStep::Done : ZEBTQStep::Failed;
                       },
                       [](ZEBTQExpression& e, const ZEBTQDeserializer* element, const ZEBTQIdentifierMap&) {
                           return e.DeserializeEquation(element) ? ZEBTQStep::Done : ZEBTQStep::Failed;
                       },
                       ZEBTQQuietFail),
                   variables,
                   ZEBTQHookRow(
                       u"VariableMapping",
                       [](const ZEBTQExpression& e, ZEBTQSerializer* element) {
                           return e.SerializeMapping(element) ? ZEBTQStep::Done : ZEBTQStep::Failed;
                       },
                       [](ZEBTQExpression& e, const ZEBTQDeserializer* element, const ZEBTQIdentifierMap&) {
                           e.DeserializeMapping(element);
                           return ZEBTQStep::Done;
                       },
                       ZEBTQQuietFail)};
    static constexpr auto roles = std::tuple{variables};
};
ZEBTQ_REGISTER_ROLES(ZEBTQExpression)

ZEBTQExpression::ZEBTQExpression() = default;
ZEBTQExpression::ZEBTQExpression(const ZEBTQExpression& other, QELDynamicObject::CopyMode mode)
    : ZEBTQValue(other, mode), m_equation(other.m_equation), m_factory(other.m_factory),
      m_variables(other.m_variables), m_mapping(other.m_mapping) {}
ZEBTQExpression::~ZEBTQExpression() = default;

ZEBTQ_DEFINE_LOADER(ZEBTQExpression, ZEBITQExpressionLoader)

HRESULT ZEBTQExpression::SetValue(ZEBHXEquation* equation) {
    if (!equation) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (equation != m_equation)
        m_factory.reset();
    m_equation = equation;
    return S_OK;
}

HRESULT ZEBTQExpression::GetValue(ZEBHXEquation*& equation) const {
    equation = m_equation;
    return m_equation ? S_OK : E_FAIL;
}

HRESULT ZEBTQExpression::LinkToVariable(const QELSharedHandle<ZEBTQVariable>& variable) {
    if (!variable) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // Through the virtual getters, so that a kind that keeps its variables elsewhere is honoured;
    // expressions hold few variables.
    const int count = GetLinkedVariableCount();
    for (int i = 0; i < count; ++i) {
        QELSharedHandle<ZEBTQVariable> linked;
        if (FAILED(GetLinkedVariable(i, linked))) {
            ZEBTQ_REPORT();
            continue;
        }
        if (linked == variable)
            return S_FALSE;
    }
    m_variables.push_back(variable);
    m_mapping[count] = count;
    return S_OK;
}

HRESULT ZEBTQExpression::GetLinkedVariable(int index, QELSharedHandle<ZEBTQVariable>& variable) const {
    if (index < 0 || index >= GetLinkedVariableCount()) {
        variable = nullptr;
        return E_FAIL;
    }
    variable = m_variables[static_cast<std::size_t>(index)];
    return S_OK;
}

int ZEBTQExpression::GetLinkedVariableCount() const {
    return static_cast<int>(m_variables.size());
}

HRESULT ZEBTQExpression::SetVariableMapping(const VariableMapping& mapping) {
    if (&mapping != &m_mapping)
        m_mapping = mapping;
    return S_OK;
}

HRESULT ZEBTQExpression::GetVariableMapping(VariableMapping& mapping) const {
    if (&mapping != &m_mapping)
        mapping = m_mapping;
    return S_OK;
}

// Writing ------------------------------------------------------------------------------------------

HRESULT ZEBTQExpression::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

// "Value" with the equation's text; true when it was added.
bool ZEBTQExpression::SerializeEquation(ZEBTQSerializer* element) const {
    ZEBHXEquation* equation = nullptr;
    if (FAILED(GetValue(equation)) || !equation) {
        ZEBTQ_REPORT();
        return false;
    }
    std::u16string text;
    if (FAILED(ZEBTQSerializationServices::PrintHXEquation(equation, text))) {
        ZEBTQ_REPORT();
        return false;
    }
    ZEBTQSerializer* child = nullptr;
    if (FAILED(element->AddElement(u"Value", child, text))) {
        ZEBTQ_REPORT();
        return false;
    }
    return true;
}

// "VariableMapping" with one "Var<key>" per entry; true once the element was added.
bool ZEBTQExpression::SerializeMapping(ZEBTQSerializer* element) const {
    VariableMapping mapping;
    if (FAILED(GetVariableMapping(mapping))) {
        ZEBTQ_REPORT();
        return false;
    }
    ZEBTQSerializer* list = nullptr;
    if (FAILED(element->AddElement(u"VariableMapping", list)) || !list) {
        ZEBTQ_REPORT();
        return false;
    }
    for (const auto& [key, value] : mapping) {
        ZEBTQSerializer* child = nullptr;
        const std::u16string name =
            std::u16string(MappingPrefix) + ZEBTQSerializationServices::to_wstring(key);
        if (FAILED(list->AddElement(name, child, value)))
            ZEBTQ_REPORT();
    }
    return true;
}

// Reading ------------------------------------------------------------------------------------------

HRESULT ZEBTQExpression::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

// The text of "Value" parsed into the factory of the expression's world; true once it is set.
bool ZEBTQExpression::DeserializeEquation(const ZEBTQDeserializer* element) {
    std::u16string text;
    ZEBTQDeserializer* child = nullptr;
    if (FAILED(element->GetElement(u"Value", child, text))) {
        ZEBTQ_REPORT();
        return false;
    }
    bool inWorld = false;
    if (FAILED(IsInWorld(inWorld)) || !inWorld) {
        ZEBTQ_REPORT();
        return false;
    }
    QELSharedHandle<ZEBTQWorld> world;
    if (FAILED(GetWorld(world)) || !world) {
        ZEBTQ_REPORT();
        return false;
    }
    ZEBHXFactory* factory = nullptr;
    if (FAILED(world->GetHXFactory(factory)) || !factory) {
        ZEBTQ_REPORT();
        return false;
    }
    ZEBHXEquation* equation = nullptr;
    if (FAILED(ZEBTQSerializationServices::ParseHXEquation(text, factory, equation)) ||
        FAILED(SetValue(equation))) {
        ZEBTQ_REPORT();
        return false;
    }
    // The equation lives in the world's factory: the expression holds that factory with it.
    if (world->SharedHXFactory().get() == factory)
        m_factory = world->SharedHXFactory();
    return true;
}

// Each child of "VariableMapping" gives one entry, its key taken from its name, so that any set of
// keys survives a round trip. The mapping then replaces the expression's; without the element the
// one that linking built stays.
void ZEBTQExpression::DeserializeMapping(const ZEBTQDeserializer* element) {
    if (!element->HasElement(u"VariableMapping")) {
        ZEBTQ_REPORT();
        return;
    }
    ZEBTQDeserializer* list = nullptr;
    element->GetElement(u"VariableMapping", list);
    ZEBTQDeserializer::ChildList children;
    if (!list || FAILED(list->GetElements(children))) {
        ZEBTQ_REPORT();
        return;
    }
    VariableMapping mapping;
    for (const ZEBTQDeserializer* child : children) {
        std::u16string name;
        int key = 0;
        int value = 0;
        if (!child || FAILED(child->GetId(name)) || !mappingKey(name, key) ||
            FAILED(child->GetValue(value))) {
            ZEBTQ_REPORT();
            continue;
        }
        // Two children naming one key ("Var1" twice, or "Var1" and "Var01"): the first one listed
        // counts (names in order, one name in the order of addition).
        if (!mapping.emplace(key, value).second)
            ZEBTQ_REPORT();
    }
    if (FAILED(SetVariableMapping(mapping)))
        ZEBTQ_REPORT();
}

ZEBTQ_DEFINE_COPY(ZEBTQExpression)
