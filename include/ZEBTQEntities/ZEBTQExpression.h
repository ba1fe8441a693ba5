// A value whose magnitude is an equation of the equation library.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "ZEBTQEntities/ZEBITQExpressionLoader.h"
#include "ZEBTQEntities/ZEBTQValue.h"

#include <map>
#include <memory>

class ZEBHXEquation;
class ZEBHXFactory;
class ZEBTQVariable;
class ZEBTQWorld;

// An expression holds an equation, the model variables the equation uses (in link order, without
// duplicates) and a mapping between integer indices that the library only keeps for the host
// (linking variable n enters n -> n).
//
// The equation belongs to the equation factory that made it and is never deleted or released by
// the expression. An expression read from a tree has its equation made in the factory of its world
// (ZEBTQWorld::GetHXFactory) and shares ownership of that factory (as its copies do), so the
// expression and its equation outlive the world: a host may destroy the world and still write or
// print the value. An equation given through SetValue belongs to the caller's factory, which must
// outlive the expression; giving another equation ends the share. The linked variables do not know
// the expression: orphaning it, or destroying one of its variables, leaves the handles in place;
// they go with the expression.
//
// Its element "Expression" holds the entity and value parts, then "Value" (the equation's text,
// when there is one), "Variables" (one "Variable" reference per linked variable, when there is
// one) and "VariableMapping" (always: one int child "Var<key>" holding the value, per entry in key
// order). An expression reads its equation only once it is in a world, by parsing the text into
// that world's factory; read elsewhere, it takes the variables and the mapping and fails.
class ZEBTQ_API ZEBTQExpression : public ZEBTQValue {
    ZEBTQ_DECLARE_CLASS(ZEBTQExpression, ZEBTQValue)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQExpression)
public:
    using VariableMapping = std::map<int, int>;

    // Writes "Expression" under `node`. E_FAIL (reported) for a null node, an element that cannot
    // be added or a failed value part; otherwise the parts are written as far as they go, each
    // failure reported, and E_FAIL when no equation was written or the mapping could not be
    // fetched or its element added. The variable references never change the result.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    // Reads the next "Expression" child of `node`: the value part, the equation (in a world only),
    // the variables (each through LinkToVariable; identifiers not in the map are passed over; a
    // reference to an entity that is not a variable throws QELEInvalidCast) and the mapping, each
    // key taken from its child's name ("Var" and a decimal int; another name, a value that is not
    // an int, or a key read before is reported and passed over). Without "VariableMapping" the
    // mapping that linking built is kept (reported). E_FAIL when the equation was not read.
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    ZEBTQ_DECLARE_LOADER(ZEBITQExpressionLoader)
    // Null is refused (reported, E_FAIL). A previous equation is replaced, not released; the share
    // of a world's factory that came with it ends unless it is the same equation.
    virtual HRESULT SetValue(ZEBHXEquation* equation);
    // E_FAIL and null, without a report, when there is no equation.
    virtual HRESULT GetValue(ZEBHXEquation*& equation) const;
    // Appends the variable and enters n -> n in the mapping, n being the count before. Null:
    // reported, E_FAIL. Linked already: S_FALSE, nothing changes.
    virtual HRESULT LinkToVariable(const QELSharedHandle<ZEBTQVariable>& variable);
    // Out of range: null and E_FAIL, without a report.
    virtual HRESULT GetLinkedVariable(int index, QELSharedHandle<ZEBTQVariable>& variable) const;
    virtual int GetLinkedVariableCount() const;
    virtual HRESULT SetVariableMapping(const VariableMapping& mapping);
    virtual HRESULT GetVariableMapping(VariableMapping& mapping) const;

protected:
    ZEBTQExpression();
    // Copies the value part, the equation pointer (still not owned) with the share of its factory,
    // the variable handles and the mapping. The object model's duplicate then lets go of the
    // equation and the variables: a duplicate has its equation parsed anew from the text, in a
    // factory that it holds alone, no variable and the mapping.
    ZEBTQExpression(const ZEBTQExpression& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQExpression() override;

private:
    bool SerializeEquation(ZEBTQSerializer* element) const;
    bool SerializeMapping(ZEBTQSerializer* element) const;
    bool DeserializeEquation(const ZEBTQDeserializer* element);
    void DeserializeMapping(const ZEBTQDeserializer* element);
    // Makes the equation of `text`, parsed in the factory of `world` (null: a factory of the
    // expression's own), the expression's, and holds that factory with it; false (reported) when
    // there is no factory or the text does not parse.
    bool ParseEquation(const std::u16string& text, const ZEBTQWorld* world);

    ZEBHXEquation* m_equation = nullptr;
    std::shared_ptr<ZEBHXFactory> m_factory; // the world's factory that made m_equation, if any
    QELSharedVector<ZEBTQVariable> m_variables;
    VariableMapping m_mapping;
};
