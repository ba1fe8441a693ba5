// The container of one model, bound as an extension to a basic world of the world model.
#pragma once

#include "ObjectModel/QELExtension.h"
#include "ObjectModel/QELSharedHandle.h"
#include "WorldModel/QELBasicEntity.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// A world is not an entity: it is an extension of the basic world that the host creates first,
// found again there by its class identifier. Entities in the basic world's tree find it through
// ZEBTQEntity::GetWorld.
class ZEBTQ_API ZEBTQWorld : public QELExtensionObject {
public:
    static const QELUUID ClassID_;
    static const QELClassInfo ClassInfo_;
    static const QELUUID& ClassID();
    static const QELClassInfo& ClassInfo();
    static const char* ClassName();
    const char* getClassName() const override;
    const QELClassInfo& getClassInfo() const override;
    bool isInstanceOf(const QELClassInfo& info) const override;
    bool isDerivedFrom(const QELClassInfo& info) const override;
    const QELUUID& getClassID() const override;

    // A new world bound to `basicWorld` (bound to nothing when it is null).
    static QELSharedHandle<ZEBTQWorld> create(QELSharedHandle<QELBasicWorld> basicWorld);
    // Orphans the world (it leaves its basic world) and makes the handle null.
    static void destroy(QELSharedHandle<ZEBTQWorld>& world);

protected:
    ZEBTQWorld();
    ZEBTQWorld(const ZEBTQWorld& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQWorld() override;

    static QELSharedHandle<ZEBTQWorld> CreateObject(QELSharedHandle<QELBasicWorld> basicWorld);
    static void DestroyObject(QELSharedHandle<ZEBTQWorld> world);
    void orphanObject() override;

private:
    static QELDynamicObject* _CreateObject();
    QELDynamicObject* _replicateObject() const override;
    QELDynamicObject* _duplicateObject(QELDynamicObject::CopyMode mode) const override;
    void orphanMembers();
};
