// Joints at scale: n revolute joints on the world's global body, each with a constraint that is
// linked to the global axis system and to one variable that every constraint shares. Every link is
// set on both sides, so the global body, the global axis system and the shared variable each hold n
// links. One size per process (run each size in processes of its own and take medians):
//
//   zebtq_joint_benchmark links N [--no-destroy]
//       per joint: linking both sides of its four links (body, constraint, axis system, variable);
//       then destroying the joints and constraints one by one in link order (each joint, then its
//       constraint), which undoes every link on both sides. --no-destroy skips the destruction and
//       the teardown, for sizes whose destruction the partners' lists make too slow to wait for.
//   zebtq_joint_benchmark world N
//       per joint: writing the world into the in-memory tree, copying the tree into a reader tree,
//       and loading it into a new world. The process ends without tearing the worlds down.
//
// Each prints one line: the step's figures in nanoseconds per joint.
#include "support/MemoryTree.h"

#include "ZEBTQEntities/ZEBTQ0DoF.h"

#include <ZEBTQEntities/ZEBTQEntities.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double nanosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct Joints {
    QELSharedHandle<QELBasicWorld> basicWorld = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basicWorld);
    QELSharedHandle<ZEBTQBody> ground;
    QELSharedHandle<ZEBTQAxisSystem> axes;
    QELSharedHandle<ZEBTQVariable> angle = ZEBTQVariable::create(u"Angle");
    std::vector<QELSharedHandle<ZEBTQJoint>> joints;
    std::vector<QELSharedHandle<ZEBTQConstraint>> constraints;

    explicit Joints(int n) {
        world->GetGlobalBody(ground);
        world->GetGlobalAxisSystem(axes);
        world->Add<ZEBTQVariable>(angle);
        joints.reserve(n);
        constraints.reserve(n);
        for (int i = 0; i < n; ++i) {
            joints.push_back(ZEBTQRevolute::create(u"Hinge"));
            constraints.push_back(ZEBTQ0DoF::create(u"Axis"));
        }
    }

    // Both sides of joint i's links.
    void link(int i) {
        const QELSharedHandle<ZEBTQJoint>& joint = joints[i];
        const QELSharedHandle<ZEBTQConstraint>& constraint = constraints[i];
        joint->LinkToBody(ground, ZEBTQBodyOrientation::Out);
        ground->LinkToJoint(joint);
        joint->AddConstraint(constraint);
        constraint->SetJoint(joint);
        constraint->LinkToGeometry(axes);
        axes->LinkToConstraint(constraint);
        constraint->LinkToVariable(angle);
        angle->LinkToConstraint(constraint);
    }

    void registerAll() {
        for (std::size_t i = 0; i < joints.size(); ++i) {
            world->Add<ZEBTQJoint>(joints[i]);
            world->Add<ZEBTQConstraint>(constraints[i]);
        }
    }
};

int links(int n, bool destroy) {
    Joints model(n);
    const auto linkStart = Clock::now();
    for (int i = 0; i < n; ++i)
        model.link(i);
    const double linkNs = nanosecondsSince(linkStart) / n;
    if (!destroy) {
        std::printf("links n=%d link_ns=%.1f\n", n, linkNs);
        std::fflush(stdout);
        std::_Exit(0);
    }
    const auto destroyStart = Clock::now();
    for (int i = 0; i < n; ++i) {
        ZEBTQJoint::destroy(model.joints[i]);
        ZEBTQConstraint::destroy(model.constraints[i]);
    }
    const double destroyNs = nanosecondsSince(destroyStart) / n;
    const bool unlinked =
        model.ground->GetLinkedJointCount() == 0 && model.angle->GetLinkedConstraintCount() == 0;
    std::printf("links n=%d link_ns=%.1f destroy_ns=%.1f%s\n", n, linkNs, destroyNs,
                unlinked ? "" : " (links left!)");
    std::fflush(stdout);
    std::_Exit(unlinked ? 0 : 1);
}

int world(int n) {
    Joints model(n);
    for (int i = 0; i < n; ++i)
        model.link(i);
    model.registerAll();
    int id = 0;
    const auto number = [&](const QELSharedHandle<ZEBTQEntity>& entity) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%09d", id++);
        entity->SetIdentifier(u"e" + ZEBFromUTF8(digits));
    };
    number(model.ground);
    number(model.axes);
    number(model.angle);
    for (int i = 0; i < n; ++i) {
        number(model.joints[i]);
        number(model.constraints[i]);
    }

    zebtq_test::MemoryWriter root;
    const auto writeStart = Clock::now();
    const HRESULT written = model.world->Serialize(&root);
    const double writeNs = nanosecondsSince(writeStart) / n;
    const auto copyStart = Clock::now();
    const std::unique_ptr<zebtq_test::MemoryReader> reader = zebtq_test::copyTree(root);
    const double copyNs = nanosecondsSince(copyStart) / n;
    const auto basicWorld = QELBasicWorld::create(u"Loaded");
    const auto loaded = ZEBTQWorld::create(basicWorld);
    const auto loadStart = Clock::now();
    const HRESULT read = loaded->Deserialize(reader.get());
    const double loadNs = nanosecondsSince(loadStart) / n;
    QELSharedHandle<ZEBTQBody> ground;
    loaded->GetGlobalBody(ground);
    const bool complete = written == S_OK && read == S_OK && loaded->Count<ZEBTQJoint>() == n && ground &&
                          ground->GetLinkedJointCount() == n;
    std::printf("world n=%d write_ns=%.1f copy_ns=%.1f load_ns=%.1f%s\n", n, writeNs, copyNs, loadNs,
                complete ? "" : " (incomplete!)");
    std::fflush(stdout);
    std::_Exit(complete ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3) {
        const std::string step = argv[1];
        const int n = std::atoi(argv[2]);
        const bool destroy = !(argc >= 4 && std::strcmp(argv[3], "--no-destroy") == 0);
        if (n > 0 && step == "links")
            return links(n, destroy);
        if (n > 0 && step == "world")
            return world(n);
    }
    std::fprintf(stderr, "usage: %s links N [--no-destroy] | world N\n", argv[0]);
    return 2;
}
