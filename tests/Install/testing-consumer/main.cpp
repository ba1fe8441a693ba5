// A host's test outside the project: it runs the process in the development stage, catches the
// library's reports through the abend handler, and makes a world-model body refuse its placement.
#include <ZEBTQEntities/ZEBTQEntities.h>

#include "Testing/QELTestBody3D.h"
#include "Testing/ZEBSystemTesting.h"

#include <cstdio>
#include <string>

int main() {
    ZEBSetDevelopmentStage(1);
    int reports = 0;
    ZEBSetAbendHandler([&reports](const std::string&) { ++reports; });

    QELSharedHandle<ZEBTQEntity> entity;
    if (SUCCEEDED(ZEBTQFactory::Create("NoSuchClass", entity)) || reports != 1)
        return 1;

    auto steered = QELTestBody3D::create(u"0123456789ABCDEFGHCrank");
    steered->setSetPositionResult(E_FAIL);
    QELSharedHandle<QELBasicBody3D> worldModelBody = steered;
    auto body = ZEBTQBody::create(u"Crank");
    body->SetWDMBody(worldModelBody);
    ZEBMathTransformation shifted;
    shifted.SetVector(ZEBMathVector(1, 2, 3));
    // The world model's refusal is reported; the body keeps its own placement.
    if (FAILED(body->SetPosition(shifted, 1)) || steered->getSetPositionCallCount() != 1 || reports != 2)
        return 2;
    ZEBTQBody::destroy(body);
    ZEBSetAbendHandler({});
    std::printf("consumer: ok (testing)\n");
    return 0;
}
