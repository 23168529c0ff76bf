// Ids shared by the thermal property dialogs and panels: the unit kinds of their fields (the
// quantities of the built-in units table), the texts of their table editors and the controls
// that several templates carry under the same id.
#pragma once

#include "platform/window/WinTypes.h"

namespace thermal
{
// Quantities of the units table.
inline constexpr int kUnitArea = 3;
inline constexpr int kUnitDensity = 4;
inline constexpr int kUnitHeatCapacity = 5;
inline constexpr int kUnitHeatFlux = 6;
inline constexpr int kUnitLength = 9;
inline constexpr int kUnitMolecularMass = 12;
inline constexpr int kUnitPower = 14;
inline constexpr int kUnitResistivity = 17;
inline constexpr int kUnitSurfaceRoughness = 18;
inline constexpr int kUnitTemperature = 19;
inline constexpr int kUnitThermalConductivity = 20;
inline constexpr int kUnitThermalExpansion = 21;
inline constexpr int kUnitThermalResistance = 22;
inline constexpr int kUnitTime = 23;
inline constexpr int kUnitVelocity = 25;
inline constexpr int kUnitViscosityDynamic = 26;
inline constexpr int kUnitVolumetricFlowRate = 28;
inline constexpr int kUnitElectricalResistivity = 29;
inline constexpr int kUnitSeebeckCoefficient = 30;
inline constexpr int kUnitCurrent = 31;
inline constexpr int kUnitVoltage = 32;
inline constexpr int kUnitLatentHeat = 34;

// Texts of the table editors and the power row.
inline constexpr int IDS_TRANSIENT_POWER = 408;
inline constexpr int IDS_TRANSIENT_HEAT_FLUX = 409;
inline constexpr int IDS_TRANSIENT_TEMPERATURE = 412;
inline constexpr int IDS_COLUMN_Q = 593;
inline constexpr int IDS_COLUMN_POWER = 595;
inline constexpr int IDS_COLUMN_T = 598;
inline constexpr int IDS_COLUMN_TIME = 599;
inline constexpr int IDS_POWER_VS_DT = 1022;
inline constexpr int IDS_UNKNOWN = 1023;
inline constexpr int IDS_COLUMN_DT = 1028;
inline constexpr int IDS_CONDUCTIVITY_VS_T = 1162;
inline constexpr int IDS_COLUMN_K = 1163;
inline constexpr int IDS_DENSITY_VS_T = 1476;
inline constexpr int IDS_COLUMN_RHO = 1477;
inline constexpr int IDS_HEAT_CAPACITY_VS_T = 1478;
inline constexpr int IDS_COLUMN_C = 1479;
inline constexpr int IDS_TABLE_ARGUMENT_NEGATIVE = 1489;
inline constexpr int IDS_TABLE_VALUE_NOT_POSITIVE = 1490;
inline constexpr int IDS_T_CURVE = 1592;
inline constexpr int IDS_TRANSIENT = 1594;
inline constexpr int IDS_CONSTANT = 1773;
inline constexpr int IDS_JOULE = 1774;

// Controls of the power row, the same in every template that has one.
inline constexpr int IDC_POWER_LABEL = 10451;
inline constexpr int IDC_POWER = 10448;
inline constexpr int IDC_POWER_TABLE = 10449;
inline constexpr int IDC_POWER_TYPE = 11302;
inline constexpr int IDC_JOULE_EDIT = 11458;
inline constexpr int IDC_JOULE_CHECK = 11426;
inline constexpr int IDC_HEAT_FLUX_LABEL = 10402;
inline constexpr int IDC_HEAT_FLUX = 10400;
inline constexpr int IDC_HEAT_FLUX_TABLE = 10401;

// Other controls several templates share.
inline constexpr int IDC_MATERIAL = 10506;
inline constexpr int IDC_PLACEHOLDER = 10505;
inline constexpr int IDC_DENSITY = 10363;
inline constexpr int IDC_DENSITY_LABEL = 10364;

/// The arrow picture of the type buttons and its transparent colour.
inline constexpr UINT IDB_TYPE_ARROW = 1593;
} // namespace thermal
