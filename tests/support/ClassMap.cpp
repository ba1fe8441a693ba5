/*
 * Answers questions about classes and link roles by walking the factory's map and the library's
 * role table, so tests need no class lists of their own. Names and the choice of a derived class
 * follow the map's key order.
 */
#include "support/ClassMap.h"

#include "ZEBTQEntities/ZEBTQFactory.h"

namespace zebtq_test {

namespace {
// The map is the factory's own, reached through the protected access of its base.
struct ClassMapAccess : ZEBTQGenericFactoryBase {
    static const std::map<std::string, CreateFunction>& map() { return GetMap(); }
};
} // namespace

std::vector<std::string> creatableClasses() {
    std::vector<std::string> names;
    for (const auto& [name, create] : ClassMapAccess::map())
        names.push_back(name);
    return names;
}

QELSharedHandle<ZEBTQEntity> createDerived(const QELClassInfo& info) {
    for (const auto& [name, create] : ClassMapAccess::map()) {
        QELSharedHandle<ZEBTQEntity> entity = create();
        // The class is known only from an instance, so entities are created one by one until one
        // fits; a creator that gives null is passed over.
        if (entity && entity->isDerivedFrom(info))
            return entity;
    }
    return {};
}

std::vector<std::string> classChain(const QELClassInfo& info) {
    std::vector<std::string> out;
    for (const QELClassInfo* at = &info; at; at = at->getParent())
        out.push_back(at->getClassName());
    return out;
}

std::string roleName(const ZEBTQRoleInfo& role) {
    return std::string(role.owner->getClassName()) + "." + role.name;
}

const ZEBTQRoleInfo* oppositeRole(const ZEBTQRoleInfo& role) {
    if (!role.opposite)
        return nullptr;
    for (const ZEBTQRoleInfo& other : ZEBTQLinkRoleInfos()) {
        // Either class may be the base of the other, since a role can be declared higher or lower
        // in the hierarchy than the class its partner names.
        const bool ownsThePartner =
            role.partner->isDerivedFrom(*other.owner) || other.owner->isDerivedFrom(*role.partner);
        const bool pointsBack =
            role.owner->isDerivedFrom(*other.partner) || other.partner->isDerivedFrom(*role.owner);
        // Compared as strings, because equal names need not share a pointer. The name alone is not
        // enough: unrelated classes may use the same role name.
        if (std::string(other.name) == role.opposite && ownsThePartner && pointsBack)
            return &other;
    }
    return nullptr;
}

} // namespace zebtq_test
