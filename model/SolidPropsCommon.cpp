// The conductivity choice and parameters of solid blocks and plates, and the older archive
// form of their heat-source power.
#include "model/SolidPropsCommon.h"

#include "model/CProps_HSx.h"

#include "platform/CArchive.h"

#include <cfloat>
#include <cmath>

// Picks and edits the conductivities of three axes and carries heat-source power from older
// archives into a CProps_HSx. The legacy power is read first, then optionally its temperature
// curve, and ApplyTo finally sets both powers and the mode. The selection returns an axis from 0
// to 2, or -1 when no value qualifies.
int SelectConductivityComponent(const double (&conductivity)[3], bool smallest)
{
    int chosen = -1;
    if (smallest)
    {
        double best = DBL_MAX;
        const double x = conductivity[0];
        if (x != 0.0 && !std::isnan(x) && !(x > DBL_MAX))
        {
            best = x;
            chosen = 0;
        }
        for (int axis = 1; axis < 3; ++axis)
        {
            const double k = conductivity[axis];
            // Zero and NaN are passed over and a tie goes to the later axis: {5, 0, 5} gives 2,
            // and {0, 0, 0} leaves -1.
            if (k != 0.0 && k <= best)
            {
                best = k;
                chosen = axis;
            }
        }
        return chosen;
    }
    double best = -DBL_MAX;
    if (!std::isnan(conductivity[0]))
    {
        best = conductivity[0];
        chosen = 0;
    }
    for (int axis = 1; axis < 3; ++axis)
    {
        const double k = conductivity[axis];
        // Zero counts here, and ties again go to the later axis: {2, 2, 1} gives 1.
        if (k >= best)
        {
            best = k;
            chosen = axis;
        }
    }
    return chosen;
}

namespace
{
bool AllEqual(const double (&conductivity)[3])
{
    return conductivity[0] == conductivity[1] && conductivity[1] == conductivity[2];
}
} // namespace

bool IsConductivityParamSupported(const double (&conductivity)[3], int type)
{
    if (type == kParamConductivityX)
        return true;
    return (type == kParamConductivityY || type == kParamConductivityZ) && !AllEqual(conductivity);
}

bool GetConductivityParam(const double (&conductivity)[3], int type, double& value)
{
    if (type < kParamConductivityX || type > kParamConductivityZ)
        return false;
    // The index needs the X, Y and Z parameter types to be consecutive numbers.
    value = conductivity[type - kParamConductivityX];
    return true;
}

bool SetConductivityParam(double (&conductivity)[3], int type, double value)
{
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (type < kParamConductivityX || type > kParamConductivityZ || !(value >= 0.0))
        return false;
    // Equal values stay equal: X set to 8 turns {5, 5, 5} into {8, 8, 8}, but {5, 5, 7} into {8,
    // 5, 7}.
    if (type == kParamConductivityX && AllEqual(conductivity))
        conductivity[1] = conductivity[2] = value;
    conductivity[type - kParamConductivityX] = value;
    return true;
}

void ReadEmbeddedHeatSource(CArchive& ar, ObjRefHolder<CProps_HSx>& heatSource)
{
    ObjRefHolder<CProps_HSx> read;
    ReadHeatSourceProps(ar, read);
    if (!read)
        return;
    // A count above one means that others hold the object too, so this owner takes a clone and
    // later edits stay its own.
    if (read->GetRefCount() > 1)
        read.Assign(static_cast<CProps_HSx*>(read->Clone()));
    heatSource = std::move(read);
}

void CLegacyHeatSourcePower::ReadPower(CArchive& ar, bool plainDouble)
{
    if (plainDouble)
        ReadPlainDependentProp(ar, m_power);
    else
        ReadDependentProp(ar, m_power);
}

void CLegacyHeatSourcePower::ReadPowerVsTemperature(CArchive& ar)
{
    ReadDependentPropObj(ar, m_powerVsTemperature);
    ar >> m_timeFlag;
    // Set last, so a read that throws does not mark the curve as present.
    m_bHasPowerVsTemperature = true;
}

void CLegacyHeatSourcePower::ApplyTo(CProps_HSx& heatSource) const
{
    heatSource.GetTimePower().Assign(m_power);
    if (m_bHasPowerVsTemperature)
    {
        heatSource.GetTemperaturePower().AssignWithNames(m_powerVsTemperature);
        // The stored flag wins over the curve: even a dependent temperature power gives time mode
        // when it is nonzero.
        if (m_timeFlag != 0)
            heatSource.SetMode(HEAT_SOURCE_TIME);
        else if (m_powerVsTemperature.IsDependent())
            heatSource.SetMode(HEAT_SOURCE_TEMPERATURE);
        else
            heatSource.SetMode(HEAT_SOURCE_CONSTANT);
        return;
    }
    // Without a stored curve the temperature power takes over the independent value, so a power of
    // 12 appears as 12 in both.
    CDependentPropObjImpl powerVsTemperature;
    powerVsTemperature.SetIndependentValue(m_power.GetIndependentValue());
    heatSource.GetTemperaturePower().AssignWithNames(powerVsTemperature);
    heatSource.SetMode(m_power.IsDependent() ? HEAT_SOURCE_TIME : HEAT_SOURCE_CONSTANT);
}
