// A support ties parameters to the entity that they are about.
#pragma once

#include "ZEBTQEntities/ZEBTQEntity.h"

// Points at one target entity of any kind. Written as "Support" with the entity part and, when a
// target is set, a "Target" reference. Orphaning leaves the target and the parameters listing it
// alone. The support does not hold its target (the target is never told, and nothing undoes the
// link): a target that is freed reads as none.
class ZEBTQ_API ZEBTQSupport : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQSupport, ZEBTQEntity)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQSupport)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // A null handle clears the target. The target is not told.
    HRESULT SetTarget(const QELSharedHandle<ZEBTQEntity>& target);
    // E_FAIL and null when there is no target.
    HRESULT GetTarget(QELSharedHandle<ZEBTQEntity>& target) const;

protected:
    ZEBTQSupport();
    // The copy starts from a new entity part and no target.
    ZEBTQSupport(const ZEBTQSupport& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQSupport() override;

private:
    ZEBTQEntityPointer m_target;
};
