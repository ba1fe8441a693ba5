// The common base of parameters and states.
#pragma once

#include "ZEBTQEntities/ZEBTQEntity.h"

#include <memory>

class ZEBTQValue;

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

    // Null: reported, E_FAIL. Already there: S_FALSE.
    HRESULT AddValue(const QELSharedHandle<ZEBTQValue>& value);
    int GetValueCount() const;
    HRESULT GetValue(int index, QELSharedHandle<ZEBTQValue>& value) const;

    // Writes the entity part and "Values" into the element that the subclass made.
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    // Reads them back from the subclass's element.
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // A text for the host; never written.
    ZEBString GetType() const { return m_type; }
    void SetType(ZEBString type) { m_type = std::move(type); }

protected:
    ZEBTQAttribute();
    // Copies nothing of its own: the copy starts with empty lists and an empty type.
    ZEBTQAttribute(const ZEBTQAttribute& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQAttribute() override;

private:
    struct Parents;
    bool IsParameter() const;
    bool IsState() const;
    bool ClosesCycle(const ZEBTQAttribute& child) const;

    ZEBTQLinkList<ZEBTQParameter> m_childParameters;
    ZEBTQLinkList<ZEBTQState> m_childStates;
    ZEBTQLinkList<ZEBTQValue> m_values;
    ZEBString m_type;
    // The attributes that list this one as a child (not held: a parent holds its children and
    // leaves this list when it goes), for the cycle check; null until the first parent.
    std::unique_ptr<Parents> m_parents;
};
