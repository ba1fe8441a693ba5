// Curves of the geometric modeller, their parameters and their limits.
#pragma once

#include "GeometricObjects/ZEBIPLXObject.h"

#include <array>
#include <vector>

// A point of a curve's parameter range: the value and the span of the curve it falls in.
class ZEB_PLATFORM_API ZEBCrvParam {
public:
    ZEBCrvParam() = default;
    ZEBCrvParam(double value, int span) : m_value(value), m_span(span) {}
    double GetParam() const { return m_value; }
    int GetSpan() const { return m_span; }

private:
    double m_value = 0.0;
    int m_span = 0;
};

// How curve limits are checked when they are made: not at all, or that low <= high.
enum ZEBVerificationMode : int {
    ZEBVerificationNone = 0,
    ZEBVerificationOrder = 1,
};

// The parameter range of a curve, from a low to a high parameter. Made with
// ZEBVerificationOrder, limits whose low parameter exceeds the high one are not valid. Counted
// while they live, for tests.
class ZEB_PLATFORM_API ZEBCrvLimits {
public:
    ZEBCrvLimits(const ZEBCrvParam& low, const ZEBCrvParam& high, ZEBVerificationMode mode);
    ZEBCrvLimits(const ZEBCrvLimits& other);
    ZEBCrvLimits& operator=(const ZEBCrvLimits&) = default;
    ~ZEBCrvLimits();

    // The low and the high parameter values.
    void GetExtremities(double& low, double& high) const;
    ZEBVerificationMode GetVerificationMode() const { return m_mode; }
    bool IsValid() const { return m_mode != ZEBVerificationOrder || m_low.GetParam() <= m_high.GetParam(); }

    static long LiveCount();

private:
    ZEBCrvParam m_low;
    ZEBCrvParam m_high;
    ZEBVerificationMode m_mode;
};

// A modeller curve.
class ZEB_PLATFORM_API ZEBCurve : public ZEBIPLXObject {
public:
    static const ZEBMetaObject& MetaObject();
    const ZEBMetaObject& GetMetaObject() const override;

    // The parameter of the curve at `value`.
    virtual ZEBCrvParam CreateParam(double value) const = 0;
};

// A curve through points, its parameter running from 0 at the first point to one per span.
// Saved as u32 point count and three doubles per point.
class ZEB_PLATFORM_API ZEBPolylineCurve : public ZEBCurve {
public:
    using Point = std::array<double, 3>;
    static constexpr std::uint16_t KindTag = 1;

    explicit ZEBPolylineCurve(std::vector<Point> points) : m_points(std::move(points)) {}
    const std::vector<Point>& GetPoints() const { return m_points; }

    ZEBCrvParam CreateParam(double value) const override;
    std::uint16_t GetKindTag() const override { return KindTag; }
    void SaveData(ZEBMathStream& stream) const override;
    bool IsEqual(const ZEBIPLXObject& other) const override;
    // Reads the data of `length` bytes; null when they are not a polyline's.
    static ZEBPolylineCurve* LoadData(ZEBMathStream& stream, std::uint32_t length);

private:
    std::vector<Point> m_points;
};
