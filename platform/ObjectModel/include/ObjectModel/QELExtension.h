// Extendible objects and the extension objects bound to them.
#pragma once

#include "ObjectModel/QELNotificationAgent.h"

#include <vector>

class QELExtensionObject;

// An object that extensions can be bound to. It owns its extensions (one handle each); an
// extension's pointer back to it does not own, so binding adds no reference cycle.
class ZEB_PLATFORM_API QELExtendibleObject : public QELNotificationAgent {
    QEL_DECLARE_PLATFORM_CLASS(QELExtendibleObject)
public:
    // Whether an extension whose class identifier is `classID` is bound to this object.
    bool hasExtension(const QELUUID& classID) const;
    // That extension, or a null handle.
    QELSharedHandle<QELExtensionObject> getExtension(const QELUUID& classID) const;
    int getExtensionCount() const { return static_cast<int>(m_extensions.size()); }

protected:
    QELExtendibleObject() = default;
    // A copy has no extensions.
    QELExtendibleObject(const QELExtendibleObject& other) : QELNotificationAgent(other) {}
    ~QELExtendibleObject() override;
    // Unbinds every extension, then the agent's orphaning.
    void orphanObject() override;

private:
    friend class QELExtensionObject;
    void unbindAll();
    std::vector<QELSharedHandle<QELExtensionObject>> m_extensions;
};

// An object bound to an extendible object, found there by its class identifier.
class ZEB_PLATFORM_API QELExtensionObject : public QELNotificationAgent {
    QEL_DECLARE_PLATFORM_CLASS(QELExtensionObject)
public:
    // Binds this extension to `extendible` (after unbinding it from the one it had); null only
    // unbinds. An extendible holds at most one extension of a class identifier: binding a second
    // one replaces the first.
    void bindExtension(const QELSharedHandle<QELExtendibleObject>& extendible);
    // The object this extension is bound to, or a null handle.
    QELSharedHandle<QELExtendibleObject> getExtendible() const;

    using QELNotificationAgent::duplicateObject;
    // The duplicate of this extension made for the given target; the target is the caller's to
    // bind the copy to.
    virtual QELDynamicObject* duplicateObject(CopyMode mode,
                                              QELSharedHandle<QELNotificationAgent> target) const;

protected:
    QELExtensionObject() = default;
    // A copy is bound to nothing.
    QELExtensionObject(const QELExtensionObject& other) : QELNotificationAgent(other) {}
    ~QELExtensionObject() override;
    // Unbinds from the extendible, then the agent's orphaning.
    void orphanObject() override;

private:
    friend class QELExtendibleObject;
    QELExtendibleObject* m_extendible = nullptr;
};
