// A small host: it builds a few entities, writes them into a serialization tree of its own and
// prints that tree.
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <cstdio>
#include <string>

namespace {

// The host's writer node: it keeps the tree in memory and prints it as indented text.
class PrintingWriter : public ZEBTQSerializer {
public:
    HRESULT Open(const std::u16string&) override { return S_OK; }
    HRESULT Close() override { return S_OK; }
    ZEBTQSerializer* CreateChild() override { return new PrintingWriter; }

    void print(int depth = 0) {
        for (std::uint64_t i = 0; i < GetElementCount(); ++i) {
            auto* child = static_cast<PrintingWriter*>(GetElement(static_cast<int>(i)));
            std::printf("%*s<%s", depth * 2, "", utf8(child->GetId()).c_str());
            for (std::uint64_t a = 0; a < child->GetAttributeCount(); ++a)
                std::printf(" %s=\"%s\"", utf8(child->GetAttributeId(static_cast<int>(a))).c_str(),
                            utf8(child->GetAttributeValues(static_cast<int>(a))).c_str());
            std::printf(">\n");
            child->print(depth + 1);
        }
    }

private:
    static std::string utf8(const std::u16string& text) { return ZEBToUTF8(text); }
};

} // namespace

int main() {
    auto basicWorld = QELBasicWorld::create(u"BasicWorld");
    auto world = ZEBTQWorld::create(basicWorld);

    // A parameter forest: "Design" with the children "Length" and "Width".
    auto design = ZEBTQParameter::create(u"Design");
    auto length = ZEBTQParameter::create(u"Length");
    auto width = ZEBTQParameter::create(u"Width");
    design->AddChild(length);
    design->AddChild(width);
    QELSharedHandle<ZEBTQEntity> status;
    ZEBTQFactory::Create("ZEBTQState", status);
    status->setEntityName(u"Status");
    design->AddState(status);

    PrintingWriter root;
    // Each entity's element is named after its class without the prefix.
    for (const QELSharedHandle<ZEBTQEntity>& entity : {QELSharedHandle<ZEBTQEntity>(design), status}) {
        ZEBTQSerializer* element = nullptr;
        root.AddElement(ZEBFromUTF8(entity->getClassName() + 5), element);
        entity->Serialize(element);
    }
    root.print();

    QELSharedVector<ZEBTQParameter> forest;
    QELSharedHandle<ZEBTQEntity> holder = ZEBTQParameter::create(u"Holder");
    holder->AddParameter(design);
    holder->GetAllParameters(forest);
    std::printf("parameter forest of Holder: %zu parameters\n", forest.size());
    return 0;
}
