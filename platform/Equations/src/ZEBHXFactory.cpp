/*
 * Keeps equations and variables in two vectors where an item's position is its identifier, so
 * finding one by number is a range check and an index. A separate map leads from a name to a
 * position and holds named variables only. A rename starts at the variable, which has the factory
 * move the map entry first and takes the new name itself only when that succeeds.
 */
#include "Equations/ZEBHXFactory.h"

#include <utility>

ZEBHXFactory::ZEBHXFactory() = default;

ZEBHXFactory::~ZEBHXFactory() {
    // The items' common base has no virtual destructor, so each kind is deleted through its own
    // type.
    for (ZEBHXEquation* equation : m_equations)
        delete equation;
    for (ZEBHXVariable* variable : m_variables)
        delete variable;
}

ZEBHXEquation* ZEBHXFactory::CreateEquation(const char* text) {
    // Room first, so that a failed allocation leaves nothing behind.
    m_equations.reserve(m_equations.size() + 1);
    auto* equation = new ZEBHXEquation(this, GetEquationCount(), text);
    m_equations.push_back(equation);
    return equation;
}

ZEBHXEquation* ZEBHXFactory::GetEquationById(int id) const {
    if (id < 0 || id >= GetEquationCount())
        return nullptr;
    return m_equations[static_cast<std::size_t>(id)];
}

ZEBHXVariable* ZEBHXFactory::CreateVariable(const char* name) {
    if (!name || !*name || m_variableIds.count(name) != 0)
        return nullptr;
    m_variables.reserve(m_variables.size() + 1);
    const int id = GetVariableCount();
    const auto entry = m_variableIds.emplace(name, id).first;
    // The name is already in the map here. If making the variable throws, the entry must go, or
    // the name would stay taken and lead to a position past the end of the vector.
    try {
        m_variables.push_back(new ZEBHXVariable(this, id, name));
    } catch (...) {
        m_variableIds.erase(entry);
        throw;
    }
    return m_variables.back();
}

ZEBHXVariable* ZEBHXFactory::CreateVariable() {
    m_variables.reserve(m_variables.size() + 1);
    m_variables.push_back(new ZEBHXVariable(this, GetVariableCount(), nullptr));
    return m_variables.back();
}

ZEBHXVariable* ZEBHXFactory::GetVariableById(int id) const {
    if (id < 0 || id >= GetVariableCount())
        return nullptr;
    return m_variables[static_cast<std::size_t>(id)];
}

ZEBHXVariable* ZEBHXFactory::GetVariableByName(const char* name) const {
    if (!name)
        return nullptr;
    const auto found = m_variableIds.find(name);
    return found == m_variableIds.end() ? nullptr : m_variables[static_cast<std::size_t>(found->second)];
}

ZEBHXVariable* ZEBHXFactory::GetVariable(const ZEBRNQString& name) const {
    return name.IsEmpty() ? nullptr : GetVariableByName(name.CastToCharPtr());
}

bool ZEBHXFactory::Rename(ZEBHXVariable& variable, const ZEBRNQString& name) {
    // Without this early return, the variable's own entry would count as a clash below.
    if (name == variable.GetName())
        return true;
    const std::string wanted(name.CastToCharPtr());
    if (!wanted.empty() && m_variableIds.count(wanted) != 0)
        return false;
    // The new entry first, so that a failed allocation leaves the old name in place.
    if (!wanted.empty())
        m_variableIds.emplace(wanted, variable.GetId());
    // The variable still carries its old name at this point. With "a" as 0 and "b" as 1, renaming
    // 1 to "c" adds c with 1 and then erases b, while renaming it to "a" was refused above.
    if (!variable.GetName().IsEmpty())
        m_variableIds.erase(variable.GetName().CastToCharPtr());
    return true;
}

int ZEBHXVariable::SetName(const ZEBRNQString& name) {
    // Copied before the index changes, so that the index and the name always agree.
    ZEBRNQString copy(name);
    if (!GetFactory()->Rename(*this, copy))
        return -1;
    m_name = std::move(copy);
    return 0;
}
