// Small builders of grid trees for the field-data tests.
#pragma once

#include "viewer/fields/CGrid.h"

#include <initializer_list>
#include <memory>
#include <vector>

/// A grid with the given lines on X, Y and Z (which must be valid).
inline std::unique_ptr<CGrid> MakeGrid(std::initializer_list<double> x,
                                       std::initializer_list<double> y,
                                       std::initializer_list<double> z)
{
    auto grid = std::make_unique<CGrid>();
    const std::vector<double> axes[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
        if (!grid->SetAxis(axis, TArray1D(axes[axis])))
            return nullptr;
    return grid;
}

/// Attaches `child` to `parent`; the attached grid, or null when refused.
inline CGrid* Attach(CGrid& parent, std::unique_ptr<CGrid> child)
{
    CGrid* raw = child.get();
    return parent.AddChild(child) ? raw : nullptr;
}
