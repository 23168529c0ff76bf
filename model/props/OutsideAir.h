// OutsideAir: what the sets of the enclosure's openings (vent, opening, enclosure fan) share
// about the outside air: its defaults from the application's settings, and its absolute
// pressure from the gauge pressure and the active document's reference pressure.
#pragma once

class CDependentPropImpl;

/// What SetDefaults does with the outside air while the application has no default settings.
enum class EMissingAirDefaults
{
    /// The gauge pressure becomes 0; the temperature stays.
    ZeroGaugePressure,
    /// Both stay.
    KeepBoth,
};

/// Sets the gauge pressure and the outside temperature to the application's defaults, as
/// independent values without a table; without them, as `missing` says.
void SetOutsideAirDefaults(CDependentPropImpl& gaugePressure,
                           CDependentPropImpl& ambientTemperature, EMissingAirDefaults missing);

/// The constant of the gauge pressure plus the active document's reference pressure; false
/// (pressure untouched) without an active document with global settings.
[[nodiscard]] bool GetAbsoluteOutsidePressure(const CDependentPropImpl& gaugePressure,
                                              double& pressure);
