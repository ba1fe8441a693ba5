// Link roles: each link that a level of an entity holds is described once, and the description gives
// the level's add, get, count and remove operations, its RemoveParent and ClearContainers, its
// reference lists (a role is a row of the kind's description, ZEBTQDescription.h) and the rows of the
// link tests (ZEBTQLinkRoleInfos).
//
// A role names:
//   - its link: a list (ZEBTQLinkList), one partner (QELSharedHandle), or one partner pointed at
//     (ZEBTQEntityPointer);
//   - its element names: the list element and each reference element ("Geometries"/"Geometry"), or
//     the reference element of a single link ("Body"); null when the level does not write the role;
//   - how a partner is linked (read back, or made by a test): a member function or lambda taking the
//     partner's handle; the handle's class is the class a reference converts to;
//   - the partner's operation that drops the owner, asked when the owner is orphaned;
//   - whether this level unlinks when orphaned (ZEBTQUnlink): No; Ask (asking starts from S_OK); or
//     AskOnward (it starts from the status the roles before it ended with). Orphaning asks the roles
//     in their order and stops at the first negative status; a single link is emptied before its
//     partner is asked; ClearContainers then empties every unlinking list;
//   - whether the link holds its partner (ZEBTQHold): Holds (a counted reference); HoldsOthers (an
//     entry naming the owner itself is kept without a count, so that an entity that lists itself does
//     not keep itself alive); Points (no count at all, for partners that are never told and links that
//     nothing undoes);
//   - its name within the owner and the name of the partner's role that names the owner back (null
//     for a one-sided link), for the tests.
#pragma once

#include "Common/ZEBTQDescription.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQReferences.h"
#include "Common/ZEBTQRoleInfo.h"

#include <functional>

void ZEBTQRegisterRoleInfo(const ZEBTQRoleInfo& info);

// Called when an entity that a ZEBTQEntityPointer pointed at is freed.
void ZEBTQForgetPointersTo(const ZEBTQEntity* entity);

// The class of the handle that a link operation takes.
template <class F> struct ZEBTQLinkArgument : ZEBTQLinkArgument<decltype(&F::operator())> {};
template <class C, class X> struct ZEBTQLinkArgument<HRESULT (C::*)(const QELSharedHandle<X>&)> {
    using type = X;
};
template <class L, class O, class X>
struct ZEBTQLinkArgument<HRESULT (L::*)(O&, const QELSharedHandle<X>&) const> {
    using type = X;
};

// The settings of every role.
struct ZEBTQRoleSettings {
    const char* name = nullptr;
    const char* opposite = nullptr;
    const char16_t* listElement = nullptr;
    const char16_t* referenceElement = nullptr;
    ZEBTQUnlink unlink = ZEBTQUnlink::No;
    ZEBTQHold hold = ZEBTQHold::Holds;
};

// The operations that every kind of role shares; Role gives Link (owner, handle of the link class)
// and CountOf (owner).
template <class Role, class Owner, class Partner, class AddOp>
struct ZEBTQRoleBase : ZEBTQRow<Role>, ZEBTQRoleSettings {
    using OwnerType = Owner;
    using PartnerType = Partner;
    using Linked = typename ZEBTQLinkArgument<AddOp>::type;
    AddOp add;

    // Links a partner read back: converted to the link class (a partner of another class throws
    // QELEInvalidCast), then added; a failure is reported.
    void LinkReadBack(Owner& owner, const QELSharedHandle<ZEBTQEntity>& target) const {
        if (FAILED(std::invoke(add, owner, QELSharedHandle<Linked>(target))))
            ZEBTQ_REPORT();
    }

    ZEBTQRoleInfo Info() const {
        return {&Owner::ClassInfo_,
                &Partner::ClassInfo_,
                name,
                opposite,
                listElement,
                referenceElement,
                unlink,
                hold,
                this,
                [](const void* role, ZEBTQEntity& owner, const QELSharedHandle<ZEBTQEntity>& partner) {
                    return std::invoke(static_cast<const Role*>(role)->add, dynamic_cast<Owner&>(owner),
                                       QELSharedHandle<Linked>(partner));
                },
                [](const void* role, const ZEBTQEntity& owner) {
                    return static_cast<const Role*>(role)->Count(dynamic_cast<const Owner&>(owner));
                }};
    }
};

// A list of partners.
template <class Owner, class Partner, class AddOp, class DropOp>
struct ZEBTQListRoleItem
    : ZEBTQRoleBase<ZEBTQListRoleItem<Owner, Partner, AddOp, DropOp>, Owner, Partner, AddOp> {
    ZEBTQLinkList<Partner> Owner::*list;
    DropOp drop;

    int Count(const Owner& owner) const { return (owner.*list).size(); }

    // The handle of an entry: a null entry of a list that holds others stands for the owner.
    QELSharedHandle<Partner> Entry(const Owner& owner, const QELSharedHandle<Partner>& item) const {
        if (item || this->hold != ZEBTQHold::HoldsOthers)
            return item;
        return QELSharedHandle<Partner>(QELSharedHandle<Owner>(const_cast<Owner*>(&owner)));
    }

    // Null: reported, E_FAIL. There already: S_FALSE. Otherwise appended, S_OK.
    template <class U> HRESULT Add(Owner& owner, const QELSharedHandle<U>& handle) const {
        if (this->hold == ZEBTQHold::HoldsOthers && handle &&
            handle.counted() == static_cast<const QELCountedObject*>(&owner)) {
            ZEBTQLinkList<Partner>& items = owner.*list;
            if (items.containsNull())
                return S_FALSE;
            items.push_back(nullptr);
            return S_OK;
        }
        return ZEBTQAddLink(owner.*list, handle);
    }
    // The entry at `index`; out of range: null and E_FAIL, not reported.
    template <class U> HRESULT Get(const Owner& owner, int index, QELSharedHandle<U>& handle) const {
        const HRESULT status = ZEBTQGetLink(owner.*list, index, handle);
        if (SUCCEEDED(status) && !handle)
            handle = Entry(owner, nullptr);
        return status;
    }
    template <class U> HRESULT Remove(Owner& owner, const QELSharedHandle<U>& handle) const {
        return ZEBTQRemoveLink(owner.*list, handle);
    }
    // Every partner in order, the owner standing for its own entry.
    template <class Visit> void ForEach(const Owner& owner, Visit visit) const {
        for (const QELSharedHandle<Partner>& item : owner.*list)
            visit(Entry(owner, item));
    }

    HRESULT AskToDrop(Owner& owner, const QELSharedHandle<Owner>& self, HRESULT status) const {
        if constexpr (std::is_same_v<DropOp, std::nullptr_t>) {
            return status;
        } else {
            return ZEBTQAskEach(
                owner.*list, this->unlink == ZEBTQUnlink::AskOnward ? status : S_OK,
                [&](const QELSharedHandle<Partner>& partner) { return std::invoke(drop, *partner, self); });
        }
    }
    void Clear(Owner& owner) const { (owner.*list).clear(); }

    // As a row: the list element with one reference per entry, when there is one.
    template <class Form>
    ZEBTQStep Write(const Owner& owner, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        const ZEBTQLinkList<Partner>& items = owner.*list;
        if (items.empty())
            return ZEBTQStep::Done;
        ZEBTQSerializer* out = ZEBTQAddReferenceList(element, this->listElement);
        if (!out)
            return ZEBTQStep::Done;
        for (const QELSharedHandle<Partner>& item : items) {
            if (const QELSharedHandle<Partner> partner = Entry(owner, item))
                ZEBTQWriteReference(out, this->referenceElement, *partner);
            else
                ZEBTQ_REPORT();
        }
        return ZEBTQStep::Done;
    }
    template <class Form>
    ZEBTQStep Read(Owner& owner, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        ZEBTQReadReferenceList(
            element, this->listElement, this->referenceElement, walk.map,
            [&](const QELSharedHandle<ZEBTQEntity>& target) { this->LinkReadBack(owner, target); });
        return ZEBTQStep::Done;
    }
};

// One partner, held.
template <class Owner, class Partner, class AddOp, class DropOp>
struct ZEBTQSingleRoleItem
    : ZEBTQRoleBase<ZEBTQSingleRoleItem<Owner, Partner, AddOp, DropOp>, Owner, Partner, AddOp> {
    QELSharedHandle<Partner> Owner::*link;
    DropOp drop;

    int Count(const Owner& owner) const { return owner.*link ? 1 : 0; }

    HRESULT AskToDrop(Owner& owner, const QELSharedHandle<Owner>& self, HRESULT status) const {
        if constexpr (std::is_same_v<DropOp, std::nullptr_t>) {
            return status;
        } else {
            if (!(owner.*link))
                return status;
            const QELSharedHandle<Partner> partner = std::exchange(owner.*link, nullptr);
            return std::invoke(drop, *partner, self);
        }
    }
    void Clear(Owner&) const {}

    template <class Form>
    ZEBTQStep Write(const Owner& owner, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        if (const QELSharedHandle<Partner>& partner = owner.*link)
            ZEBTQWriteReference(element, this->referenceElement, *partner);
        return ZEBTQStep::Done;
    }
    template <class Form>
    ZEBTQStep Read(Owner& owner, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        if (const QELSharedHandle<ZEBTQEntity> target =
                ZEBTQReadReference(element, this->referenceElement, walk.map))
            this->LinkReadBack(owner, target);
        return ZEBTQStep::Done;
    }
};

// One partner, pointed at (ZEBTQHold::Points): never asked, never emptied by orphaning.
template <class Owner, class AddOp>
struct ZEBTQPointerRoleItem : ZEBTQRoleBase<ZEBTQPointerRoleItem<Owner, AddOp>, Owner, ZEBTQEntity, AddOp> {
    ZEBTQEntityPointer Owner::*link;

    int Count(const Owner& owner) const { return (owner.*link).get() ? 1 : 0; }
    HRESULT AskToDrop(Owner&, const QELSharedHandle<Owner>&, HRESULT status) const { return status; }
    void Clear(Owner&) const {}

    template <class Form>
    ZEBTQStep Write(const Owner& owner, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        if (const QELSharedHandle<ZEBTQEntity> partner = (owner.*link).get())
            ZEBTQWriteReference(element, this->referenceElement, *partner);
        return ZEBTQStep::Done;
    }
    template <class Form>
    ZEBTQStep Read(Owner& owner, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        if (const QELSharedHandle<ZEBTQEntity> target =
                ZEBTQReadReference(element, this->referenceElement, walk.map))
            this->LinkReadBack(owner, target);
        return ZEBTQStep::Done;
    }
};

// A list that the owner keeps through its own virtual count and get (so that a kind that keeps the
// partners elsewhere is honoured), held, never unlinked. Writing reports a failed get and goes on.
template <class Owner, class Partner, class AddOp, class CountOf, class GetAt>
struct ZEBTQAccessedListRoleItem
    : ZEBTQRoleBase<ZEBTQAccessedListRoleItem<Owner, Partner, AddOp, CountOf, GetAt>, Owner, Partner, AddOp> {
    CountOf countOf;
    GetAt getAt;

    int Count(const Owner& owner) const { return countOf(owner); }
    HRESULT AskToDrop(Owner&, const QELSharedHandle<Owner>&, HRESULT status) const { return status; }
    void Clear(Owner&) const {}

    template <class Form>
    ZEBTQStep Write(const Owner& owner, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        const int count = countOf(owner);
        if (count <= 0)
            return ZEBTQStep::Done;
        ZEBTQSerializer* list = nullptr;
        if (FAILED(element->AddElement(this->listElement, list)) || !list) {
            ZEBTQ_REPORT();
            return ZEBTQStep::Done;
        }
        for (int i = 0; i < count; ++i) {
            QELSharedHandle<Partner> partner;
            if (FAILED(getAt(owner, i, partner)) || !partner) {
                ZEBTQ_REPORT();
                continue;
            }
            ZEBTQWriteReference(list, this->referenceElement, *partner);
        }
        return ZEBTQStep::Done;
    }
    template <class Form>
    ZEBTQStep Read(Owner& owner, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        ZEBTQReadReferenceList(
            element, this->listElement, this->referenceElement, walk.map,
            [&](const QELSharedHandle<ZEBTQEntity>& target) { this->LinkReadBack(owner, target); });
        return ZEBTQStep::Done;
    }
};

// Builders. `names` are the list and reference elements (null: not written).
struct ZEBTQRoleNames {
    const char* name;
    const char* opposite;
    const char16_t* listElement;
    const char16_t* referenceElement;
};

template <class Role>
constexpr void ZEBTQSetRole(Role& role, const ZEBTQRoleNames& names, ZEBTQUnlink unlink, ZEBTQHold hold) {
    role.name = names.name;
    role.opposite = names.opposite;
    role.listElement = names.listElement;
    role.referenceElement = names.referenceElement;
    role.key = names.listElement ? names.listElement : names.referenceElement;
    role.unlink = unlink;
    role.hold = hold;
}

template <class Owner, class Partner, class AddOp, class DropOp = std::nullptr_t>
constexpr ZEBTQListRoleItem<Owner, Partner, AddOp, DropOp>
ZEBTQListRole(ZEBTQLinkList<Partner> Owner::*list, ZEBTQRoleNames names, AddOp add, DropOp drop,
              ZEBTQUnlink unlink, ZEBTQHold hold) {
    ZEBTQListRoleItem<Owner, Partner, AddOp, DropOp> role{};
    ZEBTQSetRole(role, names, unlink, hold);
    role.list = list;
    role.add = add;
    role.drop = drop;
    return role;
}

template <class Owner, class Partner, class AddOp, class DropOp = std::nullptr_t>
constexpr ZEBTQSingleRoleItem<Owner, Partner, AddOp, DropOp>
ZEBTQSingleRole(QELSharedHandle<Partner> Owner::*link, ZEBTQRoleNames names, AddOp add, DropOp drop,
                ZEBTQUnlink unlink) {
    ZEBTQSingleRoleItem<Owner, Partner, AddOp, DropOp> role{};
    ZEBTQSetRole(role, names, unlink, ZEBTQHold::Holds);
    role.link = link;
    role.add = add;
    role.drop = drop;
    return role;
}

template <class Owner, class AddOp>
constexpr ZEBTQPointerRoleItem<Owner, AddOp> ZEBTQPointerRole(ZEBTQEntityPointer Owner::*link,
                                                              ZEBTQRoleNames names, AddOp add) {
    ZEBTQPointerRoleItem<Owner, AddOp> role{};
    ZEBTQSetRole(role, names, ZEBTQUnlink::No, ZEBTQHold::Points);
    role.link = link;
    role.add = add;
    return role;
}

template <class Owner, class Partner, class AddOp, class CountOf, class GetAt>
constexpr ZEBTQAccessedListRoleItem<Owner, Partner, AddOp, CountOf, GetAt>
ZEBTQAccessedListRole(ZEBTQRoleNames names, AddOp add, CountOf countOf, GetAt getAt) {
    ZEBTQAccessedListRoleItem<Owner, Partner, AddOp, CountOf, GetAt> role{};
    ZEBTQSetRole(role, names, ZEBTQUnlink::No, ZEBTQHold::Holds);
    role.add = add;
    role.countOf = countOf;
    role.getAt = getAt;
    return role;
}

// RemoveParent of a level: asks the partners of every unlinking role, in order, to drop the owner;
// stops at the first negative status, which it answers; otherwise the last role's status.
template <class Owner, class Roles> HRESULT ZEBTQAskPartnersToDrop(Owner& owner, const Roles& roles) {
    const QELSharedHandle<Owner> self(&owner);
    HRESULT status = S_OK;
    std::apply(
        [&](const auto&... role) {
            ((role.unlink == ZEBTQUnlink::No ||
              (SUCCEEDED(status) && (status = role.AskToDrop(owner, self, status), true))) &&
             ...);
        },
        roles);
    return status;
}

// ClearContainers of a level: empties the list of every unlinking role.
template <class Owner, class Roles> void ZEBTQClearUnlinkedLists(Owner& owner, const Roles& roles) {
    std::apply(
        [&](const auto&... role) { ((role.unlink == ZEBTQUnlink::No ? void() : role.Clear(owner)), ...); },
        roles);
}

// Registers the roles of a kind's description (its `roles`) for the link tests.
template <class K> struct ZEBTQRoleRegistration {
    ZEBTQRoleRegistration() {
        std::apply([](const auto&... role) { (ZEBTQRegisterRoleInfo(role.Info()), ...); }, K::roles);
    }
};
#define ZEBTQ_REGISTER_ROLES(T) static const ZEBTQRoleRegistration<ZEBTQKind<T>> ZEBTQRolesOf##T;
