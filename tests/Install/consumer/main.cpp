// A host outside the project: it sees only the installed headers and library.
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <cstdio>

static_assert(__cplusplus >= 202002L, "the package asks for C++20");

namespace {
class Writer : public ZEBTQSerializer {
public:
    HRESULT Open(const std::u16string&) override { return S_OK; }
    HRESULT Close() override { return S_OK; }
    ZEBTQSerializer* CreateChild() override { return new Writer; }
    std::uint64_t children() const { return GetElementCount(); }
};
} // namespace

int main() {
    auto basicWorld = QELBasicWorld::create(u"BasicWorld");
    auto world = ZEBTQWorld::create(basicWorld);
    QELSharedHandle<ZEBTQEntity> entity;
    if (FAILED(ZEBTQFactory::Create("ZEBTQParameter", entity)))
        return 1;
    basicWorld->addLogicalChild(entity);
    QELSharedHandle<ZEBTQWorld> found;
    if (FAILED(entity->GetWorld(found)) || !(found == world))
        return 2;
    Writer root;
    ZEBTQSerializer* element = nullptr;
    root.AddElement(u"Parameter", element);
    entity->Serialize(element);
    if (root.children() != 1)
        return 3;
    QELSharedHandle<ZEBTQParameter> parameter = entity;
    std::printf("consumer: ok (%s)\n", parameter->getClassName());
    // The world's globals hold each other: destroying the world lets them go.
    ZEBTQWorld::destroy(world);
    return 0;
}
