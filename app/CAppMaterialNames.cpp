// Closest-material names over the built-in database and the open materials library.
#include "app/CAppMaterialNames.h"

#include "model/library/CMaterialsLib.h"
#include "model/library/CSorvikLibUi.h"
#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialSolid.h"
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
// The solid's.
constexpr unsigned int kSkipSolidDensity = 0x08;
// Each bit is 1 shifted by the value's place in its Init call, so its meaning depends on the
// material type: 0x08 is a liquid's viscosity but a solid's density. Flags must go with a probe of
// their own type.
constexpr unsigned int kSkipSolidHeatCapacity = 0x10;
} // namespace

CString CAppMaterialNames::FindMaterialName(const CMaterialObj& probe, unsigned int flags) const
{
    double bestDistance = CMaterialObj::kNoDistance;
    const CMaterialObj* best = m_builtIn.FindClosest(&probe, flags, &bestDistance);
    if (m_pMaterialsLibrary)
    {
        const auto* const library =
            dynamic_cast<const CMaterialsLib*>(m_pMaterialsLibrary->GetLibrary());
        // The cast also gives null when no library is open; the built-in result then stands alone.
        if (library && library->GetContent())
        {
            // Kept apart from bestDistance, so that a farther library material leaves the built-in
            // result untouched.
            double distance = CMaterialObj::kNoDistance;
            const CMaterialObj* const found =
                library->GetContent()->FindClosest(&probe, flags, &distance);
            // Strictly nearer only: on a tie the built-in material keeps its place.
            if (found && (!best || distance < bestDistance))
            {
                best = found;
                bestDistance = distance;
            }
        }
    }
    // A distance equal to the limit is refused. Written as a negated "less than", the test refuses
    // a NaN distance too.
    if (!best || !(bestDistance < kMaterialMatchDistance))
        return CString();
    return best->GetName();
}

CString CAppMaterialNames::FindGasName(double molecularMass, double heatCapacity, int monoatomic,
                                       double collisionDiameter, double charEnergy) const
{
    CMaterialGas probe;
    probe.Init(CString(), molecularMass, heatCapacity, monoatomic, collisionDiameter, charEnergy);
    // No skip bits for a gas: a value of 0 is passed on like any other number.
    return FindMaterialName(probe, 0);
}

CString CAppMaterialNames::FindLiquidName(double conductivity, double density, double viscosity,
                                          double heatCapacity) const
{
    // The order changes here: viscosity comes before heat capacity in this signature and after it
    // in the five-value one. All are doubles, so the compiler would not notice a swap. The
    // expansion of 0.0 sets its skip bit there.
    return FindLiquidName(conductivity, density, heatCapacity, viscosity, 0.0);
}

CString CAppMaterialNames::FindLiquidName(double conductivity, double density, double heatCapacity,
                                          double viscosity, double expansion) const
{
    CMaterialLiquid probe;
    probe.Init(CString(), conductivity, density, heatCapacity, viscosity, expansion);
    // Zero stands for "not given". With density and expansion both 0 the flags become 0x02 | 0x10
    // = 0x12, and conductivity, heat capacity and viscosity remain to be compared.
    unsigned int flags = 0;
    if (density == 0.0)
        flags |= kSkipLiquidDensity;
    if (heatCapacity == 0.0)
        flags |= kSkipLiquidHeatCapacity;
    if (viscosity == 0.0)
        flags |= kSkipLiquidViscosity;
    if (expansion == 0.0)
        flags |= kSkipLiquidExpansion;
    return FindMaterialName(probe, flags);
}

CString CAppMaterialNames::FindSolidName(double conductivityX, double conductivityY,
                                         double conductivityZ, double density,
                                         double heatCapacity) const
{
    CMaterialSolid probe;
    probe.Init(CString(), conductivityX, conductivityY, conductivityZ, density, heatCapacity,
               kMaterialCategoryOthers);
    // The three conductivities have no skip bit here, even when 0. Density and heat capacity both
    // 0 give 0x08 | 0x10 = 0x18.
    unsigned int flags = 0;
    if (density == 0.0)
        flags |= kSkipSolidDensity;
    if (heatCapacity == 0.0)
        flags |= kSkipSolidHeatCapacity;
    return FindMaterialName(probe, flags);
}
