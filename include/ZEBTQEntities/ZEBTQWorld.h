// The container of one model, bound as an extension to a basic world of the world model.
#pragma once

#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"
#include "ObjectModel/QELExtension.h"
#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBBaseUnknown.h"
#include "System/ZEBStatus.h"
#include "WorldModel/QELBasicEntity.h"
#include "ZEBTQEntities/ZEBTQClassMacros.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <memory>

class ZEBHXFactory;
class ZEBTQDeserializer;
class ZEBTQSerializer;
class ZEBTQActuator;
class ZEBTQAttribute;
class ZEBTQAxisSystem;
class ZEBTQBody;
class ZEBTQConnector;
class ZEBTQConstraint;
class ZEBTQEntity;
class ZEBTQGeometry;
class ZEBTQInteraction;
class ZEBTQJoint;
class ZEBTQMaterial;
class ZEBTQSensor;
class ZEBTQShape;
class ZEBTQSupport;
class ZEBTQValue;
class ZEBTQVariable;

// A world is not an entity: it is an extension of the basic world that the host creates first,
// found again there by its class identifier; entities in the basic world's tree find it through
// ZEBTQEntity::GetWorld. It holds the model's settings, a host loader and table that it only stores,
// one registry per kind of entity, three globals ("GlobalBody", a fixed body, linked both ways with
// "GlobalAxisSystem", and "GlobalTime", a variable of quantity Time) and the equation factory of
// the model's expressions.
//
// The world's copies (clone) share its entities, globals and equation factory. An expression must
// not outlive the equation factory of the world it was read in: the factory goes with the last world
// that holds it.
class ZEBTQ_API ZEBTQWorld : public QELExtensionObject {
    ZEBTQ_DECLARE_CLASS_INFO(ZEBTQWorld)

    // A new world bound to `basicWorld` (bound to nothing when it is null).
    static QELSharedHandle<ZEBTQWorld> create(QELSharedHandle<QELBasicWorld> basicWorld);
    // A copy of the world object (sharing its entities) bound to `basicWorld`.
    static QELSharedHandle<ZEBTQWorld> clone(QELSharedHandle<ZEBTQWorld> world,
                                             QELDynamicObject::CopyMode mode,
                                             QELSharedHandle<QELBasicWorld> basicWorld);
    // Orphans the world (it leaves its basic world, the global axis system is destroyed) and makes
    // the handle null. The entities are not orphaned.
    static void destroy(QELSharedHandle<ZEBTQWorld>& world);

    // Settings.
    void SetLinearTolerance(double tolerance) { m_linearTolerance = tolerance; }
    double GetLinearTolerance() const { return m_linearTolerance; }
    void SetAngularTolerance(double tolerance) { m_angularTolerance = tolerance; }
    double GetAngularTolerance() const { return m_angularTolerance; }
    virtual void SetOrigin(const ZEBMathPoint& origin);
    virtual void GetOrigin(ZEBMathPoint& origin) const;
    virtual void SetSize(double x, double y, double z);
    virtual void GetSize(double& x, double& y, double& z) const;
    virtual void SetGravity(const ZEBMathVector& gravity);
    virtual void GetGravity(ZEBMathVector& gravity) const;
    // The world's own factory (no ownership passes); reported and E_FAIL when there is none.
    virtual HRESULT GetHXFactory(ZEBHXFactory*& factory) const;

    // The loader is only stored (no reference is taken). A null loader with number 0 clears it; with
    // another number it changes nothing (S_FALSE).
    HRESULT SetLoader(ZEBBaseUnknown* loader, int number);
    HRESULT GetLoader(ZEBBaseUnknown*& loader, int& number);
    // The world holds one reference on its table. Null changes nothing (S_FALSE).
    HRESULT SetTable(ZEBBaseUnknown* table);
    // Adds a reference for the caller.
    HRESULT GetTable(ZEBBaseUnknown*& table);

    // The globals. The setters only replace the handle: nothing is registered or linked.
    HRESULT GetGlobalBody(QELSharedHandle<ZEBTQBody>& body) const;
    HRESULT GetGlobalAxisSystem(QELSharedHandle<ZEBTQAxisSystem>& axisSystem) const;
    HRESULT GetGlobalTime(QELSharedHandle<ZEBTQVariable>& time) const;
    HRESULT SetGlobalBody(const QELSharedHandle<ZEBTQBody>& body);
    HRESULT SetGlobalAxisSystem(const QELSharedHandle<ZEBTQAxisSystem>& axisSystem);
    HRESULT SetGlobalTime(const QELSharedHandle<ZEBTQVariable>& time);

    // Bulk services. Each walks one registry in registration order, by the count taken when it
    // starts; an entry that cannot be fetched is reported (or passed over, where said) and the walk
    // goes on. Only the host's loaders, the sensors and (for EmptyWorld) the registries change.
    //
    // Unregisters every entity, kind by kind in registry order; nothing is orphaned, and the globals
    // stay held and linked, in no registry. S_OK.
    HRESULT EmptyWorld();
    // The loader's Fix (Unfix) of every controlled variable that has a value; a variable whose
    // loader cannot be fetched is passed over silently. S_OK.
    HRESULT FixAllControlledVariables();
    HRESULT UnfixAllControlledVariables();
    // The loader's Fix (Unfix) of every body that is not fixed; its own flag stays as it is. A
    // loader that cannot be fetched is reported. S_OK.
    HRESULT FixAllFreeBodies();
    HRESULT UnfixAllFreeBodies();
    // The loader's UpdateConstraintParameters of every constraint, active or not. S_OK.
    HRESULT UpdateConstraintParameters();
    // Update (Reset) of every active sensor; a negative answer is reported. S_OK.
    HRESULT UpdateSensors();
    HRESULT ResetSensors();
    // False at the first active constraint that is not satisfied (the walk ends there); true
    // otherwise, also without constraints. Entries that cannot be fetched are passed over quietly.
    bool IsSatisfied();
    // Asks every constraint, active or not, for its satisfaction with an error (starting at 0):
    // `error` becomes the largest error above 0 (0 when there is none; NaN never counts). False when
    // an active constraint answered that it is not satisfied, true otherwise.
    bool IsSatisfied(double& error);
    // False at the first body that carries a shape (its first non-null linked shape; for a planar
    // body, its spatial shapes) and has a mass of 0; true otherwise.
    bool IsWeighted();

    // Writes the whole model under `node`: "World" with the settings, "Globals" and one plural
    // element per kind that holds entities, each entity writing its own element. E_FAIL for a null
    // node or when "World" cannot be added; S_OK otherwise, whatever part was left out (reported).
    HRESULT Serialize(ZEBTQSerializer* node) const;
    // Loads a model written by Serialize from the root `node` in two passes: every entity is made by
    // the factory and recorded by identifier, then each reads its element and resolves its
    // references; the entities are then registered (in identifier order) and the globals set.
    // E_FAIL, with the world unchanged, for a null node or a root without "World"; S_OK otherwise.
    // A reference to an entity of the wrong kind throws QELEInvalidCast.
    HRESULT Deserialize(const ZEBTQDeserializer* node);

    // Registry access, for T one of the fourteen kinds: ZEBTQActuator, ZEBTQBody, ZEBTQConnector,
    // ZEBTQConstraint, ZEBTQGeometry, ZEBTQInteraction, ZEBTQJoint, ZEBTQMaterial, ZEBTQSensor,
    // ZEBTQValue, ZEBTQVariable, ZEBTQShape, ZEBTQAttribute, ZEBTQSupport. The statuses are the
    // registry's. Adding a value also makes it a logical child of the basic world, so that it finds
    // its world; removing only unregisters.
    template <class T> HRESULT Add(const QELSharedHandle<T>& entity);
    template <class T>
    HRESULT Add(ZEBBaseUnknown_var key1, ZEBBaseUnknown_var key2, const QELSharedHandle<T>& entity);
    template <class T> int Count() const;
    int GetBodyCount() const;
    template <class T> HRESULT EmptyRegistry();
    template <class T> HRESULT Get(int index, QELSharedHandle<T>& entity) const;
    template <class T>
    HRESULT Get(ZEBBaseUnknown_var key1, ZEBBaseUnknown_var key2, QELSharedHandle<T>& entity) const;
    template <class T>
    HRESULT Get(ZEBBaseUnknown_var key1, ZEBBaseUnknown_var key2, QELSharedVector<T>& entities) const;
    template <class T>
    HRESULT GetKeys(const QELSharedHandle<T>& entity, ZEBBaseUnknown_var& key1,
                    ZEBBaseUnknown_var& key2) const;
    template <class T> HRESULT Remove(const QELSharedHandle<T>& entity);
    // The keys of an entity of any kind; E_FAIL, keys untouched, for an object of none of the kinds;
    // S_FALSE and two null keys for a null handle.
    HRESULT GetKeys(const QELSharedHandle<QELBasicEntity>& entity, ZEBBaseUnknown_var& key1,
                    ZEBBaseUnknown_var& key2) const;

    // Cloning: a new world on a new basic world "BasicWorld", with this world's size, tolerances,
    // origin and gravity (not its loader or table) and copies of entities of this one, each filed
    // under the keys of the entity it copies and made a logical child of nothing; its three globals
    // are registered copies of this world's, the body and axis system linked both ways (the globals
    // that its construction made are destroyed). A copy carries its entity's data but no identifier,
    // loader or link (an expression's equation is parsed anew in the new world's factory). The new
    // world holds its basic world until it is destroyed (ZEBTQWorld::destroy). Null when no basic
    // world can be made. This world is left unchanged.
    // Clone copies every registered entity and rebuilds no link between the copies.
    QELSharedHandle<ZEBTQWorld> Clone() const;
    // CloneWithFilter copies the listed entities (not connectors, values or other kinds; an entity
    // listed twice is copied twice, and only the later copy is linked) and then links the copies to
    // each other as the listed entities were linked: bodies with geometries, joints (the joint's
    // side with the body's orientation) and shapes, constraints with joints, geometries and
    // variables, both sides each.
    QELSharedHandle<ZEBTQWorld> CloneWithFilter(const QELSharedList<ZEBTQEntity>& entities) const;

private:
    // The steps of cloning (src/World).
    class Cloning;
    // The basic world that cloning made for this world, held until the world is orphaned.
    QELSharedHandle<QELBasicWorld> m_clonedBasicWorld;

protected:
    ZEBTQWorld();
    // Copies the settings, shares the registered entities, the globals and the equation factory;
    // no loader and no table.
    ZEBTQWorld(const ZEBTQWorld& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQWorld() override;

    static QELSharedHandle<ZEBTQWorld> CreateObject(QELSharedHandle<QELBasicWorld> basicWorld);
    static QELSharedHandle<ZEBTQWorld> CloneObject(QELSharedHandle<ZEBTQWorld> world,
                                                   QELDynamicObject::CopyMode mode,
                                                   QELSharedHandle<QELBasicWorld> basicWorld);
    static void DestroyObject(QELSharedHandle<ZEBTQWorld> world);
    void orphanObject() override;
    virtual void bindMembers();
    // Destroys the global axis system when the world holds it and a global body; S_OK.
    HRESULT RemoveGlobals();

private:
    static QELDynamicObject* _CreateObject();
    QELDynamicObject* _replicateObject() const override;
    QELDynamicObject* _duplicateObject(QELDynamicObject::CopyMode mode) const override;
    void orphanMembers();

    // The factory itself, for an expression that reads its equation into it and shares it, so
    // that the equation outlives the world when the expression does.
    friend class ZEBTQExpression;
    const std::shared_ptr<ZEBHXFactory>& SharedHXFactory() const { return m_factory; }

    // Makes a value a logical child of the basic world before it is registered.
    void AdoptValue(const QELSharedHandle<ZEBTQValue>& value);

    double m_linearTolerance = 0.001;
    double m_angularTolerance = 1e-9;
    ZEBMathPoint m_origin;
    double m_size[3] = {1e6, 1e6, 1e6};
    ZEBMathVector m_gravity;
    ZEBBaseUnknown* m_loader = nullptr;
    int m_loaderNumber = 0;
    ZEBBaseUnknown* m_table = nullptr;
    // The registries, one per kind, in registry order.
    class Registries;
    std::unique_ptr<Registries> m_registries;
    QELSharedHandle<ZEBTQBody> m_globalBody;
    QELSharedHandle<ZEBTQAxisSystem> m_globalAxisSystem;
    QELSharedHandle<ZEBTQVariable> m_globalTime;
    std::shared_ptr<ZEBHXFactory> m_factory;
};
