// A small host: it builds a slider-crank mechanism, saves it as an XML file through the example XML
// host, loads the file into a new world, saves that world again and checks that both files are the
// same. Usage: zebtq_demo [folder]: the two files, zebtq_demo_model.xml and
// zebtq_demo_model.again.xml, go into the folder (default: the build folder the demo was built in).
// The demo reads only the file it wrote; a path that is not a folder is refused, never written over.
#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A model and everything the host made for it. Linked entities hold each other, so the host destroys
// them (and the world) when it is done.
struct Mechanism {
    QELSharedHandle<QELBasicWorld> basicWorld = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basicWorld);
    std::vector<QELSharedHandle<ZEBTQEntity>> made;

    ~Mechanism() {
        for (auto& entity : made)
            ZEBTQEntity::destroy(entity);
        ZEBTQWorld::destroy(world);
    }
    template <class Kind, class T> QELSharedHandle<T> add(QELSharedHandle<T> entity) {
        world->Add<Kind>(QELSharedHandle<Kind>(entity));
        made.push_back(entity);
        return entity;
    }
    // Loaded entities belong to this mechanism too.
    template <class Kind> void adoptRegistered() {
        for (int i = 0; i < world->Count<Kind>(); ++i) {
            QELSharedHandle<Kind> entity;
            world->Get<Kind>(i, entity);
            made.push_back(entity);
        }
    }
};

// A quarter turn about z followed by a translation.
ZEBMathTransformation quarterTurn(double x, double y) {
    return ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(x, y, 0));
}

void build(Mechanism& m) {
    const char16_t* names[] = {u"Crank", u"Rod", u"Slider"};
    const double masses[] = {0.5, 1.25, 2.0};
    auto design = m.add<ZEBTQAttribute>(ZEBTQParameter::create(u"Design"));
    for (int i = 0; i < 3; ++i) {
        auto body = m.add<ZEBTQBody>(ZEBTQBody::create(names[i]));
        body->SetPosition(quarterTurn(0.25 * i, 0.5), 0);
        body->SetMass(masses[i]);
        body->SetCenterOfGravity(ZEBMathPoint(0.125, 0, 0));
        body->SetInertiaMatrix(ZEBMath3x3Matrix(0.5, 0, 0, 0, 0.75, 0, 0, 0, 1));

        auto frame = m.add<ZEBTQGeometry>(ZEBTQAxisSystem::create(std::u16string(names[i]) + u"Frame"));
        frame->SetAxisSystem(ZEBMathAxis(ZEBMathPoint(0.25 * i, 0, 0), ZEBMathVector(1, 0, 0),
                                         ZEBMathVector(0, 1, 0), ZEBMathVector(0, 0, 1)));
        auto pin = m.add<ZEBTQGeometry>(ZEBTQPoint::create(std::u16string(names[i]) + u"Pin"));
        pin->SetPoint(ZEBMathPoint(0.25 * (i + 1), 0, 0));
        for (const QELSharedHandle<ZEBTQGeometry>& g :
             {QELSharedHandle<ZEBTQGeometry>(frame), QELSharedHandle<ZEBTQGeometry>(pin)}) {
            body->AddGeometry(g);
            g->SetBody(body);
        }
    }
    auto ground = m.add<ZEBTQGeometry>(ZEBTQPlane::create(u"Ground"));
    ground->SetPlane(ZEBMathPlane(ZEBMathPoint(0, 0, 0), ZEBMathVector(0, 0, 1)));

    auto length = m.add<ZEBTQValue>(ZEBTQConstant::create(u"CrankLength"));
    length->SetValue(0.25);
    length->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    auto crankLength = m.add<ZEBTQAttribute>(ZEBTQParameter::create(u"CrankLengthParameter"));
    crankLength->AddValue(length);
    design->AddChild(crankLength);

    auto angle = m.add<ZEBTQVariable>(ZEBTQVariable::create(u"CrankAngle"));
    angle->SetValue(0.0);
    angle->SetMinValue(-3.125);
    angle->SetMaxValue(3.125);
    angle->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Angle);
    angle->SetType(ZEBTQVariableType::Controlled);

    // Loading registers each kind in identifier order: identifiers that sort in the order the
    // entities were made let the loaded model be written back exactly as it was.
    QELSharedHandle<ZEBTQBody> globalBody;
    QELSharedHandle<ZEBTQAxisSystem> globalAxes;
    QELSharedHandle<ZEBTQVariable> globalTime;
    m.world->GetGlobalBody(globalBody);
    m.world->GetGlobalAxisSystem(globalAxes);
    m.world->GetGlobalTime(globalTime);
    std::vector<QELSharedHandle<ZEBTQEntity>> all{globalBody, globalAxes, globalTime};
    all.insert(all.end(), m.made.begin(), m.made.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "e%03zu", i);
        all[i]->SetIdentifier(ZEBFromUTF8(id));
    }
}

bool save(const ZEBTQWorld& world, const std::string& path) {
    zebtq_xml::XmlWriterNode root;
    if (FAILED(world.Serialize(&root)) || FAILED(root.Open(ZEBFromUTF8(path))) || FAILED(root.Close())) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), root.lastError().c_str());
        return false;
    }
    return true;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [folder]\n", argv[0]);
        return 1;
    }
    const std::filesystem::path folder = argc > 1 ? argv[1] : ZEBTQ_DEMO_OUTPUT_DIR;
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) {
        std::fprintf(stderr, "%s is not a folder: give the folder to write the demo's two files into\n",
                     folder.string().c_str());
        return 1;
    }
    const std::string path = (folder / "zebtq_demo_model.xml").string();
    const std::string again = (folder / "zebtq_demo_model.again.xml").string();

    Mechanism original;
    build(original);
    if (!save(*original.world, path))
        return 1;

    Mechanism loaded;
    zebtq_xml::XmlReaderNode reader;
    if (FAILED(reader.Load(ZEBFromUTF8(path)))) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), reader.lastError().c_str());
        return 1;
    }
    try {
        if (FAILED(loaded.world->Deserialize(&reader))) {
            std::fprintf(stderr, "%s holds no model\n", path.c_str());
            return 1;
        }
    } catch (const QELException& error) {
        std::fprintf(stderr, "%s refers to an entity of the wrong kind: %s\n", path.c_str(), error.what());
        return 1;
    }
    loaded.adoptRegistered<ZEBTQBody>();
    loaded.adoptRegistered<ZEBTQGeometry>();
    loaded.adoptRegistered<ZEBTQVariable>();
    loaded.adoptRegistered<ZEBTQValue>();
    loaded.adoptRegistered<ZEBTQAttribute>();
    if (!save(*loaded.world, again))
        return 1;

    const bool same = contents(path) == contents(again);
    std::printf("model written to %s\n", path.c_str());
    std::printf("  bodies %d, geometries %d, variables %d, values %d, attributes %d\n",
                loaded.world->GetBodyCount(), loaded.world->Count<ZEBTQGeometry>(),
                loaded.world->Count<ZEBTQVariable>(), loaded.world->Count<ZEBTQValue>(),
                loaded.world->Count<ZEBTQAttribute>());
    for (int i = 0; i < loaded.world->GetBodyCount(); ++i) {
        QELSharedHandle<ZEBTQBody> body;
        loaded.world->Get<ZEBTQBody>(i, body);
        double mass = 0;
        body->GetMass(mass);
        std::printf("  body %-12s mass %-5g geometries %d%s\n", ZEBToUTF8(body->getEntityName(0)).c_str(),
                    mass, body->GetGeometryCount(), body->IsFixed() ? "  (fixed)" : "");
    }
    std::printf("loaded and written again to %s: %s\n", again.c_str(), same ? "identical" : "DIFFERENT");
    return same ? 0 : 2;
}
