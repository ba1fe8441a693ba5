#include "ZEBTQEntities/ZEBTQWorld.h"

const QELUUID ZEBTQWorld::ClassID_{"55300D4C-9209-42f6-B898-33199D1A691B"};
const QELClassInfo ZEBTQWorld::ClassInfo_{"ZEBTQWorld", typeid(ZEBTQWorld), sizeof(ZEBTQWorld),
                                          &ZEBTQWorld::_CreateObject, &QELExtensionObject::ClassInfo_};

const QELUUID& ZEBTQWorld::ClassID() {
    return ClassID_;
}
const QELClassInfo& ZEBTQWorld::ClassInfo() {
    return ClassInfo_;
}
const char* ZEBTQWorld::ClassName() {
    return ClassInfo_.getClassName();
}
const char* ZEBTQWorld::getClassName() const {
    return ClassName();
}
const QELClassInfo& ZEBTQWorld::getClassInfo() const {
    return ClassInfo_;
}
bool ZEBTQWorld::isInstanceOf(const QELClassInfo& info) const {
    return ClassInfo_.isInstanceOf(info);
}
bool ZEBTQWorld::isDerivedFrom(const QELClassInfo& info) const {
    return ClassInfo_.isDerivedFrom(info);
}
const QELUUID& ZEBTQWorld::getClassID() const {
    return ClassID_;
}

ZEBTQWorld::ZEBTQWorld() = default;
ZEBTQWorld::ZEBTQWorld(const ZEBTQWorld& other, QELDynamicObject::CopyMode) : QELExtensionObject(other) {}
ZEBTQWorld::~ZEBTQWorld() = default;

QELDynamicObject* ZEBTQWorld::_CreateObject() {
    return new ZEBTQWorld();
}
QELDynamicObject* ZEBTQWorld::_replicateObject() const {
    return new ZEBTQWorld();
}
QELDynamicObject* ZEBTQWorld::_duplicateObject(QELDynamicObject::CopyMode mode) const {
    return new ZEBTQWorld(*this, mode);
}

QELSharedHandle<ZEBTQWorld> ZEBTQWorld::CreateObject(QELSharedHandle<QELBasicWorld> basicWorld) {
    QELSharedHandle<ZEBTQWorld> world(new ZEBTQWorld());
    world->bindExtension(QELSharedHandle<QELExtendibleObject>(basicWorld));
    return world;
}

QELSharedHandle<ZEBTQWorld> ZEBTQWorld::create(QELSharedHandle<QELBasicWorld> basicWorld) {
    return CreateObject(std::move(basicWorld));
}

void ZEBTQWorld::DestroyObject(QELSharedHandle<ZEBTQWorld> world) {
    if (world)
        QELSharedHandle<ZEBTQWorld>(world, 2)->orphanObject();
}

void ZEBTQWorld::destroy(QELSharedHandle<ZEBTQWorld>& world) {
    if (!world)
        return;
    QELSharedHandle<ZEBTQWorld>(world, 2)->orphanObject();
    world.detach();
}

void ZEBTQWorld::orphanObject() {
    if (isOrphaned())
        return;
    orphanMembers();
    QELExtensionObject::orphanObject();
}

void ZEBTQWorld::orphanMembers() {}
