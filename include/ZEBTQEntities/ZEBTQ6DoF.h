// A constraint that leaves all six degrees of freedom.
#pragma once

#include "ZEBTQEntities/ZEBTQConstraint.h"

// Nothing beyond the constraint base: written as "SixDoF" holding the constraint part.
class ZEBTQ_API ZEBTQ6DoF : public ZEBTQConstraint {
    ZEBTQ_DECLARE_CLASS(ZEBTQ6DoF, ZEBTQConstraint)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQ6DoF)
public:
    // Adds "SixDoF" under `node` and writes the constraint part into it. A null node, an element that
    // cannot be added or a constraint part that fails: reported, E_FAIL.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    // Reads the constraint part from the next "SixDoF" child of `node`. A null node, no such child or a
    // constraint part that fails: reported, E_FAIL.
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

protected:
    ZEBTQ6DoF();
    // The copy step completes the constraint part.
    ZEBTQ6DoF(const ZEBTQ6DoF& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQ6DoF() override;
};
