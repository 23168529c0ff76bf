// MaterialProperties: the property indices that every material kind answers through its
// VARIANT accessors, the units-table quantity of each, and the four small conversions between
// stored values (with their not-set markers) and VARIANTs.
#pragma once

#include "model/materials/BuiltInMaterialRows.h"

#include "platform/Variant.h"

/// Property indices shared by all material kinds; a kind answers only its own.
enum EMaterialProperty : int
{
    kMatPropConductivity = 1,          ///< liquid, PCM
    kMatPropConductivityX = 2,         ///< solid; a liquid answers 2 to 4 with its conductivity
    kMatPropConductivityY = 3,         ///< solid
    kMatPropConductivityZ = 4,         ///< solid
    kMatPropHeatCapacity = 5,          ///< solid, liquid, gas, PCM
    kMatPropDensity = 6,               ///< solid, liquid, PCM
    kMatPropCollisionDiameter = 7,     ///< gas
    kMatPropCharacteristicEnergy = 8,  ///< gas
    kMatPropMonatomic = 9,             ///< gas, the one boolean property
    kMatPropMolecularMass = 10,        ///< gas
    kMatPropDynamicViscosity = 11,     ///< liquid
    kMatPropExpansionCoefficient = 12, ///< liquid
    kMatPropEmissivity = 13,           ///< surface
    kMatPropSolarAbsorptivity = 14,    ///< surface
    kMatPropLatentHeat = 15,           ///< PCM
    kMatPropMeltingTemperature = 16,   ///< PCM
    kMatPropMeltingRange = 17,         ///< PCM
};

/// The units-table quantity in which a material property is shown: 20 (thermal conductivity)
/// for 1 to 4, 5 (heat capacity), 4 (density), 12 (molecular mass), 26 (dynamic viscosity),
/// 34 (latent heat), 19 (temperature) for 16 and 17; -1 for every other index.
int MaterialPropertyUnitKind(int index);

/// Clears `value`, then puts a set double into it as VT_R8. A not-set double leaves it empty
/// and gives false.
bool SetVariantDouble(VARIANT* value, double number);
/// The double of a VT_R8 variant; the not-set value for any other type.
double VariantToDouble(const VARIANT& value);
/// Clears `value`, then puts a set flag into it as VT_BOOL holding the flag's low 16 bits. A
/// not-set flag leaves it empty and gives false.
bool SetVariantBoolFromInt(VARIANT* value, int flag);
/// The boolean of a VT_BOOL variant widened with its sign (VARIANT_TRUE gives -1); the not-set
/// flag for any other type.
int VariantToBoolInt(const VARIANT& value);
