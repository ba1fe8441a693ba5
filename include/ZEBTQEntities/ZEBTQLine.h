// A line in space.
#pragma once

#include "Mathematics/ZEBMathLine.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// Holds one ZEBMathLine (an origin and a direction), stored as the host gives it.
//
// Written as "Line": the base part, then "Coordinates" with "Ox", "Oy", "Oz" and "Dx", "Dy", "Dz"
// (ZEBMathLine::GetOrigin and GetDirection). Read back, the origin goes to ZEBMathLine::SetOrigin
// and the direction, as read, to ZEBMathLine::SetDirection.
class ZEBTQ_API ZEBTQLine : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQLine, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQLine)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Stores a copy; S_OK.
    virtual HRESULT SetLine(const ZEBMathLine& line);
    // Gives a copy; S_OK.
    virtual HRESULT GetLine(ZEBMathLine& line) const;

protected:
    // The default line of the mathematics library.
    ZEBTQLine();
    // The copy holds defaults only: a new base part and the default line.
    ZEBTQLine(const ZEBTQLine& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQLine() override;

private:
    ZEBMathLine m_line;
};
