// Cloning a world: a new world on a new basic world, holding copies of this world's entities.
//
// Clone copies every registry in registry order and links nothing. CloneWithFilter copies the
// listed entities (first pass), then rebinds each listed entity of the six linking kinds: its
// partners are gathered in their list order, and each partner that this call copied is linked to
// the entity's copy through the copy kind's relink table (second pass). The clone map, from an
// entity of this world to its copy, is a hash index by the entity's address: no step depends on
// an order of addresses.
#include "ZEBTQEntities/ZEBTQWorld.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Value/ZEBTQExpressionCopy.h"
#include "World/ZEBTQHashIndex.h"
#include "World/ZEBTQWorldRegistries.h"
#include "ZEBTQEntities/ZEBTQAxisSystem.h"
#include "ZEBTQEntities/ZEBTQDisplacementSensor.h"
#include "ZEBTQEntities/ZEBTQExpression.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// A partner gathered from an entity: its handle and its place in the list it came from (0 for a
// single partner), which a relink operation may read more of the entity at.
struct ZEBTQGatheredLink {
    QELSharedHandle<ZEBTQEntity> partner;
    int index = 0;
};
using ZEBTQLinkListOf = std::vector<ZEBTQGatheredLink>;

// The partners of `owner` that `count` and `get` give, in list order; a failed or null one is
// reported and passed over.
template <class Partner, class Owner, class CountOf, class GetAt>
void GatherLinks(const Owner* owner, CountOf count, GetAt get, ZEBTQLinkListOf& links) {
    if (!owner) {
        ZEBTQ_REPORT();
        return;
    }
    const int size = count(*owner);
    for (int index = 0; index < size; ++index) {
        QELSharedHandle<Partner> partner;
        if (FAILED(get(*owner, index, partner)) || !partner) {
            ZEBTQ_REPORT();
            continue;
        }
        links.push_back({QELSharedHandle<ZEBTQEntity>(partner), index});
    }
}

// The single partner of `owner` that `get` gives; none, a failure or a null one is reported.
template <class Partner, class Owner, class GetOne>
void GatherLink(const Owner* owner, GetOne get, ZEBTQLinkListOf& links) {
    if (!owner) {
        ZEBTQ_REPORT();
        return;
    }
    QELSharedHandle<Partner> partner;
    if (FAILED(get(*owner, partner)) || !partner) {
        ZEBTQ_REPORT();
        return;
    }
    links.push_back({QELSharedHandle<ZEBTQEntity>(partner), 0});
}

// The partner kinds of the relink tables, in the order in which a partner copy's class is tested.
using ZEBTQPartnerKinds =
    ZEBTQKindList<ZEBTQBody, ZEBTQJoint, ZEBTQConstraint, ZEBTQGeometry, ZEBTQVariable, ZEBTQShape>;

// An empty entry of a relink table.
inline constexpr std::nullptr_t NoRelink = nullptr;

// Per linking kind T: Gather (its partners, in order) and `table`, one entry per partner kind of
// ZEBTQPartnerKinds: empty, or the operation that links T's copy to a partner's copy, given the
// copy, the partner's copy as a handle of the partner kind, the entity copied and the partner's
// place in the list it was gathered from. The operations' statuses are not looked at: a partner
// already linked answers S_FALSE and changes nothing.
template <class T> struct ZEBTQRelinks;

template <> struct ZEBTQRelinks<ZEBTQBody> {
    static void Gather(const ZEBTQBody& body, ZEBTQLinkListOf& links) {
        GatherLinks<ZEBTQGeometry>(
            &body, [](const ZEBTQBody& b) { return b.GetGeometryCount(); },
            [](const ZEBTQBody& b, int i, QELSharedHandle<ZEBTQGeometry>& g) { return b.GetGeometry(i, g); },
            links);
        GatherLinks<ZEBTQJoint>(
            &body, [](const ZEBTQBody& b) { return b.GetLinkedJointCount(); },
            [](const ZEBTQBody& b, int i, QELSharedHandle<ZEBTQJoint>& j) { return b.GetLinkedJoint(i, j); },
            links);
        GatherLink<ZEBTQDisplacementSensor>(
            &body,
            [](const ZEBTQBody& b, QELSharedHandle<ZEBTQDisplacementSensor>& s) {
                return b.GetDisplacementSensor(s);
            },
            links);
        GatherLinks<ZEBTQShape>(
            &body, [](const ZEBTQBody& b) { return b.GetLinkedShapeCount(); },
            [](const ZEBTQBody& b, int i, QELSharedHandle<ZEBTQShape>& s) { return b.GetLinkedShape(i, s); },
            links);
    }
    static constexpr auto table =
        std::tuple{NoRelink,
                   [](ZEBTQBody& copy, const QELSharedHandle<ZEBTQJoint>& joint, const ZEBTQBody&, int) {
                       return copy.LinkToJoint(joint);
                   },
                   NoRelink,
                   [](ZEBTQBody& copy, const QELSharedHandle<ZEBTQGeometry>& geometry, const ZEBTQBody&,
                      int) { return copy.AddGeometry(geometry); },
                   NoRelink,
                   [](ZEBTQBody& copy, const QELSharedHandle<ZEBTQShape>& shape, const ZEBTQBody&, int) {
                       return copy.LinkToShape(shape);
                   }};
};

template <> struct ZEBTQRelinks<ZEBTQConstraint> {
    static void Gather(const ZEBTQConstraint& constraint, ZEBTQLinkListOf& links) {
        GatherLink<ZEBTQJoint>(
            &constraint,
            [](const ZEBTQConstraint& c, QELSharedHandle<ZEBTQJoint>& j) { return c.GetJoint(j); }, links);
        GatherLinks<ZEBTQGeometry>(
            &constraint, [](const ZEBTQConstraint& c) { return c.GetLinkedGeometryCount(); },
            [](const ZEBTQConstraint& c, int i, QELSharedHandle<ZEBTQGeometry>& g) {
                return c.GetLinkedGeometry(i, g);
            },
            links);
        GatherLinks<ZEBTQVariable>(
            &constraint, [](const ZEBTQConstraint& c) { return c.GetLinkedVariableCount(); },
            [](const ZEBTQConstraint& c, int i, QELSharedHandle<ZEBTQVariable>& v) {
                return c.GetLinkedVariable(i, v);
            },
            links);
        GatherLinks<ZEBTQSensor>(
            &constraint, [](const ZEBTQConstraint& c) { return c.GetLinkedSensorCount(); },
            [](const ZEBTQConstraint& c, int i, QELSharedHandle<ZEBTQSensor>& s) {
                return c.GetLinkedSensor(i, s);
            },
            links);
    }
    static constexpr auto table =
        std::tuple{NoRelink,
                   [](ZEBTQConstraint& copy, const QELSharedHandle<ZEBTQJoint>& joint, const ZEBTQConstraint&,
                      int) { return copy.SetJoint(joint); },
                   NoRelink,
                   [](ZEBTQConstraint& copy, const QELSharedHandle<ZEBTQGeometry>& geometry,
                      const ZEBTQConstraint&, int) { return copy.LinkToGeometry(geometry); },
                   [](ZEBTQConstraint& copy, const QELSharedHandle<ZEBTQVariable>& variable,
                      const ZEBTQConstraint&, int) { return copy.LinkToVariable(variable); },
                   NoRelink};
};

template <> struct ZEBTQRelinks<ZEBTQGeometry> {
    static void Gather(const ZEBTQGeometry& geometry, ZEBTQLinkListOf& links) {
        GatherLink<ZEBTQBody>(
            &geometry, [](const ZEBTQGeometry& g, QELSharedHandle<ZEBTQBody>& b) { return g.GetBody(b); },
            links);
        GatherLinks<ZEBTQConstraint>(
            &geometry, [](const ZEBTQGeometry& g) { return g.GetLinkedConstraintCount(); },
            [](const ZEBTQGeometry& g, int i, QELSharedHandle<ZEBTQConstraint>& c) {
                return g.GetLinkedConstraint(i, c);
            },
            links);
    }
    static constexpr auto table =
        std::tuple{[](ZEBTQGeometry& copy, const QELSharedHandle<ZEBTQBody>& body, const ZEBTQGeometry&,
                      int) { return copy.SetBody(body); },
                   NoRelink,
                   [](ZEBTQGeometry& copy, const QELSharedHandle<ZEBTQConstraint>& constraint,
                      const ZEBTQGeometry&, int) { return copy.LinkToConstraint(constraint); },
                   NoRelink,
                   NoRelink,
                   NoRelink};
};

template <> struct ZEBTQRelinks<ZEBTQJoint> {
    static void Gather(const ZEBTQJoint& joint, ZEBTQLinkListOf& links) {
        GatherLinks<ZEBTQConstraint>(
            &joint, [](const ZEBTQJoint& j) { return j.GetConstraintCount(); },
            [](const ZEBTQJoint& j, int i, QELSharedHandle<ZEBTQConstraint>& c) {
                return j.GetConstraint(i, c);
            },
            links);
        GatherLinks<ZEBTQBody>(
            &joint, [](const ZEBTQJoint& j) { return j.GetLinkedBodyCount(); },
            [](const ZEBTQJoint& j, int i, QELSharedHandle<ZEBTQBody>& b) { return j.GetLinkedBody(i, b); },
            links);
    }
    // The joint's side of a body link takes the orientation that the joint copied gives the body
    // at that place, so that both sides of the link are rebuilt.
    static constexpr auto table = std::tuple{
        [](ZEBTQJoint& copy, const QELSharedHandle<ZEBTQBody>& body, const ZEBTQJoint& original, int index) {
            ZEBTQBodyOrientation::Enum orientation{};
            if (FAILED(original.GetLinkedBodyOrientation(index, orientation))) {
                ZEBTQ_REPORT();
                return E_FAIL;
            }
            return copy.LinkToBody(body, orientation);
        },
        NoRelink,
        [](ZEBTQJoint& copy, const QELSharedHandle<ZEBTQConstraint>& constraint, const ZEBTQJoint&, int) {
            return copy.AddConstraint(constraint);
        },
        NoRelink,
        NoRelink,
        NoRelink};
};

template <> struct ZEBTQRelinks<ZEBTQShape> {
    // The bodies of the shape's own list: a planar shape counts its planar bodies through the
    // virtual count, so the bound is the base's count of the list that GetLinkedBody reads.
    static void Gather(const ZEBTQShape& shape, ZEBTQLinkListOf& links) {
        GatherLinks<ZEBTQBody>(
            &shape, [](const ZEBTQShape& s) { return s.ZEBTQShape::GetLinkedBodyCount(); },
            [](const ZEBTQShape& s, int i, QELSharedHandle<ZEBTQBody>& b) { return s.GetLinkedBody(i, b); },
            links);
    }
    static constexpr auto table = std::tuple{[](ZEBTQShape& copy, const QELSharedHandle<ZEBTQBody>& body,
                                                const ZEBTQShape&, int) { return copy.LinkToBody(body); },
                                             NoRelink,
                                             NoRelink,
                                             NoRelink,
                                             NoRelink,
                                             NoRelink};
};

template <> struct ZEBTQRelinks<ZEBTQVariable> {
    static void Gather(const ZEBTQVariable& variable, ZEBTQLinkListOf& links) {
        GatherLinks<ZEBTQConstraint>(
            &variable, [](const ZEBTQVariable& v) { return v.GetLinkedConstraintCount(); },
            [](const ZEBTQVariable& v, int i, QELSharedHandle<ZEBTQConstraint>& c) {
                return v.GetLinkedConstraint(i, c);
            },
            links);
    }
    static constexpr auto table =
        std::tuple{NoRelink,
                   NoRelink,
                   [](ZEBTQVariable& copy, const QELSharedHandle<ZEBTQConstraint>& constraint,
                      const ZEBTQVariable&, int) { return copy.LinkToConstraint(constraint); },
                   NoRelink,
                   NoRelink,
                   NoRelink};
};

// The kinds that the first pass of CloneWithFilter copies and the second rebinds, in the order in
// which an entity's class is tested.
using ZEBTQFilteredKinds =
    ZEBTQKindList<ZEBTQJoint, ZEBTQBody, ZEBTQConstraint, ZEBTQVariable, ZEBTQGeometry, ZEBTQMaterial,
                  ZEBTQInteraction, ZEBTQActuator, ZEBTQSensor, ZEBTQShape, ZEBTQAttribute, ZEBTQSupport>;
using ZEBTQRebindKinds =
    ZEBTQKindList<ZEBTQJoint, ZEBTQBody, ZEBTQConstraint, ZEBTQVariable, ZEBTQGeometry, ZEBTQShape>;

// The copies of one call, by the address of the entity copied.
class ZEBTQCloneMap {
public:
    void reserve(std::size_t count) { m_copies.reserve(count); }
    // The entity's copy becomes `copy` (a later copy of the same entity replaces the earlier one).
    void Set(const QELSharedHandle<ZEBTQEntity>& entity, QELSharedHandle<ZEBTQEntity> copy) {
        m_copies.insert(entity.get()).first->value = std::move(copy);
    }
    // The copy of the entity, or null when this call copied none (also for a null entity).
    const QELSharedHandle<ZEBTQEntity>* Find(const ZEBTQEntity* entity) const {
        const auto* record = entity ? m_copies.find(entity) : nullptr;
        return record ? &record->value : nullptr;
    }

private:
    ZEBTQHashIndex<const ZEBTQEntity*, QELSharedHandle<ZEBTQEntity>, ZEBTQAddressHash> m_copies;
};

} // namespace

class ZEBTQWorld::Cloning {
public:
    // The copies of the three globals of a cloned world.
    class Globals {
    public:
        explicit Globals(const ZEBTQWorld& from)
            : m_sourceBody(from.m_globalBody), m_sourceAxisSystem(from.m_globalAxisSystem),
              m_sourceTime(from.m_globalTime) {}

        // Notes `copy` when `entity` is one of the globals and no copy of it was noted before.
        template <class T> void Note(const QELSharedHandle<T>& entity, const QELSharedHandle<T>& copy) {
            note(entity, copy, m_sourceBody, m_body);
            note(entity, copy, m_sourceAxisSystem, m_axisSystem);
            note(entity, copy, m_sourceTime, m_time);
        }
        // Notes the copies of the globals that `map` holds.
        void NoteFrom(const ZEBTQCloneMap& map) {
            noteFrom(map, m_sourceBody, m_body);
            noteFrom(map, m_sourceAxisSystem, m_axisSystem);
            noteFrom(map, m_sourceTime, m_time);
        }
        // A copy, made and registered in `to` now, of each global that has none yet.
        void CopyMissing(const ZEBTQWorld& from, ZEBTQWorld& to) {
            copyMissing<ZEBTQBody>(from, to, m_sourceBody, m_body);
            copyMissing<ZEBTQGeometry>(from, to, m_sourceAxisSystem, m_axisSystem);
            copyMissing<ZEBTQVariable>(from, to, m_sourceTime, m_time);
        }
        // The copies become `to`'s globals, the body and the axis system linked both ways.
        void Install(ZEBTQWorld& to) const {
            to.m_globalBody = m_body;
            to.m_globalAxisSystem = m_axisSystem;
            to.m_globalTime = m_time;
            if (m_body && m_axisSystem) {
                m_body->AddGeometry(QELSharedHandle<ZEBTQGeometry>(m_axisSystem));
                m_axisSystem->SetBody(m_body);
            }
        }

    private:
        template <class T, class G>
        static void note(const QELSharedHandle<T>& entity, const QELSharedHandle<T>& copy,
                         const QELSharedHandle<G>& source, QELSharedHandle<G>& found) {
            if constexpr (std::is_base_of_v<T, G>) {
                if (!found && source && entity.counted() == source.counted())
                    found = QELSharedHandle<G>(copy);
            }
        }
        template <class G>
        static void noteFrom(const ZEBTQCloneMap& map, const QELSharedHandle<G>& source,
                             QELSharedHandle<G>& found) {
            if (const QELSharedHandle<ZEBTQEntity>* copy =
                    source ? map.Find(QELSharedHandle<ZEBTQEntity>(source).get()) : nullptr)
                found = QELSharedHandle<G>(*copy);
        }
        template <class Kind, class G>
        static void copyMissing(const ZEBTQWorld& from, ZEBTQWorld& to, const QELSharedHandle<G>& source,
                                QELSharedHandle<G>& found) {
            if (!found && source)
                found = QELSharedHandle<G>(
                    CloneEntity(QELSharedHandle<Kind>(source), Of<Kind>(from), Of<Kind>(to)));
        }

        QELSharedHandle<ZEBTQBody> m_sourceBody;
        QELSharedHandle<ZEBTQAxisSystem> m_sourceAxisSystem;
        QELSharedHandle<ZEBTQVariable> m_sourceTime;
        QELSharedHandle<ZEBTQBody> m_body;
        QELSharedHandle<ZEBTQAxisSystem> m_axisSystem;
        QELSharedHandle<ZEBTQVariable> m_time;
    };

    // The new world on a new basic world "BasicWorld", with `from`'s settings and without the
    // globals that its construction made; null when either cannot be made (no world: reported).
    static QELSharedHandle<ZEBTQWorld> Start(const ZEBTQWorld& from) {
        const QELSharedHandle<QELBasicWorld> basicWorld = QELBasicWorld::create(u"BasicWorld");
        if (!basicWorld)
            return {};
        QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basicWorld);
        if (!world) {
            ZEBTQ_REPORT();
            return world;
        }
        world->m_clonedBasicWorld = basicWorld;
        world->SetSize(from.m_size[0], from.m_size[1], from.m_size[2]);
        world->SetLinearTolerance(from.m_linearTolerance);
        world->SetAngularTolerance(from.m_angularTolerance);
        world->SetOrigin(from.m_origin);
        world->SetGravity(from.m_gravity);
        DropOwnGlobals(*world);
        return world;
    }

    // Every registry of `from`, in registry order, copied into `to`'s registry of its kind; an
    // expression's copy gets its equation in `to`'s factory. The copies of `from`'s globals are
    // noted in `globals`.
    static void CloneRegistries(const ZEBTQWorld& from, ZEBTQWorld& to, Globals& globals);

    // The listed entities of the filtered kinds copied into `to` and entered in `map`.
    static void CloneListed(const ZEBTQWorld& from, ZEBTQWorld& to,
                            const QELSharedList<ZEBTQEntity>& entities, ZEBTQCloneMap& map) {
        for (const QELSharedHandle<ZEBTQEntity>& entity : entities) {
            if (!entity) {
                ZEBTQ_REPORT();
                continue;
            }
            ZEBTQFilteredKinds::anyOf([&]<class T>(ZEBTQKindTag<T>) {
                if (!entity->isDerivedFrom(T::ClassInfo_))
                    return false;
                const QELSharedHandle<T> typed(entity);
                map.Set(entity, QELSharedHandle<ZEBTQEntity>(CloneEntity(typed, Of<T>(from), Of<T>(to))));
                return true;
            });
        }
    }

    // The listed entities of the linking kinds, each linked to the copies of its partners.
    static void RebindListed(const QELSharedList<ZEBTQEntity>& entities, const ZEBTQCloneMap& map) {
        for (const QELSharedHandle<ZEBTQEntity>& entity : entities) {
            if (!entity)
                continue;
            ZEBTQRebindKinds::anyOf([&]<class T>(ZEBTQKindTag<T>) {
                if (!entity->isDerivedFrom(T::ClassInfo_))
                    return false;
                Rebind(QELSharedHandle<T>(entity), map);
                return true;
            });
        }
    }

private:
    // A world's registry of the kind T.
    template <class T> static ZEBTQRegistry<T>& Of(ZEBTQWorld& world) { return world.m_registries->get<T>(); }
    template <class T> static const ZEBTQRegistry<T>& Of(const ZEBTQWorld& world) {
        return world.m_registries->get<T>();
    }

    // Takes the globals that the world's construction made out of its registries and destroys them.
    static void DropOwnGlobals(ZEBTQWorld& world) {
        QELSharedHandle<ZEBTQBody> body = std::exchange(world.m_globalBody, nullptr);
        QELSharedHandle<ZEBTQAxisSystem> axisSystem = std::exchange(world.m_globalAxisSystem, nullptr);
        QELSharedHandle<ZEBTQVariable> time = std::exchange(world.m_globalTime, nullptr);
        Of<ZEBTQBody>(world).Remove(body);
        Of<ZEBTQGeometry>(world).Remove(QELSharedHandle<ZEBTQGeometry>(axisSystem));
        Of<ZEBTQVariable>(world).Remove(time);
        ZEBTQAxisSystem::destroy(axisSystem);
        ZEBTQBody::destroy(body);
        ZEBTQVariable::destroy(time);
    }

    // Every entity of `source`, by index, copied into `target`.
    template <class T>
    static void CloneRegistry(const ZEBTQRegistry<T>& source, ZEBTQRegistry<T>& target, ZEBTQWorld& to,
                              Globals& globals) {
        const int count = source.Count();
        target.Reserve(static_cast<std::size_t>(target.Count()) + static_cast<std::size_t>(count));
        for (int index = 0; index < count; ++index) {
            QELSharedHandle<T> entity;
            if (FAILED(source.Get(index, entity)) || !entity) {
                ZEBTQ_REPORT();
                continue;
            }
            const QELSharedHandle<T> copy = CloneEntity(entity, source, target);
            globals.Note(entity, copy);
            if constexpr (std::is_same_v<T, ZEBTQValue>) {
                if (copy && copy->isDerivedFrom(ZEBTQExpression::ClassInfo_))
                    ZEBTQReparseEquation(static_cast<ZEBTQExpression&>(*copy), to);
            }
        }
    }

    // The entity's copy, filed in `target` under the keys that `source` holds it under (none for
    // an entity that `source` does not hold under keys); null, reported, when its keys cannot be
    // read.
    template <class T>
    static QELSharedHandle<T> CloneEntity(const QELSharedHandle<T>& entity, const ZEBTQRegistry<T>& source,
                                          ZEBTQRegistry<T>& target) {
        ZEBBaseUnknown_var key1, key2;
        if (FAILED(source.GetKeys(entity, key1, key2))) {
            ZEBTQ_REPORT();
            return {};
        }
        QELSharedHandle<T> copy = T::clone(entity, QELDynamicObject::DeepCopy);
        if (FAILED(target.Add(key1, key2, copy)))
            ZEBTQ_REPORT();
        return copy;
    }

    // Links the copy of `entity` to the copies of those of its partners that this call copied, in
    // the order in which they were gathered.
    template <class T> static void Rebind(const QELSharedHandle<T>& entity, const ZEBTQCloneMap& map) {
        ZEBTQLinkListOf links;
        ZEBTQRelinks<T>::Gather(*entity, links);
        const QELSharedHandle<ZEBTQEntity>* found = map.Find(QELSharedHandle<ZEBTQEntity>(entity).get());
        if (!found)
            return;
        const QELSharedHandle<T> copy(*found);
        if (!copy) {
            ZEBTQ_REPORT();
            return;
        }
        for (const ZEBTQGatheredLink& link : links) {
            if (const QELSharedHandle<ZEBTQEntity>* partner = map.Find(link.partner.get()))
                Relink(copy, *partner, *entity, link.index);
        }
    }

    // Links `copy` to `partner` through the first entry of T's table whose kind the partner's
    // class derives from; nothing when there is none.
    template <class T>
    static void Relink(const QELSharedHandle<T>& copy, const QELSharedHandle<ZEBTQEntity>& partner,
                       const T& original, int index) {
        const QELSharedHandle<T> held(copy, 2);
        if (!held) {
            ZEBTQ_REPORT();
            return;
        }
        if (!partner)
            return;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            const auto relinkAs = [&]<std::size_t At>(std::integral_constant<std::size_t, At>) {
                using Partner = ZEBTQPartnerKinds::At<At>;
                const auto& relink = std::get<At>(ZEBTQRelinks<T>::table);
                if constexpr (std::is_null_pointer_v<std::remove_cvref_t<decltype(relink)>>) {
                    return false;
                } else {
                    if (!partner->isDerivedFrom(Partner::ClassInfo_))
                        return false;
                    static_cast<void>(relink(*held, QELSharedHandle<Partner>(partner), original, index));
                    return true;
                }
            };
            static_cast<void>((relinkAs(std::integral_constant<std::size_t, I>{}) || ...));
        }
        (std::make_index_sequence<ZEBTQPartnerKinds::size>{});
    }
};

void ZEBTQWorld::Cloning::CloneRegistries(const ZEBTQWorld& from, ZEBTQWorld& to, Globals& globals) {
    ZEBTQWorldKinds::forEach(
        [&]<class T>(ZEBTQKindTag<T>) { CloneRegistry(Of<T>(from), Of<T>(to), to, globals); });
}

QELSharedHandle<ZEBTQWorld> ZEBTQWorld::Clone() const {
    QELSharedHandle<ZEBTQWorld> world = Cloning::Start(*this);
    if (!world)
        return world;
    Cloning::Globals globals(*this);
    Cloning::CloneRegistries(*this, *world, globals);
    globals.CopyMissing(*this, *world);
    globals.Install(*world);
    return world;
}

QELSharedHandle<ZEBTQWorld> ZEBTQWorld::CloneWithFilter(const QELSharedList<ZEBTQEntity>& entities) const {
    QELSharedHandle<ZEBTQWorld> world = Cloning::Start(*this);
    if (!world)
        return world;
    ZEBTQCloneMap map;
    map.reserve(entities.size());
    Cloning::CloneListed(*this, *world, entities, map);
    Cloning::Globals globals(*this);
    globals.NoteFrom(map);
    globals.CopyMissing(*this, *world);
    Cloning::RebindListed(entities, map);
    // After the rebinding, so that the copied global body lists its geometries in their order.
    globals.Install(*world);
    return world;
}
