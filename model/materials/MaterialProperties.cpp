// Units quantities of the material properties and the VARIANT conversions of stored values.
#include "model/materials/MaterialProperties.h"

namespace
{

// Units-table quantities that material properties are shown in.
constexpr int kQuantityDensity = 4;
constexpr int kQuantityHeatCapacity = 5;
constexpr int kQuantityMolecularMass = 12;
constexpr int kQuantityTemperature = 19;
constexpr int kQuantityThermalConductivity = 20;
constexpr int kQuantityViscosityDynamic = 26;
constexpr int kQuantityLatentHeat = 34;

} // namespace

int MaterialPropertyUnitKind(int index)
{
    // Several properties share one quantity: a melting range of 5 degrees is shown with the same
    // temperature quantity as the melting temperature itself.
    switch (index)
    {
    case kMatPropConductivity:
    case kMatPropConductivityX:
    case kMatPropConductivityY:
    case kMatPropConductivityZ:
        return kQuantityThermalConductivity;
    case kMatPropHeatCapacity:
        return kQuantityHeatCapacity;
    case kMatPropDensity:
        return kQuantityDensity;
    case kMatPropMolecularMass:
        return kQuantityMolecularMass;
    case kMatPropDynamicViscosity:
        return kQuantityViscosityDynamic;
    case kMatPropLatentHeat:
        return kQuantityLatentHeat;
    case kMatPropMeltingTemperature:
    case kMatPropMeltingRange:
        return kQuantityTemperature;
    default:
        // Known properties without a listed quantity also end here, such as emissivity (13) or the
        // monatomic flag (9), so -1 does not prove the index invalid.
        return -1;
    }
}

bool SetVariantDouble(VARIANT* value, double number)
{
    // VariantClear reads the old type to release its content, so the caller must pass an
    // initialised VARIANT.
    VariantClear(value);
    if (number == kMaterialValueNotSet)
        return false;
    value->vt = VT_R8;
    value->dblVal = number;
    return true;
}

double VariantToDouble(const VARIANT& value)
{
    // There is no coercion: a VT_I4 holding 5 gives the not-set value, not 5.0.
    return value.vt == VT_R8 ? value.dblVal : kMaterialValueNotSet;
}

bool SetVariantBoolFromInt(VARIANT* value, int flag)
{
    VariantClear(value);
    if (flag == kMaterialFlagNotSet)
        return false;
    value->vt = VT_BOOL;
    // The flag is not normalised to VARIANT_TRUE: 1 is stored as 1, -1 as 0xFFFF, and 0x10000
    // loses its only set bit and becomes 0.
    value->boolVal = static_cast<VARIANT_BOOL>(static_cast<unsigned int>(flag) & 0xFFFFu);
    return true;
}

int VariantToBoolInt(const VARIANT& value)
{
    return value.vt == VT_BOOL ? static_cast<int>(value.boolVal) : kMaterialFlagNotSet;
}
