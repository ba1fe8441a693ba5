/*
 * Implements the root of the object model: a count of live objects, answers about an object's
 * class, and the entry points for copying. The type queries read the static class info and
 * identifier defined here. replicateObject and duplicateObject each forward to an underscore-named
 * counterpart, and duplication ends in copyObject of the object's class info. Orphaning at this
 * level just sets a flag, so overrides with links to cut do that first and then call their base.
 */
#include "ObjectModel/QELDynamicObject.h"

#include <atomic>
#include <new>

namespace {
std::atomic<std::int64_t> liveObjects{0};
}

const QELUUID QELDynamicObject::ClassID_{"3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A01"};
const QELClassInfo QELDynamicObject::ClassInfo_{
    "QELDynamicObject", typeid(QELDynamicObject), sizeof(QELDynamicObject), nullptr, nullptr, nullptr};
QEL_DEFINE_PLATFORM_CLASS(QELCountedObject, QELDynamicObject, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A02")
QEL_DEFINE_PLATFORM_CLASS(QELSharedObject, QELCountedObject, "3C1E0F6A-2B7D-4E59-9A0C-7D5B8E1F2A03")

QELDynamicObject::QELDynamicObject() {
    ++liveObjects;
}
// Counts the copy too, since the destructor takes one off for every object however it was made.
// The source is not read, so its orphaned flag does not carry over.
QELDynamicObject::QELDynamicObject(const QELDynamicObject&) {
    ++liveObjects;
}
QELDynamicObject::~QELDynamicObject() {
    --liveObjects;
}

std::int64_t QELDynamicObject::liveObjectCount() {
    return liveObjects.load();
}

void* QELDynamicObject::operator new(std::size_t size) {
    return ::operator new(size);
}
void QELDynamicObject::operator delete(void* memory) noexcept {
    ::operator delete(memory);
}

const char* QELDynamicObject::getClassName() const {
    return ClassInfo_.getClassName();
}
const QELClassInfo& QELDynamicObject::getClassInfo() const {
    return ClassInfo_;
}
bool QELDynamicObject::isInstanceOf(const QELClassInfo& info) const {
    return ClassInfo_.isInstanceOf(info);
}
bool QELDynamicObject::isDerivedFrom(const QELClassInfo& info) const {
    return ClassInfo_.isDerivedFrom(info);
}
const QELUUID& QELDynamicObject::getClassID() const {
    return ClassID_;
}

void QELDynamicObject::orphanObject() {
    m_orphaned = true;
}

QELDynamicObject* QELDynamicObject::_replicateObject() const {
    return nullptr;
}
QELDynamicObject* QELDynamicObject::_duplicateObject(CopyMode mode) const {
    return getClassInfo().copyObject(*this, mode);
}
QELDynamicObject* QELDynamicObject::replicateObject() const {
    return _replicateObject();
}
QELDynamicObject* QELDynamicObject::duplicateObject(CopyMode mode) const {
    return _duplicateObject(mode);
}
