// Ids shared by the flow-resistance property dialogs and their loss-model pages: the unit
// kinds of their fields beyond the thermal ones, the controls several templates carry under
// the same id and the texts of their table editors.
#pragma once

#include "dialogs/properties/ThermalDialogIds.h"

namespace flow
{
using namespace thermal;

// Quantities of the units table.
inline constexpr int kUnitNone = -1;
inline constexpr int kUnitAngle = 1;
inline constexpr int kUnitInertialResistance = 8;
inline constexpr int kUnitPermeability = 13;
inline constexpr int kUnitPressure = 15;
inline constexpr int kUnitKinematicViscosity = 27;

// The loss-model radios, in their tab order (the radio index is the position here).
inline constexpr int IDC_MODEL_LIBRARY = 10706;
inline constexpr int IDC_MODEL_CUSTOM_FILTER = 10737;
inline constexpr int IDC_MODEL_GRILLE = 10708;
inline constexpr int IDC_MODEL_PLATE = 10705;
inline constexpr int IDC_MODEL_CUSTOM = 10707;
/// The hidden static the pages are placed over.
inline constexpr int IDC_PAGE_PLACEHOLDER = 10709;
inline constexpr int IDC_CONDUCTIVITY = 10469;
inline constexpr int IDC_CONDUCTIVITY_LABEL = 10470;
inline constexpr int IDC_ENABLE_EMISSIVITY = 10381;
inline constexpr int IDC_EMISSIVITY = 10373;
inline constexpr int IDC_EMISSIVITY_LABEL = 10378;
inline constexpr int IDC_SOLAR_ABSORPTIVITY = 11241;
inline constexpr int IDC_SOLAR_ABSORPTIVITY_LABEL = 11240;
/// "Percent Open" of the pages that have one.
inline constexpr int IDC_PERCENT_OPEN = 10446;
inline constexpr int IDC_PERCENT_OPEN_LABEL = 10447;

// Texts.
inline constexpr int IDS_TRANSIENT_PRESSURE = 410;
inline constexpr int IDS_COLUMN_P = 596;
inline constexpr int IDS_COLUMN_DP = 597;
inline constexpr int IDS_COLUMN_V = 600;
inline constexpr int IDS_SLAT_PITCH_NOT_ABOVE_THICKNESS = 988;
inline constexpr int IDS_PLANAR_RESISTANCE_CURVE = 1533;
inline constexpr int IDS_VENT_CURVE = 1536;
} // namespace flow
