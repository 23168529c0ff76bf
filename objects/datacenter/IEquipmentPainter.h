// IEquipmentPainter: how data-centre equipment is painted in the 2-D views. The application
// registers the painter that lives beside the equipment (CEquipmentPainter2D); headless,
// nothing is painted.
#pragma once

#include "platform/TRegistry.h"

struct T2DViewPlacement;
class CCoolMdl;
class CDrawContext2D;

class IEquipmentPainter
{
public:
    /// The equipment whose shell is the item, in the view of the context.
    virtual void Paint2D(const CCoolMdl& equipment, CDrawContext2D& context,
                         const T2DViewPlacement& item) = 0;

protected:
    IEquipmentPainter() = default;
    IEquipmentPainter(const IEquipmentPainter&) = default;
    IEquipmentPainter& operator=(const IEquipmentPainter&) = default;
    ~IEquipmentPainter() = default;
};

/// Headless: paints nothing.
template <> IEquipmentPainter& TRegistry<IEquipmentPainter>::Headless();
