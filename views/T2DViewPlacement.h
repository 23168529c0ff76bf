// T2DViewPlacement: where a component lies in a 2-D view: its projected box in view coordinates
// with the depth range, and the placement that brings the component's own coordinates into the
// view. The objects draw their components in the 2-D views from it.
#pragma once

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

struct T2DViewPlacement
{
    /// Projected box in view coordinates (x right, y up, z toward the viewer).
    TBox3D box;
    /// The component's own coordinates to view coordinates.
    CTransform toView;

    /// The view axis (0 x right, 1 y up, 2 z toward the viewer) along which local axis
    /// `local` lies, and in `sign` whether it points the same way.
    int ViewAxisOf(int local, int& sign) const
    {
        const TAxesOrientation& orientation = toView.GetOrientation();
        for (int axis = 0; axis < 3; ++axis)
            if (orientation.entry[axis].axis == local)
            {
                sign = orientation.entry[axis].sign;
                return axis;
            }
        sign = 1;
        return local;
    }
    int ViewAxisOf(int local) const
    {
        int sign = 1;
        return ViewAxisOf(local, sign);
    }
    /// Local axis `local` lies along the view depth.
    bool IsAlongDepth(int local) const { return ViewAxisOf(local) == 2; }
};
