// What the solid block and the plate share: their three types, the choice of the conductivity
// component that stands for the body, the conductivity parameters (types 10 to 12) and the
// heat-source power as older archive forms kept it beside the body's own values. The calls that
// hand on to an embedded heat source serve the porous sets too.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"

#include <cstdint>

class CArchive;
class CCompObj;
class CProps_HSx;
class CTransform;
class IDependentProp;
class IDependentPropConst;
class IScalarProp;
class IScalarPropConst;

/// How a solid block or plate takes part in the heat transfer.
enum ESolidType : int
{
    /// Held at its fixed temperature.
    SOLID_FIXED_TEMPERATURE = 0,
    /// Conducts heat; conductivities, density, specific heat and the heat source are in force.
    SOLID_CONDUCTING = 1,
    /// Cooled by a liquid through a lumped resistance.
    SOLID_COLD_PLATE = 2,
};

/// Parameter types of the conductivity components along x, y and z.
inline constexpr int kParamConductivityX = 10;
inline constexpr int kParamConductivityY = 11;
inline constexpr int kParamConductivityZ = 12;

/// The component (0 to 2) that stands for the body's conductivity: the largest, or with
/// `smallest` the smallest that is not 0. Later components win ties. -1 when none qualifies
/// (the smallest of all-zero components, or NaN components).
int SelectConductivityComponent(const double (&conductivity)[3], bool smallest);

/// x is always offered; y and z only while the three components are not all equal (otherwise
/// setting x sets all three).
bool IsConductivityParamSupported(const double (&conductivity)[3], int type);
/// The component of a conductivity parameter type; false for other types.
bool GetConductivityParam(const double (&conductivity)[3], int type, double& value);
/// Sets a component: a negative or NaN value is refused (false, nothing changes). Setting x
/// while the three are equal sets all three.
bool SetConductivityParam(double (&conductivity)[3], int type, double value);

/// An accessor on the component that SelectConductivityComponent picks, on x when none
/// qualifies; answers whether one qualified.
bool GetSelectedConductivityProp(double (&conductivity)[3], bool smallest,
                                 TObjRef<IScalarProp>& prop);
bool GetSelectedConductivityProp(const double (&conductivity)[3], bool smallest,
                                 TObjRef<IScalarPropConst>& prop);

/// Turns the three components by the placement's orientation and keeps their magnitudes, as a
/// copy for one solver piece needs them along the global axes.
void TurnConductivity(const CTransform& placement, double (&conductivity)[3]);

// The power parameter (type 7), answered by an embedded heat source; other types are refused.
bool IsPowerParamSupported(const CProps_HSx& heatSource, int type);
bool GetPowerParamDependent(const CProps_HSx& heatSource, int type, CDependentPropImpl& value);
bool GetPowerParamValue(const CProps_HSx& heatSource, int type, double& value);
bool SetPowerParamDependent(CProps_HSx& heatSource, int type, const CDependentPropImpl& value);
bool SetPowerParamValue(CProps_HSx& heatSource, int type, double value);

// The parameters of a body with an embedded heat source: 7 the heat source's power (always
// offered), 10 to 12 the conductivity components.
bool IsSolidParamSupported(const double (&conductivity)[3], int type);
bool GetSolidParamValue(const CProps_HSx& heatSource, const double (&conductivity)[3], int type,
                        double& value);
bool SetSolidParamValue(CProps_HSx& heatSource, double (&conductivity)[3], int type, double value);

/// The heat source's power accessor while `active` (the set conducts); none (false) otherwise.
bool GetHeatPowerPropWhile(bool active, CProps_HSx& heatSource, TObjRef<IDependentProp>& prop);
bool GetHeatPowerPropWhile(bool active, const CProps_HSx& heatSource,
                           TObjRef<IDependentPropConst>& prop);
/// Hands out the set's own heat source while `active`; none (false) otherwise.
bool ShareHeatSourceWhile(bool active, const ObjRefHolder<CProps_HSx>& own,
                          ObjRefHolder<CProps_HSx>& heatSource);

/// Gives `target` (the heat source of a set's copy for one solver piece) the piece of
/// `heatSource` that carries its share of the power. Only a heat source of its own replaces
/// the target, never `heatSource` itself, so that the copy shares nothing with the set.
void TakeHeatSourcePiece(CProps_HSx& heatSource, CCompObj* component, const CTransform& placement,
                         double fraction, ObjRefHolder<CProps_HSx>& target);

/// Reads a heat source stored as an object inside a set (see ReadHeatSourceProps) into
/// `heatSource`. A stored null (a damaged file) leaves `heatSource` as it was, so that a set never
/// loses its heat source. One that something else already holds (an object stored twice in a
/// damaged file) comes back as a copy, so that no two sets share a heat source.
void ReadEmbeddedHeatSource(CArchive& ar, ObjRefHolder<CProps_HSx>& heatSource);

/// The power of an embedded heat source as block, plate and resistor forms kept it before the heat
/// source was stored as an object of its own: a time power, and in some forms a temperature power
/// with a time flag. Read in stream order, then given to the heat source.
class CLegacyHeatSourcePower
{
public:
    /// The time power: one double in the earliest forms, else a dependent value.
    void ReadPower(CArchive& ar, bool plainDouble);
    /// The temperature power (an object-bound dependent value) and the time flag byte.
    void ReadPowerVsTemperature(CArchive& ar);

    /// Gives both powers to the heat source and settles its mode: with a stored temperature
    /// power, time when the flag is set, else temperature when that power follows a table,
    /// else constant; without one, the temperature power takes the time power's constant and
    /// the mode is time when the time power follows a table, else constant.
    void ApplyTo(CProps_HSx& heatSource) const;

private:
    CDependentPropImpl m_power;
    CDependentPropObjImpl m_powerVsTemperature;
    bool m_bHasPowerVsTemperature = false;
    std::uint8_t m_timeFlag = 0;
};
