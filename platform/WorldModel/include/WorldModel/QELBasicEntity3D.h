// Spatial entities of the world model.
#pragma once

#include "WorldModel/QELBasicEntity.h"

// An entity of the world model that lives in space. It carries a floating flag, false on
// construction: a floating entity is one that the host lets move freely. The flag is copied with
// the entity.
class ZEB_PLATFORM_API QELBasicEntity3D : public QELBasicEntity {
    QEL_DECLARE_PLATFORM_CLASS(QELBasicEntity3D)
public:
    void setFloating(bool floating) { m_floating = floating; }
    bool isFloating() const { return m_floating; }

protected:
    QELBasicEntity3D() = default;
    QELBasicEntity3D(const QELBasicEntity3D& other) = default;

private:
    bool m_floating = false;
};
