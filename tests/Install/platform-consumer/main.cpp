// A host outside the project that works with the platform stand-in directly: the library and the
// host see the same platform objects (class information, live-object count).
#include <ZEBTQEntities/ZEBTQEntities.h>

#include "ObjectModel/QELDynamicObject.h"
#include "WorldModel/QELBasicBody3D.h"

#include <cstdio>

int main() {
    const auto liveBefore = QELDynamicObject::liveObjectCount();
    {
        auto basicWorld = QELBasicWorld::create(u"BasicWorld");
        auto world = ZEBTQWorld::create(basicWorld);
        QELSharedHandle<ZEBTQEntity> entity;
        if (FAILED(ZEBTQFactory::Create("ZEBTQBody", entity)))
            return 1;
        // Made by the library, counted by the platform that the host reads.
        if (QELDynamicObject::liveObjectCount() <= liveBefore)
            return 2;
        // The library's class chain ends in the class information the host sees.
        if (!entity->isDerivedFrom(QELDynamicObject::ClassInfo_) ||
            !entity->isDerivedFrom(QELBasicEntity::ClassInfo_))
            return 3;
        // A world-model body of the host, mirrored by a body of the library.
        auto worldModelBody = QELBasicBody3D::create(u"0123456789ABCDEFGHCrank");
        QELSharedHandle<ZEBTQBody> body = entity;
        body->SetWDMBody(worldModelBody);
        ZEBMathTransformation shifted;
        shifted.SetVector(ZEBMathVector(1, 2, 3));
        if (FAILED(body->SetPosition(shifted, 1)))
            return 4;
        ZEBMathTransformation placement;
        worldModelBody->GetPosition(placement);
        if (!(placement == shifted))
            return 5;
        ZEBTQBody::destroy(body);
        entity = nullptr;
        ZEBTQWorld::destroy(world);
    }
    if (QELDynamicObject::liveObjectCount() != liveBefore)
        return 6;
    std::printf("consumer: ok (platform)\n");
    return 0;
}
