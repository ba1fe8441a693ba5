// A constraint that leaves no degree of freedom.
#pragma once

#include "ZEBTQEntities/ZEBTQConstraint.h"

// Nothing beyond the constraint base: written as "ZeroDoF" holding the constraint part.
class ZEBTQ_API ZEBTQ0DoF : public ZEBTQConstraint {
    ZEBTQ_DECLARE_CLASS(ZEBTQ0DoF, ZEBTQConstraint)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQ0DoF)
public:
    // Adds "ZeroDoF" under `node` and writes the constraint part into it. A null node, an element that
    // cannot be added or a constraint part that fails: reported, E_FAIL.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    // Reads the constraint part from the next "ZeroDoF" child of `node`. A null node, no such child or a
    // constraint part that fails: reported, E_FAIL.
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

protected:
    ZEBTQ0DoF();
    // The copy step completes the constraint part.
    ZEBTQ0DoF(const ZEBTQ0DoF& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQ0DoF() override;
};
