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
// Builders take them as {name, opposite, list element, reference element}.
struct ZEBTQRoleNames {
    const char* name;
    const char* opposite;
    const char16_t* listElement;
    const char16_t* referenceElement;
};
constexpr ZEBTQRoleSettings ZEBTQSettingsOf(const ZEBTQRoleNames& names, ZEBTQUnlink unlink, ZEBTQHold hold) {
    return {names.name, names.opposite, names.listElement, names.referenceElement, unlink, hold};
}

// What every kind of role shares: a row (keyed by the element it writes) and the role's settings,
// the link operation, and the information for the link tests. Role gives Count (owner).
template <class Role, class Owner, class Partner, class AddOp>
struct ZEBTQRoleBase : ZEBTQRow<Role>, ZEBTQRoleSettings {
    using Linked = typename ZEBTQLinkArgument<AddOp>::type;
    AddOp add;

    constexpr ZEBTQRoleBase(const ZEBTQRoleSettings& settings, AddOp link)
        : ZEBTQRow<Role>{{settings.listElement ? settings.listElement : settings.referenceElement}},
          ZEBTQRoleSettings(settings), add(link) {}

    // Links a partner read back: converted to the link class (a partner of another class throws
    // QELEInvalidCast), then added; a failure is reported.
    void LinkReadBack(Owner& owner, const QELSharedHandle<ZEBTQEntity>& target) const {
        if (FAILED(std::invoke(add, owner, QELSharedHandle<Linked>(target))))
            ZEBTQ_REPORT();
    }
    template <class Form>
    ZEBTQStep Read(Owner& owner, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        const auto linkBack = [&](const QELSharedHandle<ZEBTQEntity>& target) {
            LinkReadBack(owner, target);
        };
        if (listElement)
            ZEBTQReadReferenceList(element, listElement, referenceElement, walk.map, linkBack);
        else if (const QELSharedHandle<ZEBTQEntity> target =
                     ZEBTQReadReference(element, referenceElement, walk.map))
            linkBack(target);
        return ZEBTQStep::Done;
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

// A list role's references carry "id" and "name" only.
struct ZEBTQNoEntryAttribute {};

// An attribute that each reference of a list role carries besides "id" and "name" (a body's
// orientation on a joint), under a version gate of its own. `text(owner, index)` gives the text
// written for entry `index`. On reading, `link(owner, partner, text)` links a partner read back with
// the attribute's text, or with null where the gate leaves the attribute out; where the gate admits
// it, a reference without the attribute is reported and its partner is not linked.
template <class Text, class Link> struct ZEBTQEntryAttribute {
    const char16_t* key;
    ZEBTQGate gate;
    Text text;
    Link link;
};
template <class Text, class Link>
constexpr ZEBTQEntryAttribute<Text, Link> ZEBTQEntryAttributeOf(const char16_t* key, ZEBTQGate gate,
                                                                Text text, Link link) {
    return {key, gate, text, link};
}

// A list of partners.
template <class Owner, class Partner, class AddOp, class DropOp, class Entry = ZEBTQNoEntryAttribute>
struct ZEBTQListRoleItem
    : ZEBTQRoleBase<ZEBTQListRoleItem<Owner, Partner, AddOp, DropOp, Entry>, Owner, Partner, AddOp> {
    static constexpr bool HasEntryAttribute = !std::is_same_v<Entry, ZEBTQNoEntryAttribute>;
    ZEBTQLinkList<Partner> Owner::*list;
    DropOp drop;
    Entry entry;

    constexpr ZEBTQListRoleItem(const ZEBTQRoleSettings& settings, ZEBTQLinkList<Partner> Owner::*items,
                                AddOp link, DropOp dropped, Entry attribute = {})
        : ZEBTQListRoleItem::ZEBTQRoleBase(settings, link), list(items), drop(dropped), entry(attribute) {}

    // The same role, its references carrying `attribute` as well.
    template <class Text, class Link>
    constexpr auto withEntryAttribute(ZEBTQEntryAttribute<Text, Link> attribute) const {
        const ZEBTQRoleSettings& settings = *this;
        return ZEBTQListRoleItem<Owner, Partner, AddOp, DropOp, ZEBTQEntryAttribute<Text, Link>>(
            settings, list, this->add, drop, attribute);
    }

    int Count(const Owner& owner) const { return (owner.*list).size(); }

    // The handle of an entry: a null entry of a list that holds others stands for the owner.
    QELSharedHandle<Partner> EntryOf(const Owner& owner, const QELSharedHandle<Partner>& item) const {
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
            handle = EntryOf(owner, nullptr);
        return status;
    }
    template <class U> HRESULT Remove(Owner& owner, const QELSharedHandle<U>& handle) const {
        return ZEBTQRemoveLink(owner.*list, handle);
    }
    // Every partner in order, the owner standing for its own entry.
    template <class Visit> void ForEach(const Owner& owner, Visit visit) const {
        for (const QELSharedHandle<Partner>& item : owner.*list)
            visit(EntryOf(owner, item));
    }

    HRESULT AskToDrop(Owner& owner, const QELSharedHandle<Owner>& self, HRESULT status) const {
        if constexpr (std::is_same_v<DropOp, std::nullptr_t>)
            return status;
        else
            return ZEBTQAskEach(
                owner.*list, this->unlink == ZEBTQUnlink::AskOnward ? status : S_OK,
                [&](const QELSharedHandle<Partner>& partner) { return std::invoke(drop, *partner, self); });
    }
    void Clear(Owner& owner) const { (owner.*list).clear(); }

    // As a row: the list element with one reference per entry, when there is one.
    template <class Form>
    ZEBTQStep Write(const Owner& owner, ZEBTQSerializer* element, ZEBTQWriteWalk& walk) const {
        const ZEBTQLinkList<Partner>& items = owner.*list;
        ZEBTQSerializer* out =
            items.empty() ? nullptr : ZEBTQAddReferenceList(element, ZEBTQKeyText(this->listElement));
        if (!out)
            return ZEBTQStep::Done;
        for (int i = 0; i < items.size(); ++i) {
            const QELSharedHandle<Partner> partner = EntryOf(owner, items[i]);
            if (!partner) {
                ZEBTQ_REPORT();
                continue;
            }
            ZEBTQSerializer* reference = nullptr;
            ZEBTQWriteReference(out, ZEBTQKeyText(this->referenceElement), *partner, &reference);
            if constexpr (HasEntryAttribute) {
                if (reference && entry.gate.admits(walk.version) &&
                    FAILED(reference->AddAttribute(ZEBTQKeyText(entry.key), entry.text(owner, i))))
                    ZEBTQ_REPORT();
            }
        }
        return ZEBTQStep::Done;
    }

    // As a row, read: the role's references, each partner linked through the entry attribute's link
    // when there is one.
    template <class Form>
    ZEBTQStep Read(Owner& owner, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        if constexpr (!HasEntryAttribute) {
            return ZEBTQListRoleItem::ZEBTQRoleBase::template Read<Form>(owner, element, walk);
        } else {
            const bool admitted = entry.gate.admits(walk.version);
            ZEBTQReadReferenceList(
                element, this->listElement, this->referenceElement, walk.map,
                [&](const QELSharedHandle<ZEBTQEntity>& target, const ZEBTQDeserializer* reference) {
                    using Linked = typename ZEBTQListRoleItem::Linked;
                    const QELSharedHandle<Linked> partner(target);
                    const std::u16string* text = nullptr;
                    if (admitted) {
                        if (FAILED(reference->GetAttribute(entry.key, walk.text))) {
                            ZEBTQ_REPORT();
                            return;
                        }
                        text = &walk.text;
                    }
                    if (FAILED(entry.link(owner, partner, text)))
                        ZEBTQ_REPORT();
                });
            return ZEBTQStep::Done;
        }
    }
};

// One partner: held (QELSharedHandle), or pointed at (ZEBTQEntityPointer: never asked, never emptied
// by orphaning).
inline QELSharedHandle<ZEBTQEntity> ZEBTQPartnerOf(const ZEBTQEntityPointer& link) {
    return link.get();
}
template <class P> const QELSharedHandle<P>& ZEBTQPartnerOf(const QELSharedHandle<P>& link) {
    return link;
}
template <class Owner, class Partner, class Link, class AddOp, class DropOp>
struct ZEBTQSingleRoleItem
    : ZEBTQRoleBase<ZEBTQSingleRoleItem<Owner, Partner, Link, AddOp, DropOp>, Owner, Partner, AddOp> {
    Link Owner::*link;
    DropOp drop;

    constexpr ZEBTQSingleRoleItem(const ZEBTQRoleSettings& settings, Link Owner::*held, AddOp add,
                                  DropOp dropped)
        : ZEBTQSingleRoleItem::ZEBTQRoleBase(settings, add), link(held), drop(dropped) {}

    int Count(const Owner& owner) const { return ZEBTQPartnerOf(owner.*link) ? 1 : 0; }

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
        if (const auto& partner = ZEBTQPartnerOf(owner.*link))
            ZEBTQWriteReference(element, ZEBTQKeyText(this->referenceElement), *partner);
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

    constexpr ZEBTQAccessedListRoleItem(const ZEBTQRoleSettings& settings, AddOp add, CountOf count,
                                        GetAt get)
        : ZEBTQAccessedListRoleItem::ZEBTQRoleBase(settings, add), countOf(count), getAt(get) {}

    int Count(const Owner& owner) const { return countOf(owner); }
    HRESULT AskToDrop(Owner&, const QELSharedHandle<Owner>&, HRESULT status) const { return status; }
    void Clear(Owner&) const {}

    template <class Form>
    ZEBTQStep Write(const Owner& owner, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        const int count = countOf(owner);
        ZEBTQSerializer* list = nullptr;
        if (count > 0 && (FAILED(element->AddElement(ZEBTQKeyText(this->listElement), list)) || !list))
            ZEBTQ_REPORT();
        for (int i = 0; list && i < count; ++i) {
            QELSharedHandle<Partner> partner;
            if (FAILED(getAt(owner, i, partner)) || !partner)
                ZEBTQ_REPORT();
            else
                ZEBTQWriteReference(list, ZEBTQKeyText(this->referenceElement), *partner);
        }
        return ZEBTQStep::Done;
    }
};

// Builders.
template <class Owner, class Partner, class AddOp, class DropOp>
constexpr auto ZEBTQListRole(ZEBTQLinkList<Partner> Owner::*list, ZEBTQRoleNames names, AddOp add,
                             DropOp drop, ZEBTQUnlink unlink, ZEBTQHold hold) {
    return ZEBTQListRoleItem<Owner, Partner, AddOp, DropOp>(ZEBTQSettingsOf(names, unlink, hold), list, add,
                                                            drop);
}
template <class Owner, class Partner, class AddOp, class DropOp>
constexpr auto ZEBTQSingleRole(QELSharedHandle<Partner> Owner::*link, ZEBTQRoleNames names, AddOp add,
                               DropOp drop, ZEBTQUnlink unlink) {
    return ZEBTQSingleRoleItem<Owner, Partner, QELSharedHandle<Partner>, AddOp, DropOp>(
        ZEBTQSettingsOf(names, unlink, ZEBTQHold::Holds), link, add, drop);
}
template <class Owner, class AddOp>
constexpr auto ZEBTQPointerRole(ZEBTQEntityPointer Owner::*link, ZEBTQRoleNames names, AddOp add) {
    return ZEBTQSingleRoleItem<Owner, ZEBTQEntity, ZEBTQEntityPointer, AddOp, std::nullptr_t>(
        ZEBTQSettingsOf(names, ZEBTQUnlink::No, ZEBTQHold::Points), link, add, nullptr);
}
template <class Owner, class Partner, class AddOp, class CountOf, class GetAt>
constexpr auto ZEBTQAccessedListRole(ZEBTQRoleNames names, AddOp add, CountOf countOf, GetAt getAt) {
    return ZEBTQAccessedListRoleItem<Owner, Partner, AddOp, CountOf, GetAt>(
        ZEBTQSettingsOf(names, ZEBTQUnlink::No, ZEBTQHold::Holds), add, countOf, getAt);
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
