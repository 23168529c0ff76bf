// Closest-material names over the built-in database.
#include "app/CAppMaterialNames.h"

#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialsContainer.h"
#include "model/materials/MaterialNameLookup.h"

namespace
{
// The liquid's values left out of the comparison when 0, by their place after the
// conductivity.
constexpr unsigned int kSkipLiquidDensity = 0x02;
constexpr unsigned int kSkipLiquidHeatCapacity = 0x04;
constexpr unsigned int kSkipLiquidViscosity = 0x08;
constexpr unsigned int kSkipLiquidExpansion = 0x10;
} // namespace

CString CAppMaterialNames::FindMaterialName(const CMaterialObj& probe, unsigned int flags) const
{
    double distance = CMaterialObj::kNoDistance;
    const CMaterialObj* found = m_builtIn.FindClosest(&probe, flags, &distance);
    if (!found || !(distance < kMaterialMatchDistance))
        return CString();
    return found->GetName();
}

CString CAppMaterialNames::FindGasName(double molecularMass, double heatCapacity, int monoatomic,
                                       double collisionDiameter, double charEnergy) const
{
    CMaterialGas probe;
    probe.Init(CString(), molecularMass, heatCapacity, monoatomic, collisionDiameter, charEnergy);
    return FindMaterialName(probe, 0);
}

CString CAppMaterialNames::FindLiquidName(double conductivity, double density, double viscosity,
                                          double heatCapacity) const
{
    CMaterialLiquid probe;
    probe.Init(CString(), conductivity, density, heatCapacity, viscosity, 0.0);
    unsigned int flags = kSkipLiquidExpansion;
    if (density == 0.0)
        flags |= kSkipLiquidDensity;
    if (heatCapacity == 0.0)
        flags |= kSkipLiquidHeatCapacity;
    if (viscosity == 0.0)
        flags |= kSkipLiquidViscosity;
    return FindMaterialName(probe, flags);
}
