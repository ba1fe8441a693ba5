/*
 * Keeps the two sides of a binding in step: the extendible object's list of owning handles and
 * each extension's plain pointer back. bindExtension makes, moves or replaces a link, while
 * unbindAll cuts them all when the extendible object is orphaned or destroyed. Lookups scan the
 * list by class identifier. Code that changes one side must change the other, or a back pointer
 * could outlive its object.
 */
#include "ObjectModel/QELExtension.h"

#include <algorithm>

QEL_DEFINE_PLATFORM_CLASS(QELExtendibleObject, QELNotificationAgent, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A05")
QEL_DEFINE_PLATFORM_CLASS(QELExtensionObject, QELNotificationAgent, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A06")

bool QELExtendibleObject::hasExtension(const QELUUID& classID) const {
    return !getExtension(classID).isNull();
}

QELSharedHandle<QELExtensionObject> QELExtendibleObject::getExtension(const QELUUID& classID) const {
    for (const auto& extension : m_extensions)
        if (extension->getClassID() == classID)
            return extension;
    return {};
}

void QELExtendibleObject::unbindAll() {
    // The extensions may go with their last handle here; take them out of the list first.
    std::vector<QELSharedHandle<QELExtensionObject>> extensions;
    extensions.swap(m_extensions);
    for (const auto& extension : extensions)
        extension->m_extendible = nullptr;
}

// Extensions may outlive this object through handles held elsewhere, so their back pointers are
// cleared before it goes.
QELExtendibleObject::~QELExtendibleObject() {
    unbindAll();
}

void QELExtendibleObject::orphanObject() {
    unbindAll();
    QELNotificationAgent::orphanObject();
}

void QELExtensionObject::bindExtension(const QELSharedHandle<QELExtendibleObject>& extendible) {
    if (!extendible && !m_extendible)
        return;
    // Holds this extension while it moves: the old list may hold its only reference.
    const QELSharedHandle<QELExtensionObject> self(this);
    // Rebinding to the same object passes through here too, so the extension gives up its place
    // and goes to the end of the list.
    if (m_extendible) {
        auto& list = m_extendible->m_extensions;
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
        m_extendible = nullptr;
    }
    if (!extendible)
        return;
    auto& list = extendible->m_extensions;
    for (auto& bound : list) {
        if (bound->getClassID() == getClassID()) {
            // Cleared before the assignment below, which may drop the last handle to the replaced
            // extension. The new one takes over its position in the list.
            bound->m_extendible = nullptr;
            bound = self;
            m_extendible = extendible.get();
            return;
        }
    }
    list.push_back(self);
    m_extendible = extendible.get();
}

QELSharedHandle<QELExtendibleObject> QELExtensionObject::getExtendible() const {
    return QELSharedHandle<QELExtendibleObject>(m_extendible);
}

QELDynamicObject* QELExtensionObject::duplicateObject(CopyMode mode,
                                                      QELSharedHandle<QELNotificationAgent>) const {
    return _duplicateObject(mode);
}

QELExtensionObject::~QELExtensionObject() = default;

void QELExtensionObject::orphanObject() {
    bindExtension(nullptr);
    QELNotificationAgent::orphanObject();
}
