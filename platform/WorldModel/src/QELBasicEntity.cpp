#include "WorldModel/QELBasicEntity.h"

#include "QELWorldModelControls.h"

#include <algorithm>

QEL_DEFINE_PLATFORM_CLASS(QELBasicEntity, QELExtendibleObject, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A07")
QEL_DEFINE_PLATFORM_CLASS(QELBasicWorld, QELBasicEntity, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A08")

QELBasicEntity::~QELBasicEntity() {
    clearChildren();
}

void QELBasicEntity::clearChildren() {
    std::list<QELSharedHandle<QELBasicEntity>> children;
    children.swap(m_children);
    m_childIndex.clear();
    for (const auto& child : children)
        child->m_parent = nullptr;
}

std::u16string QELBasicEntity::getEntityName(int mode, char16_t separator) const {
    if (mode == 0)
        return m_name;
    std::vector<const QELBasicEntity*> path;
    for (const QELBasicEntity* at = this; at; at = at->m_parent)
        path.push_back(at);
    std::u16string name;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!name.empty() || it != path.rbegin())
            name += separator;
        name += (*it)->m_name;
    }
    return name;
}

bool QELBasicEntity::addLogicalChild(const QELSharedHandle<QELBasicEntity>& child) {
    if (!child || m_childIndex.count(child.get()))
        return false;
    for (const QELBasicEntity* at = this; at; at = at->m_parent)
        if (at == child.get())
            return false;
    const QELSharedHandle<QELBasicEntity> keep(child);
    if (child->m_parent)
        child->m_parent->removeLogicalChild(keep);
    m_children.push_back(keep);
    m_childIndex.emplace(child.get(), std::prev(m_children.end()));
    child->m_parent = this;
    return true;
}

bool QELBasicEntity::removeLogicalChild(const QELSharedHandle<QELBasicEntity>& child) {
    const auto found = child ? m_childIndex.find(child.get()) : m_childIndex.end();
    if (found == m_childIndex.end())
        return false;
    child->m_parent = nullptr;
    const auto position = found->second;
    m_childIndex.erase(found);
    m_children.erase(position);
    return true;
}

bool QELBasicEntity::hasLogicalChild(const QELSharedHandle<QELBasicEntity>& child) const {
    return child && m_childIndex.count(child.get()) != 0;
}

std::vector<QELSharedHandle<QELBasicEntity>> QELBasicEntity::getLogicalChildren() const {
    return {m_children.begin(), m_children.end()};
}

QELSharedHandle<QELBasicEntity> QELBasicEntity::getLogicalParent() const {
    return QELSharedHandle<QELBasicEntity>(m_parent);
}

QELSharedHandle<QELBasicWorld> QELBasicEntity::getWorld() const {
    const QELBasicEntity* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return QELSharedHandle<QELBasicWorld>(dynamic_cast<QELBasicWorld*>(const_cast<QELBasicEntity*>(root)));
}

std::u16string QELBasicEntity::getEntityTypeName() const {
    return u"BasicEntity";
}
void QELBasicEntity::clearHistory() {}
double QELBasicEntity::getSimulationTime() const {
    return 0.0;
}
void QELBasicEntity::resetEntity() {}

void QELBasicEntity::orphanObject() {
    if (m_parent) {
        // The parent may hold the last reference: keep this entity while it leaves.
        const QELSharedHandle<QELBasicEntity> self(this);
        m_parent->removeLogicalChild(self);
    }
    QELExtendibleObject::orphanObject();
}

QELWorldModelControls& QELProcessWorldModelControls() {
    static QELWorldModelControls controls;
    return controls;
}

QELSharedHandle<QELBasicWorld> QELBasicWorld::create(const std::u16string& name) {
    if (QELProcessWorldModelControls().refuseBasicWorlds)
        return {};
    QELSharedHandle<QELBasicWorld> world(new QELBasicWorld());
    world->setEntityName(name);
    return world;
}

QELSharedHandle<QELBasicWorld> QELBasicWorld::getWorld() const {
    return QELSharedHandle<QELBasicWorld>(const_cast<QELBasicWorld*>(this));
}
