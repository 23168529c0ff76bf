// Initial sets of the package pages.
#include "dialogs/packages/ChipPageSets.h"

#include "objects/packages/PackageParts.h"

#include "model/props/CModelProps.h"

// Creates a new set on each call, so pages never share one; without `mold` the surface values stay
// as CreateModelProps left them.
ObjRefHolder<CModelProps> MakeInitialPageSet(double conductivity, bool mold)
{
    ObjRefHolder<CModelProps> props(CreateModelProps(kPackagePropsSolidBlock));
    SetPackageSolidConductivity(props, conductivity);
    if (mold)
        SetPackageSurface(props, kPackageMoldEmissivity, kPackageMoldInitialTemperature);
    return props;
}
