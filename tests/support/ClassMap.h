// The factory's class map and the library's link roles seen from tests: every creatable class, an
// instance of a class that derives from a given one, and the roles that pair up (for tests that are
// written over class information and link descriptions, such as the link tests and the conformance
// test).
#pragma once

#include "Common/ZEBTQRoleInfo.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

#include <string>
#include <vector>

namespace zebtq_test {

// The names of every creatable class, in name order (the test kinds of the support included).
std::vector<std::string> creatableClasses();

// A new entity of the first creatable class (in name order) that derives from `info`, or null.
QELSharedHandle<ZEBTQEntity> createDerived(const QELClassInfo& info);

// The chain of class names from `info` to the root, `info`'s own name first.
std::vector<std::string> classChain(const QELClassInfo& info);

// "Owner.role", as "ZEBTQBody.geometries".
std::string roleName(const ZEBTQRoleInfo& role);

// The role of the partner's classes that names `role`'s owner back, or null for a one-sided link.
const ZEBTQRoleInfo* oppositeRole(const ZEBTQRoleInfo& role);

} // namespace zebtq_test
