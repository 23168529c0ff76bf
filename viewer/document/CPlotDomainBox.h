// CPlotDomainBox: the box of the loaded model's domain, the root grid's, with its centre: where
// sections are placed and clamped and what their steps are measured against.
#pragma once

#include "foundation/TPoint3D.h"

#include <array>

class CGrid;

class CPlotDomainBox
{
public:
    /// The grid's minimum and maximum corners and their mean; all zero without a grid.
    void Update(const CGrid* root);
    void Clear() { m_box = {}; }
    /// Minimum corner, maximum corner, centre.
    const std::array<TPoint3D, 3>& Get() const { return m_box; }
    const TPoint3D& GetMin() const { return m_box[0]; }
    const TPoint3D& GetMax() const { return m_box[1]; }
    const TPoint3D& GetCentre() const { return m_box[2]; }
    /// The box's extent along world axis 0, 1 or 2; another axis leaves the outputs alone.
    void GetExtent(int axis, double& low, double& high) const;

private:
    std::array<TPoint3D, 3> m_box{};
};
