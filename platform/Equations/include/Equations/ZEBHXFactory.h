// Equations and variables of the equation library, and the factory that holds them.
//
// This is a stand-in for the host platform's equation library: an equation is kept as its text and
// never evaluated. Parsing (ZEBHXParser) splits a text into equations, filling a factory
// (ZEBHXModel::FillFactory) adds them to it, and printing (ZEBHXEquationPrinter) gives the text
// back.
#pragma once

#include "Equations/ZEBRNQString.h"
#include "System/ZEBPlatformExport.h"

#include <string>
#include <unordered_map>
#include <vector>

class ZEBHXFactory;

// What equations and variables have in common: the factory they belong to and their number there.
// Only the factory makes and deletes them; they live as long as the factory.
class ZEB_PLATFORM_API ZEBHXFactoryItem {
public:
    ZEBHXFactoryItem(const ZEBHXFactoryItem&) = delete;
    ZEBHXFactoryItem& operator=(const ZEBHXFactoryItem&) = delete;

    // The identifier within the factory: the number of items of the same kind the factory held
    // before this one.
    int GetId() const { return m_id; }
    ZEBHXFactory* GetFactory() const { return m_factory; }

protected:
    ZEBHXFactoryItem(ZEBHXFactory* factory, int id) : m_factory(factory), m_id(id) {}
    ~ZEBHXFactoryItem() = default;

private:
    ZEBHXFactory* m_factory;
    int m_id;
};

// One equation of a factory, kept as its text.
class ZEB_PLATFORM_API ZEBHXEquation : public ZEBHXFactoryItem {
public:
    const ZEBRNQString& GetText() const { return m_text; }

private:
    friend class ZEBHXFactory;
    ZEBHXEquation(ZEBHXFactory* factory, int id, const char* text)
        : ZEBHXFactoryItem(factory, id), m_text(text) {}
    ~ZEBHXEquation() = default;

    ZEBRNQString m_text;
};

// A variable of a factory, found there by its name. A variable made without a name has the empty
// name until it is named; the empty name finds no variable.
class ZEB_PLATFORM_API ZEBHXVariable : public ZEBHXFactoryItem {
public:
    const ZEBRNQString& GetName() const { return m_name; }
    // Renames the variable and returns 0; the factory then finds it by the new name only (the empty
    // name: by none). Returns -1, changing nothing, when another variable of the factory has that
    // name. Giving the variable its own name changes nothing and returns 0.
    int SetName(const ZEBRNQString& name);

private:
    friend class ZEBHXFactory;
    ZEBHXVariable(ZEBHXFactory* factory, int id, const char* name)
        : ZEBHXFactoryItem(factory, id), m_name(name) {}
    ~ZEBHXVariable() = default;

    ZEBRNQString m_name;
};

// Owns equations and variables. Each kind is numbered from 0 in the order of creation; nothing is
// ever removed before the factory is destroyed, which deletes everything it made. The owners of a
// factory (equations, motors) delete it through this class, so the destructor is virtual.
class ZEB_PLATFORM_API ZEBHXFactory {
public:
    ZEBHXFactory();
    virtual ~ZEBHXFactory();
    ZEBHXFactory(const ZEBHXFactory&) = delete;
    ZEBHXFactory& operator=(const ZEBHXFactory&) = delete;

    // A new equation of that text (null: the empty text), identified by GetEquationCount() before
    // the call.
    ZEBHXEquation* CreateEquation(const char* text);
    int GetEquationCount() const { return static_cast<int>(m_equations.size()); }
    // The same count, under the name the value services use.
    int GetNbOfEquations() const { return GetEquationCount(); }
    // The equation of that identifier, or null when there is none.
    ZEBHXEquation* GetEquationById(int id) const;

    // A new variable of that name, identified by GetVariableCount() before the call; null (and
    // nothing made) for a null or empty name or a name that a variable of the factory already has.
    ZEBHXVariable* CreateVariable(const char* name);
    // A new variable without a name (named later by ZEBHXVariable::SetName), identified by
    // GetVariableCount() before the call.
    ZEBHXVariable* CreateVariable();
    int GetVariableCount() const { return static_cast<int>(m_variables.size()); }
    // The variable of that identifier or name, or null when there is none.
    ZEBHXVariable* GetVariableById(int id) const;
    ZEBHXVariable* GetVariableByName(const char* name) const;
    // The variable of that name, or null (always for the empty name).
    ZEBHXVariable* GetVariable(const ZEBRNQString& name) const;

private:
    friend class ZEBHXVariable;
    // Moves the variable's entry in the name index from its current name to `name`; false, with
    // nothing changed, when another variable holds `name`.
    bool Rename(ZEBHXVariable& variable, const ZEBRNQString& name);

    std::vector<ZEBHXEquation*> m_equations;
    std::vector<ZEBHXVariable*> m_variables;
    std::unordered_map<std::string, int> m_variableIds;
};
