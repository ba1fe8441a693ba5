/*
 * Counts live curve limits, and turns polylines into stream data and back. Saving, comparing and
 * loading points all go through the shared triple helpers, so the three agree on one layout and on
 * bitwise equality. A load builds the curve only after its points have been read, so a failure
 * leaves no object behind.
 */
#include "GeometricObjects/ZEBCurve.h"

#include "ZEBObjectData.h"

#include <atomic>
#include <cmath>

namespace {
std::atomic<long> liveLimits{0};
} // namespace

ZEBCrvLimits::ZEBCrvLimits(const ZEBCrvParam& low, const ZEBCrvParam& high, ZEBVerificationMode mode)
    : m_low(low), m_high(high), m_mode(mode) {
    ++liveLimits;
}

// Copies count themselves too, because each one's destructor subtracts one.
ZEBCrvLimits::ZEBCrvLimits(const ZEBCrvLimits& other)
    : m_low(other.m_low), m_high(other.m_high), m_mode(other.m_mode) {
    ++liveLimits;
}

ZEBCrvLimits::~ZEBCrvLimits() {
    --liveLimits;
}

long ZEBCrvLimits::LiveCount() {
    return liveLimits;
}

void ZEBCrvLimits::GetExtremities(double& low, double& high) const {
    low = m_low.GetParam();
    high = m_high.GetParam();
}

const ZEBMetaObject& ZEBCurve::MetaObject() {
    static const ZEBMetaObject meta("ZEBCurve", &ZEBIPLXObject::MetaObject());
    return meta;
}

const ZEBMetaObject& ZEBCurve::GetMetaObject() const {
    return MetaObject();
}

ZEBCrvParam ZEBPolylineCurve::CreateParam(double value) const {
    // The span that the value falls in, clamped to the curve's spans (0 for a curve of one point).
    const int spans = m_points.size() > 1 ? static_cast<int>(m_points.size() - 1) : 1;
    int span = 0;
    // With four points there are three spans: 2.5 gives span 2, and 3.0 or 7.0 is clamped to span
    // 2, while the stored value stays unclamped. Negative, infinite and NaN values get span 0.
    // Comparing before the cast keeps values too large for an int out of the conversion.
    if (std::isfinite(value) && value > 0)
        span = value >= spans ? spans - 1 : static_cast<int>(value);
    return ZEBCrvParam(value, span);
}

void ZEBPolylineCurve::SaveData(ZEBMathStream& stream) const {
    ZEBSaveTriples(stream, m_points);
}

bool ZEBPolylineCurve::IsEqual(const ZEBIPLXObject& other) const {
    const auto* curve = dynamic_cast<const ZEBPolylineCurve*>(&other);
    return curve && ZEBSameTriples(m_points, curve->m_points);
}

ZEBPolylineCurve* ZEBPolylineCurve::LoadData(ZEBMathStream& stream, std::uint32_t length) {
    std::vector<Point> points;
    if (FAILED(ZEBLoadTriples(stream, length, points)))
        return nullptr;
    return new ZEBPolylineCurve(std::move(points));
}
