// The leakage resistance of floors, ceilings and cable cutouts.
#include "objects/datacenter/LeakageResistance.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_PPR.h"
#include "model/props/PorousLossCoefficients.h"

namespace
{
// Builds the porous-resistance properties for a leaking surface by creating generic properties and
// filling in their planar porous part.
constexpr int kLeakageProps = 4;
constexpr double kLeakageLossFactor = 2.8;
} // namespace

ObjRefHolder<CModelProps> CreateLeakageResistance(double g, double thickness, bool setOpenRatio,
                                                  IModelDocument* document)
{
    ObjRefHolder<CModelProps> props(CreateModelProps(kLeakageProps));
    auto* porous = dynamic_cast<CProps_PPR*>(props.Get());
    if (!porous)
        return props;
    // Document settings go in first, so the values set below win over them.
    if (document)
        porous->ApplyDocumentSettings(document);
    porous->Values().type = RESISTANCE_COEFFICIENTS;
    porous->Values().thickness = thickness;
    // With g = 0.25 and thickness 0.02: 2.8 / 0.0625 = 44.8, and 44.8 / 0.02 = 2240. Both inputs
    // must be non-zero.
    porous->Values().inertialResistance = kLeakageLossFactor / (g * g) / thickness;
    if (setOpenRatio)
        porous->Values().expertOpenRatio = g;
    return props;
}
