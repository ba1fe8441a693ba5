/*
 * Keeps a tree in which a parent's list of handles and each child's parent pointer and slot number
 * change together. Adding first takes the child out of its former parent; removing blanks its slot
 * and closes the gaps later. Path names and the world are found by walking the parent pointers up
 * to the root.
 */
#include "WorldModel/QELBasicEntity.h"

#include "QELWorldModelControls.h"

#include <algorithm>
#include <stdexcept>

QEL_DEFINE_PLATFORM_CLASS(QELBasicEntity, QELExtendibleObject, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A07")
QEL_DEFINE_PLATFORM_CLASS(QELBasicWorld, QELBasicEntity, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A08")

QELBasicEntity::~QELBasicEntity() {
    clearChildren();
}

// The list is swapped out first, so that a child destroyed with its last handle finds this entity
// already empty. Children held elsewhere live on with a null parent instead of a dangling one.
void QELBasicEntity::clearChildren() {
    std::vector<QELSharedHandle<QELBasicEntity>> children;
    children.swap(m_children);
    m_emptySlots = 0;
    for (const auto& child : children)
        if (child)
            child->m_parent = nullptr;
}

// For the slots A, empty, C: A keeps slot 0, C gets slot 1 and the list is cut to two. The slot
// numbers must follow the moves, since removal finds a child by its number.
void QELBasicEntity::compactChildren() {
    std::size_t kept = 0;
    for (auto& child : m_children) {
        if (!child)
            continue;
        child->m_slot = static_cast<std::uint32_t>(kept);
        m_children[kept++] = std::move(child);
    }
    m_children.resize(kept);
    m_emptySlots = 0;
}

std::u16string QELBasicEntity::getEntityName(int mode, char16_t separator) const {
    if (mode == 0)
        return m_name;
    std::vector<const QELBasicEntity*> path;
    for (const QELBasicEntity* at = this; at; at = at->m_parent)
        path.push_back(at);
    std::u16string name;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        // The second test keeps the separator after an unnamed root: an empty root name with a
        // child A gives "/A".
        if (!name.empty() || it != path.rbegin())
            name += separator;
        name += (*it)->m_name;
    }
    return name;
}

bool QELBasicEntity::addLogicalChild(const QELSharedHandle<QELBasicEntity>& child) {
    if (!child || child->m_parent == this)
        return false;
    // The walk starts at this entity, so it refuses the entity itself as well as its ancestors,
    // either of which would close a cycle of owning handles.
    for (const QELBasicEntity* at = this; at; at = at->m_parent)
        if (at == child.get())
            return false;
    if (m_children.size() >= UINT32_MAX)
        throw std::length_error("too many logical children");
    // Holds the child while it is in neither parent's list.
    const QELSharedHandle<QELBasicEntity> keep(child);
    if (child->m_parent)
        child->m_parent->removeLogicalChild(keep);
    m_children.push_back(keep);
    child->m_slot = static_cast<std::uint32_t>(m_children.size() - 1);
    child->m_parent = this;
    return true;
}

bool QELBasicEntity::removeLogicalChild(const QELSharedHandle<QELBasicEntity>& child) {
    if (!child || child->m_parent != this)
        return false;
    // The parent test above is what makes the child's slot number valid in this list.
    child->m_parent = nullptr;
    const std::size_t slot = child->m_slot;
    // The list's handle goes last, once the list is whole again: it may be the last one.
    const QELSharedHandle<QELBasicEntity> removed = std::move(m_children[slot]);
    // Removing the last child also drops the empty slots before it, so a list that is not empty
    // ends with a live child.
    if (slot + 1 == m_children.size()) {
        m_children.pop_back();
        while (!m_children.empty() && !m_children.back()) {
            m_children.pop_back();
            --m_emptySlots;
        }
    } else if (++m_emptySlots > 8 && 2 * std::size_t{m_emptySlots} > m_children.size()) {
        // Needs at least 9 empty slots that are more than half of the list: 9 of 17 compacts (18 >
        // 17), 9 of 18 does not.
        compactChildren();
    }
    return true;
}

bool QELBasicEntity::hasLogicalChild(const QELSharedHandle<QELBasicEntity>& child) const {
    return child && child->m_parent == this;
}

std::vector<QELSharedHandle<QELBasicEntity>> QELBasicEntity::getLogicalChildren() const {
    std::vector<QELSharedHandle<QELBasicEntity>> children;
    children.reserve(m_children.size() - m_emptySlots);
    for (const auto& child : m_children)
        if (child)
            children.push_back(child);
    return children;
}

QELSharedHandle<QELBasicEntity> QELBasicEntity::getLogicalParent() const {
    return QELSharedHandle<QELBasicEntity>(m_parent);
}

QELSharedHandle<QELBasicWorld> QELBasicEntity::getWorld() const {
    // A tree whose root is no basic world fails the cast and gives null.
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
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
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
