// What the link tests know of a link role (ZEBTQLinkRoles.h), whatever its classes: every role of
// every level registers one of these when the library is loaded.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <cstdint>
#include <vector>

class ZEBTQEntity;

// Whether orphaning the owner asks the partners to drop it (starting from S_OK, or from the status of
// the roles before) and empties the list.
enum class ZEBTQUnlink : std::uint8_t { No, Ask, AskOnward };
// Whether the link holds its partner (a counted reference), holds all but the owner itself, or only
// points at it.
enum class ZEBTQHold : std::uint8_t { Holds, HoldsOthers, Points };

struct ZEBTQRoleInfo {
    const QELClassInfo* owner;
    const QELClassInfo* partner;
    const char* name;
    const char* opposite;
    const char16_t* listElement;      // null for a single link or a role that is not written
    const char16_t* referenceElement; // null for a role that is not written
    ZEBTQUnlink unlink;
    ZEBTQHold hold;
    const void* role;
    HRESULT (*link)(const void* role, ZEBTQEntity& owner, const QELSharedHandle<ZEBTQEntity>& partner);
    int (*count)(const void* role, const ZEBTQEntity& owner);

    // Links `partner` through the role's link operation (the owner must be of the owner's class).
    HRESULT Link(ZEBTQEntity& owner, const QELSharedHandle<ZEBTQEntity>& partner) const {
        return link(role, owner, partner);
    }
    // The number of partners the owner holds in this role.
    int Count(const ZEBTQEntity& owner) const { return count(role, owner); }
};

// Every role of every level, registered when the library is loaded.
ZEBTQ_API const std::vector<ZEBTQRoleInfo>& ZEBTQLinkRoleInfos();
