#include "Common/ZEBTQLinkRoles.h"

#include <unordered_map>

namespace {
std::vector<ZEBTQRoleInfo>& roleInfos() {
    static std::vector<ZEBTQRoleInfo> infos;
    return infos;
}
} // namespace

const std::vector<ZEBTQRoleInfo>& ZEBTQLinkRoleInfos() {
    return roleInfos();
}

void ZEBTQRegisterRoleInfo(const ZEBTQRoleInfo& info) {
    roleInfos().push_back(info);
}

// Pointed-at entities ------------------------------------------------------------------------------

// What the pointers to one entity share: the entity, until it is freed.
struct ZEBTQPointedEntity {
    ZEBTQEntity* entity;
};

namespace {
// The cell of every entity that a pointer points at. Never destroyed, so that entities that outlive
// the process's static objects can still leave it.
std::unordered_map<const ZEBTQEntity*, std::shared_ptr<ZEBTQPointedEntity>>& cells() {
    static auto* table = new std::unordered_map<const ZEBTQEntity*, std::shared_ptr<ZEBTQPointedEntity>>;
    return *table;
}
} // namespace

void ZEBTQEntityPointer::set(const QELSharedHandle<ZEBTQEntity>& entity) {
    if (!entity) {
        m_cell.reset();
        return;
    }
    std::shared_ptr<ZEBTQPointedEntity>& cell = cells()[entity.get()];
    if (!cell) {
        cell = std::make_shared<ZEBTQPointedEntity>(ZEBTQPointedEntity{entity.get()});
        entity->m_pointedAt = true;
    }
    m_cell = cell;
}

QELSharedHandle<ZEBTQEntity> ZEBTQEntityPointer::get() const {
    // An entity whose count has dropped to zero is being freed.
    if (!m_cell || !m_cell->entity || m_cell->entity->getRefCount() <= 0)
        return {};
    return QELSharedHandle<ZEBTQEntity>(m_cell->entity);
}

void ZEBTQForgetPointersTo(const ZEBTQEntity* entity) {
    auto& table = cells();
    const auto found = table.find(entity);
    if (found == table.end())
        return;
    found->second->entity = nullptr;
    table.erase(found);
}
