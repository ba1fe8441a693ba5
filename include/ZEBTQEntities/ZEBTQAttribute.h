// The common base of parameters and states.
#pragma once

#include "ZEBTQEntities/ZEBTQEntity.h"

// An attribute describes another entity. Parameters hold child parameters and states child states,
// so that each forms a forest; whether an attribute is a parameter or a state is its class.
class ZEBTQ_API ZEBTQAttribute : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQAttribute, ZEBTQEntity)
public:
    // Adds a child of the same kind (a parameter under a parameter, a state under a state).
    // Null: reported, E_FAIL. Already a child: S_FALSE. Another kind: E_FAIL, not reported. A child
    // that would close a cycle (this attribute itself, or one whose forest holds this attribute):
    // reported, E_FAIL. The child is not told about its parent, and may have several parents.
    HRESULT AddChild(const QELSharedHandle<ZEBTQAttribute>& child);
    int GetChildrenCount() const;
    HRESULT GetChild(int index, QELSharedHandle<ZEBTQAttribute>& child) const;
    // Appends every descendant in depth-first pre-order. S_FALSE when there is no child.
    HRESULT GetAllChildren(QELSharedVector<ZEBTQAttribute>& descendants) const;

    ZEBString GetType() const { return m_type; }
    void SetType(ZEBString type) { m_type = std::move(type); }

protected:
    ZEBTQAttribute();
    // Copies nothing of its own: the copy starts with empty lists and an empty type.
    ZEBTQAttribute(const ZEBTQAttribute& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQAttribute() override;

private:
    bool IsParameter() const;
    bool IsState() const;
    bool Reaches(const ZEBTQAttribute* target) const;

    ZEBTQLinkList<ZEBTQParameter> m_childParameters;
    ZEBTQLinkList<ZEBTQState> m_childStates;
    ZEBString m_type;
};
