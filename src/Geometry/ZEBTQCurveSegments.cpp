/*
 * Keeps curve segments in four parallel lists, where one index gives the curve, its orientation,
 * its limits and whether the block is owned. Add takes a reference on the curve, and Release gives
 * it back and frees the blocks that are due.
 */
#include "ZEBTQEntities/ZEBTQCurveSegments.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "GeometricObjects/ZEBCurve.h"

#include <algorithm>

HRESULT ZEBTQCurveSegments::Add(ZEBBaseUnknown* curve, ZEBTQCurveOrientation::Enum orientation, void* limits,
                                bool owned) {
    if (!curve || !limits) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // Room is made in all four lists before anything changes. A failed allocation therefore throws
    // before the reference is taken, and the lists cannot end up with different lengths.
    m_curves.reserve(m_curves.size() + 1);
    m_orientations.reserve(m_curves.size() + 1);
    m_limits.reserve(m_curves.size() + 1);
    m_owned.reserve(m_curves.size() + 1);
    curve->AddRef();
    m_curves.push_back(curve);
    m_orientations.push_back(orientation);
    m_limits.push_back(limits);
    m_owned.push_back(owned);
    return S_OK;
}

HRESULT ZEBTQCurveSegments::Get(int index, int count, ZEBBaseUnknown*& curve,
                                ZEBTQCurveOrientation::Enum& orientation, void*& limits) const {
    // The index must lie below both the host's count and the real length. On failure the
    // orientation is left untouched.
    if (index < 0 || index >= count || index >= Count()) {
        curve = nullptr;
        limits = nullptr;
        return E_FAIL;
    }
    const auto at = static_cast<std::size_t>(index);
    curve = m_curves[at];
    orientation = m_orientations[at];
    limits = m_limits[at];
    return S_OK;
}

void ZEBTQCurveSegments::Release(bool hostBlocks) {
    for (ZEBBaseUnknown* curve : m_curves)
        if (curve)
            curve->Release();
    // The blocks to free, each once: a block may serve several segments.
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < m_limits.size(); ++i)
        if (m_limits[i] && (hostBlocks || m_owned[i]))
            blocks.push_back(m_limits[i]);
    // Sorting brings equal pointers together, which unique needs: blocks A, B, A become A, A, B
    // and then A, B, so A is deleted once.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    for (void* block : blocks)
        delete static_cast<ZEBCrvLimits*>(block);
    m_curves.clear();
    m_orientations.clear();
    m_limits.clear();
    m_owned.clear();
}

void ZEBTQCurveSegments::CopyFrom(const ZEBTQCurveSegments& source) {
    for (std::size_t i = 0; i < source.m_curves.size(); ++i)
        Add(source.m_curves[i], source.m_orientations[i],
            new ZEBCrvLimits(*static_cast<const ZEBCrvLimits*>(source.m_limits[i])), true);
}
