// CEquipmentPainter2D: data-centre equipment in the 2-D views. A rack shows its box, a line at
// the top of each entry on a face the view looks at, an arrow into or out of each face its air
// enters or leaves by, and the failure cross of a rack that is turned off. A CRAC shows its
// box; a cooling device its box with the arrows of its openings, or its side profile.
#pragma once

#include "objects/datacenter/IEquipmentPainter.h"

#include "foundation/TPoint3D.h"

class CCoolMdl;

class CEquipmentPainter2D : public IEquipmentPainter
{
public:
    void Paint2D(const CCoolMdl& equipment, CDrawContext2D& context,
                 const T2DViewPlacement& item) override;

    /// The red cross of a unit that is turned off, where the view looks along its height.
    static void DrawFailureCross2D(const CCoolMdl& equipment, CDrawContext2D& context,
                                   const T2DViewPlacement& item);
};
