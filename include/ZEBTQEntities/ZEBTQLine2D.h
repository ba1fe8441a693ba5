// A line of a sketch.
#pragma once

#include "Mathematics/ZEBMathLine2D.h"
#include "ZEBTQEntities/ZEBTQGeometry2D.h"

// Holds one ZEBMathLine2D in the coordinates of its sketch, stored as the host gives it.
//
// Written as "Line2D": the planar base part, then "Coordinates" with "Ox", "Oy", "Dx", "Dy" (the
// line's origin and direction).
class ZEBTQ_API ZEBTQLine2D : public ZEBTQGeometry2D {
    ZEBTQ_DECLARE_CLASS(ZEBTQLine2D, ZEBTQGeometry2D)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQLine2D)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Stores a copy; S_OK.
    virtual HRESULT SetLine(const ZEBMathLine2D& line);
    // Gives a copy; S_OK.
    virtual HRESULT GetLine(ZEBMathLine2D& line) const;

protected:
    // The default line of the mathematics library.
    ZEBTQLine2D();
    // The copy holds defaults only: a new base part and the default line.
    ZEBTQLine2D(const ZEBTQLine2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQLine2D() override;

private:
    ZEBMathLine2D m_line;
};
