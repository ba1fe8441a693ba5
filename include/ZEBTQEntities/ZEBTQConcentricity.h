// A concentricity constraint.
#pragma once

#include "ZEBTQEntities/ZEBTQConstraint.h"

// Nothing beyond the constraint base: written as "Concentricity" holding the constraint part.
class ZEBTQ_API ZEBTQConcentricity : public ZEBTQConstraint {
    ZEBTQ_DECLARE_CLASS(ZEBTQConcentricity, ZEBTQConstraint)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQConcentricity)
public:
    // Adds "Concentricity" under `node` and writes the constraint part into it. A null node, an element that
    // cannot be added or a constraint part that fails: reported, E_FAIL.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    // Reads the constraint part from the next "Concentricity" child of `node`. A null node, no such child or
    // a constraint part that fails: reported, E_FAIL.
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

protected:
    ZEBTQConcentricity();
    // The copy step completes the constraint part.
    ZEBTQConcentricity(const ZEBTQConcentricity& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQConcentricity() override;
};
