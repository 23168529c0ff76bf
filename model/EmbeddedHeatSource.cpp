// EmbeddedHeatSource: the heat-source parts of the porous resistances' archive forms.
#include "model/EmbeddedHeatSource.h"

#include "model/CProps_HSx.h"

#include "platform/CArchive.h"

#include <cstdint>

// Loads a porous resistance's heat source from its archive forms and, where only power fields were
// stored, derives the mode from them.
void ReadEmbeddedHeatSource(CArchive& ar, ObjRefHolder<CProps_HSx>& heatSource)
{
    ObjRefHolder<CProps_HSx> read;
    ReadHeatSourceProps(ar, read);
    if (!read)
        return;
    // `read` itself accounts for one reference; a second means another holder, whose edits would
    // show here too.
    if (read->GetRefCount() > 1)
    {
        ObjRefHolder<CModelProps> copy(read->Clone());
        read.Assign(static_cast<CProps_HSx*>(copy.Get()));
    }
    heatSource = std::move(read);
}

void ReadEmbeddedPowerPair(CArchive& ar, CProps_HSx& heatSource)
{
    CDependentPropObjImpl powerVsTemperature;
    ReadDependentPropObj(ar, powerVsTemperature);
    std::uint8_t timeFlag = 0;
    ar >> timeFlag;
    heatSource.GetTemperaturePower().AssignWithNames(powerVsTemperature);
    // The flag outranks the table: with both present the mode is time, yet the table stays
    // assigned.
    if (timeFlag != 0)
        heatSource.SetMode(HEAT_SOURCE_TIME);
    else if (powerVsTemperature.IsDependent())
        heatSource.SetMode(HEAT_SOURCE_TEMPERATURE);
    else
        heatSource.SetMode(HEAT_SOURCE_CONSTANT);
}

void SettleEmbeddedPowerWithoutPair(CProps_HSx& heatSource)
{
    const CDependentPropImpl& power = heatSource.GetTimePower();
    // Only the constant is taken over; a table stays with the time power.
    heatSource.GetTemperaturePower().SetIndependentValue(power.GetIndependentValue());
    heatSource.SetMode(power.IsDependent() ? HEAT_SOURCE_TIME : HEAT_SOURCE_CONSTANT);
}
