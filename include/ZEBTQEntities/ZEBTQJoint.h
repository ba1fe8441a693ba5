// The base of every joint of the model.
#pragma once

#include "Mathematics/ZEBMathAxis.h"
#include "ZEBTQEntities/ZEBITQJointLoader.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

#include <vector>

class ZEBTQBody;
class ZEBTQConstraint;

// A joint links an ordered list of bodies, each with an orientation, and an ordered list of the
// constraints that define it. Each side of a link is set separately. Orphaning asks every
// constraint and then every body to drop the joint, then empties the lists.
//
// Its frames (one per linked body) and its type come from its loader, or, for the frames, from the
// computation of ZEBTQJointFramesServices. The concrete kinds write the joint into an element of
// their own: the entity part, then "Bodies" ("Body" references with "bodyOrientation" from "V3.1")
// and "Constraints" ("Constraint" references), each only when not empty. A failed entity part is
// reported and the joint still answers S_OK, with nothing more written or read.
class ZEBTQ_API ZEBTQJoint : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQJoint, ZEBTQEntity)
public:
    ZEBTQ_DECLARE_LOADER(ZEBITQJointLoader)

    // With `compute` set, the frames that ZEBTQJointFramesServices::ComputeFrames appends. Otherwise
    // the loader's: a loader that cannot be fetched is reported (E_FAIL); no loader gives S_FALSE with
    // `frames` untouched; else the loader's status, its frames appended as it gives them (`local` is
    // not applied to them).
    virtual HRESULT GetFrames(std::vector<ZEBMathAxis>& frames, unsigned char local,
                              unsigned char compute) const;
    // The number of frames that GetFrames gives without computing, whatever its status.
    virtual int GetFrameCount() const;
    // Frame `index` of those that GetFrames gives without computing (its status is not looked at);
    // an index out of range gives E_FAIL with `frame` untouched.
    virtual HRESULT GetFrame(int index, ZEBMathAxis& frame, unsigned char local) const;
    // The loader's answer: a loader that cannot be fetched is reported (E_FAIL); no loader gives
    // S_FALSE with `type` untouched. The stored type is not consulted.
    virtual HRESULT GetSolverEquivalentJointType(ZEBTQSolverEquivalentJointType::Enum& type) const;
    // Stores the type; S_OK. The loader is not told, and nothing of the library reads it back.
    virtual HRESULT SetSolverEquivalentJointType(ZEBTQSolverEquivalentJointType::Enum& type);

    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Null: reported, E_FAIL. Already there: S_FALSE.
    HRESULT AddConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);
    HRESULT GetConstraint(int index, QELSharedHandle<ZEBTQConstraint>& constraint) const;
    int GetConstraintCount() const;
    // Null: reported, E_FAIL. Not there: S_FALSE.
    HRESULT RemoveConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint);

    // Null: reported, E_FAIL. Already linked: S_FALSE and its orientation stays.
    HRESULT LinkToBody(const QELSharedHandle<ZEBTQBody>& body, ZEBTQBodyOrientation::Enum orientation);
    // Out of range: null and E_FAIL.
    HRESULT GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body) const;
    // The same, with the body's orientation on success (left as it was on failure).
    HRESULT GetLinkedBody(int index, QELSharedHandle<ZEBTQBody>& body,
                          ZEBTQBodyOrientation::Enum& orientation) const;
    HRESULT GetLinkedBodyOrientation(int index, ZEBTQBodyOrientation::Enum& orientation) const;
    int GetLinkedBodyCount() const;
    // Null: reported, E_FAIL. Not linked: S_FALSE. Otherwise the body and its orientation are erased.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody>& body);

protected:
    ZEBTQJoint();
    // A copy holds no links.
    ZEBTQJoint(const ZEBTQJoint& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQJoint() override;

    // Inserts before position `index` (0: first), without a duplicate check. Null, or an index below
    // 0 or above the count: reported, E_FAIL, nothing inserted.
    HRESULT InsertConstraint(int index, const QELSharedHandle<ZEBTQConstraint>& constraint);

    HRESULT RemoveParent() override;
    void ClearContainers() override;

private:
    ZEBTQLinkList<ZEBTQConstraint> m_constraints;
    ZEBTQLinkList<ZEBTQBody> m_bodies;
    std::vector<ZEBTQBodyOrientation::Enum> m_orientations;
    ZEBTQSolverEquivalentJointType::Enum m_solverType{};
};

// The class body of a concrete joint kind: a joint under a class of its own, creatable by name and
// written as an element of its own (ZEBTQ_DEFINE_JOINT_KIND in the kind's unit), adding nothing else.
#define ZEBTQ_DECLARE_JOINT_KIND(T)                                                                          \
    ZEBTQ_DECLARE_CLASS(T, ZEBTQJoint)                                                                       \
    ZEBTQ_DECLARE_CREATABLE(T)                                                                               \
public:                                                                                                      \
    /* The kind's element under `node`, holding the joint's part. Null node or no element: reported,         \
       E_FAIL. */                                                                                            \
    HRESULT Serialize(ZEBTQSerializer* node) const override;                                                 \
    /* The joint's part from the next element of the kind's name that `node` holds. Null node or none:       \
       reported, E_FAIL. */                                                                                  \
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;              \
                                                                                                             \
protected:                                                                                                   \
    T();                                                                                                     \
    /* A copy holds no links. */                                                                             \
    T(const T& other, QELDynamicObject::CopyMode mode);                                                      \
    ~T() override;                                                                                           \
                                                                                                             \
public:
