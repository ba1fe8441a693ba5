// Entities and worlds of the world model.
#pragma once

#include "ObjectModel/QELExtension.h"

#include <cstdint>
#include <string>
#include <vector>

class QELBasicWorld;

// A named entity of the world model, placed in a tree of logical children whose root is a basic
// world. A parent owns its children (one handle each); a child's pointer to its parent does not
// own. Looking a child up and removing it are constant-time: a child knows its parent and its slot
// in the parent's list, and a child removed leaves an empty slot until the empty slots are half of
// the list.
class ZEB_PLATFORM_API QELBasicEntity : public QELExtendibleObject {
    QEL_DECLARE_PLATFORM_CLASS(QELBasicEntity)
public:
    // Separates the names of a path in the external form of a name.
    static constexpr char16_t ExternalNameSeparator = u'/';

    // Mode 0: the entity's own name. Any other mode: the names from the root of its tree down to
    // the entity, joined by `separator`.
    std::u16string getEntityName(int mode = 0, char16_t separator = ExternalNameSeparator) const;
    void setEntityName(const std::u16string& name) { m_name = name; }

    // Adds `child` at the end of the logical children, taking it from a parent it had. False for a
    // null child, this entity itself, one of its ancestors, or a child already here.
    bool addLogicalChild(const QELSharedHandle<QELBasicEntity>& child);
    // False when `child` is not a logical child of this entity.
    bool removeLogicalChild(const QELSharedHandle<QELBasicEntity>& child);
    bool hasLogicalChild(const QELSharedHandle<QELBasicEntity>& child) const;
    int getLogicalChildCount() const { return static_cast<int>(m_children.size() - m_emptySlots); }
    // The logical children in the order of addition.
    std::vector<QELSharedHandle<QELBasicEntity>> getLogicalChildren() const;
    QELSharedHandle<QELBasicEntity> getLogicalParent() const;

    // The basic world at the root of the entity's tree (itself for a world), or null.
    virtual QELSharedHandle<QELBasicWorld> getWorld() const;

    virtual std::u16string getEntityTypeName() const;
    virtual void clearHistory();
    virtual double getSimulationTime() const;
    virtual void resetEntity();

protected:
    QELBasicEntity() = default;
    // A copy has the name of the source, no parent and no children.
    QELBasicEntity(const QELBasicEntity& other) : QELExtendibleObject(other), m_name(other.m_name) {}
    ~QELBasicEntity() override;
    // Leaves the logical parent, then the extendible object's orphaning.
    void orphanObject() override;

private:
    void clearChildren();
    // Closes the empty slots of the children, keeping their order.
    void compactChildren();

    std::u16string m_name;
    QELBasicEntity* m_parent = nullptr;
    std::uint32_t m_slot = 0;                                // this entity's slot in its parent's children
    std::uint32_t m_emptySlots = 0;                          // slots of m_children left empty by a removal
    std::vector<QELSharedHandle<QELBasicEntity>> m_children; // in order of addition
};

// The root of a tree of entities.
class ZEB_PLATFORM_API QELBasicWorld : public QELBasicEntity {
    QEL_DECLARE_PLATFORM_CLASS(QELBasicWorld)
public:
    static QELSharedHandle<QELBasicWorld> create(const std::u16string& name);
    QELSharedHandle<QELBasicWorld> getWorld() const override;

protected:
    QELBasicWorld() = default;
};
