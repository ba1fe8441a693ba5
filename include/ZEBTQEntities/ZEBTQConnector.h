// The base of the entities that act between two bodies: springs, bushings, force elements.
#pragma once

#include "ZEBTQEntities/ZEBTQEntity.h"

class ZEBTQBody;
class ZEBTQGeometry;
class ZEBTQVariable;

// A connector holds a first and a second body and lists of linked geometries and variables. The
// bodies keep their side of the link with ZEBTQBody::LinkToConnector.
class ZEBTQ_API ZEBTQConnector : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQConnector, ZEBTQEntity)
public:
    // Null: reported, E_FAIL. Otherwise replaces the body; the body is not told.
    virtual HRESULT SetFirstBody(const QELSharedHandle<ZEBTQBody>& body);
    virtual HRESULT GetFirstBody(QELSharedHandle<ZEBTQBody>& body) const;
    virtual HRESULT SetSecondBody(const QELSharedHandle<ZEBTQBody>& body);
    virtual HRESULT GetSecondBody(QELSharedHandle<ZEBTQBody>& body) const;

    // Null: reported, E_FAIL. Clears the first body when it is that body, else the second when it
    // is; S_FALSE when it is neither.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody>& body);

protected:
    ZEBTQConnector();
    ZEBTQConnector(const ZEBTQConnector& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQConnector() override;

private:
    QELSharedHandle<ZEBTQBody> m_firstBody;
    QELSharedHandle<ZEBTQBody> m_secondBody;
};
