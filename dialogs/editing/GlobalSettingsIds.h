// Control ids, templates and unit quantities of the global settings sheet and its pages.
#pragma once

namespace gs
{
// Templates.
inline constexpr unsigned int kEnvTemplate = 199;
inline constexpr unsigned int kFlowTemplate = 200;
inline constexpr unsigned int kHeatTemplate = 201;
inline constexpr unsigned int kFluidTemplate = 202;
inline constexpr unsigned int kGasTemplate = 203;
inline constexpr unsigned int kLiquidTemplate = 204;
// A caption number and a dialog template number may coincide without harm, because Windows keeps
// strings and dialogs as separate resource types. Within one type each number must stay unique.
inline constexpr unsigned int kCaption = 359;

// Unit quantities of the units table.
inline constexpr int kUnitAcceleration = 0;
// These numbers must match the units table, so the gaps between them, such as 1 to 4 here, must
// not be closed up.
inline constexpr int kUnitAngle = 1;
inline constexpr int kUnitDensity = 4;
inline constexpr int kUnitHeatCapacity = 5;
inline constexpr int kUnitHeatFlux = 6;
// The same quantity as edit_tools::kQuantityLength and grs::kUnitLength, both also 9. If the table
// is renumbered, all three change together.
inline constexpr int kUnitLength = 9;
inline constexpr int kUnitMolecularMass = 12;
inline constexpr int kUnitPressure = 15;
inline constexpr int kUnitTemperature = 19;
inline constexpr int kUnitThermalConductivity = 20;
// Dynamic and kinematic viscosity differ by a division by density and so have different units.
// Swapping 26 and 27 would still compile but convert with the wrong factors.
inline constexpr int kUnitViscosityDynamic = 26;
inline constexpr int kUnitViscosityKinematic = 27;
// Negative because 0 is already a quantity here, kUnitAcceleration. Test against this constant,
// not against zero, and do not mix it with edit_tools::kQuantityNone, which is 0.
inline constexpr int kUnitNone = -1;

// Environment.
inline constexpr int IDC_TEMPERATURE = 10202;
inline constexpr int IDC_TEMPERATURE_LABEL = 10203;
inline constexpr int IDC_BY_PRESSURE = 10972;
inline constexpr int IDC_BY_ALTITUDE = 10973;
inline constexpr int IDC_PRESSURE = 10193;
inline constexpr int IDC_PRESSURE_LABEL = 10194;
inline constexpr int IDC_ALTITUDE = 10684;
inline constexpr int IDC_ALTITUDE_LABEL = 11071;
inline constexpr int IDC_GRAVITY_LABEL = 10174;
// The three components are consecutive, 10171 to 10173, so IDC_GX + 2 is IDC_GZ. Keep them so if
// code indexes them by axis.
inline constexpr int IDC_GX = 10171;
inline constexpr int IDC_GY = 10172;
inline constexpr int IDC_GZ = 10173;
inline constexpr int IDC_LENGTH_SCALE_LABEL = 11550;
inline constexpr int IDC_LENGTH_SCALE = 11549;
inline constexpr int IDC_AUTO_LENGTH_SCALE = 11551;

// Flow.
inline constexpr int IDC_NO_FLOW = 10190;
// The flow choices are not neighbours. A range of ids from IDC_LAMINAR 10183 to IDC_TURBULENT
// 10214 also takes in IDC_MODEL 10210, so address each choice by its own id.
inline constexpr int IDC_LAMINAR = 10183;
inline constexpr int IDC_TURBULENT = 10214;
inline constexpr int IDC_MODEL_LABEL = 10211;
inline constexpr int IDC_MODEL = 10210;
inline constexpr int IDC_LEVEL_LABEL = 10213;
inline constexpr int IDC_LEVEL = 10212;
inline constexpr int IDC_CONSTANT_C_LABEL = 10163;
inline constexpr int IDC_CONSTANT_C = 10162;
inline constexpr int IDC_PRANDTL_LABEL = 10192;
inline constexpr int IDC_PRANDTL = 10191;
inline constexpr int IDC_URELAX_LABEL = 10216;
inline constexpr int IDC_URELAX = 10215;

// Fluid and its panels.
inline constexpr int IDC_GAS = 10170;
inline constexpr int IDC_LIQUID = 10184;
inline constexpr int IDC_WATER = 10217;
inline constexpr int IDC_VACUUM = 10931;
inline constexpr int IDC_PANEL_PLACE = 10186;
inline constexpr int IDC_MATERIALS = 10185;
inline constexpr int IDC_MOLAR_MASS_LABEL = 10188;
inline constexpr int IDC_MOLAR_MASS = 10187;
inline constexpr int IDC_HEAT_CAPACITY_LABEL = 10176;
inline constexpr int IDC_HEAT_CAPACITY = 10175;
inline constexpr int IDC_CHAR_ENERGY = 10158;
inline constexpr int IDC_COLLISION_DIAMETER = 10160;
inline constexpr int IDC_HUMIDITY = 10704;
inline constexpr int IDC_MONATOMIC = 10189;
inline constexpr int IDC_VISCOSITY_LABEL = 10167;
inline constexpr int IDC_VISCOSITY = 10166;
inline constexpr int IDC_VISCOSITY_TABLE = 11189;
inline constexpr int IDC_CONDUCTIVITY_LABEL = 10201;
inline constexpr int IDC_CONDUCTIVITY = 10200;
inline constexpr int IDC_CONDUCTIVITY_TABLE = 11526;
inline constexpr int IDC_DENSITY_LABEL = 10165;
inline constexpr int IDC_DENSITY = 10164;
inline constexpr int IDC_DENSITY_TABLE = 11190;

// Heat transfer.
inline constexpr int IDC_HEAT_TRANSFER = 10177;
inline constexpr int IDC_RADIATION_LABEL = 10196;
inline constexpr int IDC_RADIATION = 10195;
inline constexpr int IDC_INTERIOR_PATCH_LABEL = 10181;
inline constexpr int IDC_INTERIOR_PATCH = 10179;
inline constexpr int IDC_ENCLOSURE_PATCH_LABEL = 10169;
inline constexpr int IDC_ENCLOSURE_PATCH = 10168;
// A label's id cannot be worked out from its field's. Here it is the field plus 2 (10745 and
// 10747), for radiation plus 1 (10195 and 10196), and for solar plus 16 (11229 and 11245).
inline constexpr int IDC_MIN_SIZE_LABEL = 10747;
inline constexpr int IDC_MIN_SIZE = 10745;
inline constexpr int IDC_MIN_PERCENT_LABEL = 10748;
inline constexpr int IDC_MIN_PERCENT = 10746;
inline constexpr int IDC_RESET = 10681;
inline constexpr int IDC_SOLAR_LABEL = 11245;
inline constexpr int IDC_SOLAR = 11229;
// Elevation and azimuth ids run in pairs: each azimuth id is the matching elevation id plus 1, as
// in 11230 and 11231 for the fields or 11234 and 11235 for the sliders.
inline constexpr int IDC_ELEVATION_LABEL = 11232;
inline constexpr int IDC_ELEVATION = 11230;
inline constexpr int IDC_ELEVATION_SLIDER = 11234;
inline constexpr int IDC_AZIMUTH_LABEL = 11233;
inline constexpr int IDC_AZIMUTH = 11231;
inline constexpr int IDC_AZIMUTH_SLIDER = 11235;
inline constexpr int IDC_NORTH_LABEL = 11239;
inline constexpr int IDC_NORTH = 11238;
inline constexpr int IDC_FLUX_LABEL = 11236;
inline constexpr int IDC_FLUX = 11237;

// Strings.
inline constexpr unsigned int IDS_RESET_INITIAL_TEMPERATURE = 32815;
inline constexpr unsigned int IDS_ENTER_GREATER_THAN_0 = 476;
} // namespace gs
