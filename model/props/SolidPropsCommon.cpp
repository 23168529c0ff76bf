// The conductivity choice and parameters of solid blocks and plates, the calls handed on to an
// embedded heat source, and the older archive form of the heat-source power.
#include "model/props/SolidPropsCommon.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CScalarPropImpl.h"

#include "foundation/CTransform.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Picks one of a body's three conductivity components, reads, sets and turns those components, and
// passes power requests on to a heat source object held beside them. The power calls test the
// parameter type before they ask the heat source, while the solid parameter calls branch between
// the heat source and the conductivity array. Sharing a heat source hands out the same object,
// whereas taking a piece or reading one from an archive guards against a shared object.
// CLegacyHeatSourcePower collects older archive values through its read calls, which must come
// before ApplyTo transfers them.
int SelectConductivityComponent(const double (&conductivity)[3], bool smallest)
{
    int chosen = -1;
    if (smallest)
    {
        double best = DBL_MAX;
        const double x = conductivity[0];
        // An infinite x must not qualify, just as an infinite y or z fails the comparison with a
        // finite best below.
        if (x != 0.0 && !std::isnan(x) && !(x > DBL_MAX))
        {
            best = x;
            chosen = 0;
        }
        for (int axis = 1; axis < 3; ++axis)
        {
            const double k = conductivity[axis];
            // With {2, 0, 2}, x seeds best with 2, y is skipped as 0, and z ties through <= and
            // wins, so the result is 2.
            if (k != 0.0 && k <= best)
            {
                best = k;
                chosen = axis;
            }
        }
        return chosen;
    }
    double best = -DBL_MAX;
    // A NaN must not become best: every later >= against it would be false, and y and z could
    // never be chosen.
    if (!std::isnan(conductivity[0]))
    {
        best = conductivity[0];
        chosen = 0;
    }
    for (int axis = 1; axis < 3; ++axis)
    {
        const double k = conductivity[axis];
        // With {4, 4, 1}, y ties with x and takes over, then z loses, so the result is 1. A NaN
        // component fails the test and is passed over.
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
    // The comparison is exact, and a NaN component counts as unequal, which keeps y and z on
    // offer.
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
    // The three types are consecutive, so this range check also keeps the index below within 0 to
    // 2. Reading y or z works even while IsConductivityParamSupported does not offer them.
    if (type < kParamConductivityX || type > kParamConductivityZ)
        return false;
    value = conductivity[type - kParamConductivityX];
    return true;
}

bool SetConductivityParam(double (&conductivity)[3], int type, double value)
{
    // Written as a negated >= so that NaN is refused together with negative values; 0 is accepted.
    if (type < kParamConductivityX || type > kParamConductivityZ || !(value >= 0.0))
        return false;
    // Equality has to be tested before x is overwritten. Setting x to 8 turns {5, 5, 5} into {8,
    // 8, 8}, but {5, 5, 6} into {8, 5, 6}.
    if (type == kParamConductivityX && AllEqual(conductivity))
        conductivity[1] = conductivity[2] = value;
    conductivity[type - kParamConductivityX] = value;
    return true;
}

bool GetSelectedConductivityProp(double (&conductivity)[3], bool smallest,
                                 TObjRef<IScalarProp>& prop)
{
    const int axis = SelectConductivityComponent(conductivity, smallest);
    // The accessor gets the address of an element in the caller's array, not a copy. An axis of -1
    // becomes 0 here, so prop is set even when the answer is false.
    prop = new CScalarPropImpl(&conductivity[std::max(axis, 0)]);
    return axis >= 0;
}

bool GetSelectedConductivityProp(const double (&conductivity)[3], bool smallest,
                                 TObjRef<IScalarPropConst>& prop)
{
    const int axis = SelectConductivityComponent(conductivity, smallest);
    prop = new CScalarPropConstImpl(&conductivity[std::max(axis, 0)]);
    return axis >= 0;
}

void TurnConductivity(const CTransform& placement, double (&conductivity)[3])
{
    const double* k = conductivity;
    TPoint3D turned;
    placement.GetOrientation().Apply(TPoint3D{k[0], k[1], k[2]}, turned);
    // A turn can flip signs, and a conductivity has none: a quarter turn about z takes {10, 2, 3}
    // to {2, 10, 3} once the magnitudes are taken.
    conductivity[0] = std::fabs(turned.x);
    conductivity[1] = std::fabs(turned.y);
    conductivity[2] = std::fabs(turned.z);
}

bool IsPowerParamSupported(const CProps_HSx& heatSource, int type)
{
    return type == CProps_HSx::kParamPower && heatSource.IsParamSupported(type);
}

bool GetPowerParamDependent(const CProps_HSx& heatSource, int type, CDependentPropImpl& value)
{
    return type == CProps_HSx::kParamPower && heatSource.GetParamDependent(type, value);
}

bool GetPowerParamValue(const CProps_HSx& heatSource, int type, double& value)
{
    // The type test comes first, so for any other type the heat source is not asked and value
    // stays as it was.
    return type == CProps_HSx::kParamPower && heatSource.GetParamValue(type, value);
}

bool SetPowerParamDependent(CProps_HSx& heatSource, int type, const CDependentPropImpl& value)
{
    return type == CProps_HSx::kParamPower && heatSource.SetParamDependent(type, value);
}

bool SetPowerParamValue(CProps_HSx& heatSource, int type, double value)
{
    return type == CProps_HSx::kParamPower && heatSource.SetParamValue(type, value);
}

bool IsSolidParamSupported(const double (&conductivity)[3], int type)
{
    // Power is accepted without asking the heat source, unlike in IsPowerParamSupported.
    return type == CProps_HSx::kParamPower || IsConductivityParamSupported(conductivity, type);
}

bool GetSolidParamValue(const CProps_HSx& heatSource, const double (&conductivity)[3], int type,
                        double& value)
{
    if (type == CProps_HSx::kParamPower)
        return heatSource.GetParamValue(type, value);
    return GetConductivityParam(conductivity, type, value);
}

bool SetSolidParamValue(CProps_HSx& heatSource, double (&conductivity)[3], int type, double value)
{
    // The refusal of negative and NaN values in SetConductivityParam does not cover power; whether
    // a power is accepted is the heat source's answer.
    if (type == CProps_HSx::kParamPower)
        return heatSource.SetParamValue(type, value);
    return SetConductivityParam(conductivity, type, value);
}

bool GetHeatPowerPropWhile(bool active, CProps_HSx& heatSource, TObjRef<IDependentProp>& prop)
{
    if (!active)
    {
        // Clearing keeps the caller from going on with an accessor obtained while the set was
        // still active.
        prop.Clear();
        return false;
    }
    return heatSource.GetHeatPowerProp(prop);
}

bool GetHeatPowerPropWhile(bool active, const CProps_HSx& heatSource,
                           TObjRef<IDependentPropConst>& prop)
{
    if (!active)
    {
        prop.Clear();
        return false;
    }
    return heatSource.GetHeatPowerProp(prop);
}

bool ShareHeatSourceWhile(bool active, const ObjRefHolder<CProps_HSx>& own,
                          ObjRefHolder<CProps_HSx>& heatSource)
{
    if (!active)
    {
        heatSource.Clear();
        return false;
    }
    // No clone is made, so a change through the handed-out holder reaches the set's own heat
    // source.
    heatSource = own;
    return true;
}

void TakeHeatSourcePiece(CProps_HSx& heatSource, CCompObj* component, const CTransform& placement,
                         double fraction, ObjRefHolder<CProps_HSx>& target)
{
    ObjRefHolder<CModelProps> piece;
    heatSource.CloneTransformed(component, placement, fraction, piece);
    CProps_HSx* own = DynamicDowncast<CProps_HSx>(piece.Get());
    // The target keeps what it had when the clone is not a heat source or is the very object
    // passed in.
    if (own && own != &heatSource)
        target.Assign(own);
}

void ReadEmbeddedHeatSource(CArchive& ar, ObjRefHolder<CProps_HSx>& heatSource)
{
    // Reading into a local holder leaves the caller's heat source in place until a usable object
    // has arrived.
    ObjRefHolder<CProps_HSx> read;
    ReadHeatSourceProps(ar, read);
    if (!read)
        return;
    // Held here: a count beyond that means the file shares this heat source with another
    // object, and each set owns its own.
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
    // ApplyTo branches on this mark, so forms without a temperature power simply skip this call.
    m_bHasPowerVsTemperature = true;
}

void CLegacyHeatSourcePower::ApplyTo(CProps_HSx& heatSource) const
{
    heatSource.GetTimePower().Assign(m_power);
    if (m_bHasPowerVsTemperature)
    {
        heatSource.GetTemperaturePower().AssignWithNames(m_powerVsTemperature);
        // The flag outranks the table: with any value but 0 the mode is time, even if the
        // temperature power is dependent.
        if (m_timeFlag != 0)
            heatSource.SetMode(HEAT_SOURCE_TIME);
        else if (m_powerVsTemperature.IsDependent())
            heatSource.SetMode(HEAT_SOURCE_TEMPERATURE);
        else
            heatSource.SetMode(HEAT_SOURCE_CONSTANT);
        return;
    }
    // Without a stored temperature power, a constant one is built from the time power: a constant
    // 12 gives 12 in both, with the mode constant.
    CDependentPropObjImpl powerVsTemperature;
    powerVsTemperature.SetIndependentValue(m_power.GetIndependentValue());
    heatSource.GetTemperaturePower().AssignWithNames(powerVsTemperature);
    heatSource.SetMode(m_power.IsDependent() ? HEAT_SOURCE_TIME : HEAT_SOURCE_CONSTANT);
}
