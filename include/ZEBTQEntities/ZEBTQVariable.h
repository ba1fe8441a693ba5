// A scalar quantity of the model that constraints, motors, connectors and expressions refer to.
#pragma once

#include "ZEBTQEntities/ZEBITQVariableLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQEnumerations.h"

class ZEBTQConstraint;

// A value with an optional minimum and maximum, optional restitutions on both limits, an optional
// starting value (never written), a physical quantity and a type. Each Has flag is raised by its
// setter and never cleared. Edits of the value and the bounds are pushed to the loader; UpdateValue
// changes the value quietly for the loader and posts event 9 (also on each linked constraint of a
// controlled variable).
//
// Its element "Variable" has two layouts: below "V3.0" the value and the bounds are attributes and
// the quantity and the type integers; from "V3.0" each is a group with a has-flag, and the quantity
// and the type are written by name.
class ZEBTQ_API ZEBTQVariable : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQVariable, ZEBTQEntity)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQVariable)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    ZEBTQ_DECLARE_LOADER(ZEBITQVariableLoader)
    // Null: reported, E_FAIL. Already linked: S_FALSE. The constraint is not told.
    virtual HRESULT LinkToConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);
    virtual HRESULT GetLinkedConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const;
    virtual int GetLinkedConstraintCount() const;
    virtual bool HasValue();
    // Stores, raises the flag, then answers the loader's status (S_OK without a loader).
    virtual HRESULT SetValue(double value);
    virtual HRESULT GetValue(double& value) const;
    // Stores without the flag and without the loader, then posts event 9.
    virtual HRESULT UpdateValue(double value);
    virtual bool HasMinValue();
    virtual HRESULT SetMinValue(double minimum);
    virtual HRESULT GetMinValue(double& minimum) const;
    virtual bool HasMaxValue();
    virtual HRESULT SetMaxValue(double maximum);
    virtual HRESULT GetMaxValue(double& maximum) const;
    // Any number is stored, 0 and values outside the table included.
    virtual HRESULT SetPhysicalQuantity(ZEBTQPhysicalQuantity::Enum quantity);
    virtual ZEBTQPhysicalQuantity::Enum GetPhysicalQuantity();
    virtual HRESULT SetType(ZEBTQVariableType::Enum type);
    virtual ZEBTQVariableType::Enum GetType();
    virtual bool HasStartingValue();
    virtual HRESULT SetStartingValue(double value);
    virtual HRESULT GetStartingValue(double& value) const;

    // Null: reported, E_FAIL. Not linked: S_FALSE.
    HRESULT RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);
    bool HasRestitutionOnMinLimit();
    bool HasRestitutionOnMaxLimit();
    HRESULT GetRestitutionOnMinLimit(double& restitution) const;
    HRESULT GetRestitutionOnMaxLimit(double& restitution) const;
    HRESULT SetRestitutionOnMinLimit(double restitution);
    HRESULT SetRestitutionOnMaxLimit(double restitution);

protected:
    ZEBTQVariable();
    // Copies the value, the bounds, the restitutions with their flags, the quantity and the type;
    // not the entity part, the starting value or the links.
    ZEBTQVariable(const ZEBTQVariable& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQVariable() override;

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    double m_value = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_minRestitution = 0.0;
    double m_maxRestitution = 0.0;
    double m_startingValue = 0.0;
    bool m_hasValue = false;
    bool m_hasMinimum = false;
    bool m_hasMaximum = false;
    bool m_hasMinRestitution = false;
    bool m_hasMaxRestitution = false;
    bool m_hasStartingValue = false;
    ZEBTQPhysicalQuantity::Enum m_quantity = ZEBTQPhysicalQuantity::NoPhysicalQuantity;
    ZEBTQVariableType::Enum m_type = ZEBTQVariableType::Free;
    ZEBTQLinkList<ZEBTQConstraint> m_constraints;
};
