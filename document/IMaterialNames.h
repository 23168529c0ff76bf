// IMaterialNames: the names of the known materials closest to a fluid's values, which the
// project report prints beside the fluid. The application registers its lookup over the
// materials libraries; headless, no name is found.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class IMaterialNames
{
public:
    /// The closest gas; empty when none is close.
    virtual CString FindGasName(double molecularMass, double heatCapacity, int monoatomic,
                                double collisionDiameter, double charEnergy) const = 0;
    /// The closest liquid; a value of 0 is left out of the comparison. Empty when none is
    /// close.
    virtual CString FindLiquidName(double conductivity, double density, double viscosity,
                                   double heatCapacity) const = 0;

protected:
    IMaterialNames() = default;
    IMaterialNames(const IMaterialNames&) = default;
    IMaterialNames& operator=(const IMaterialNames&) = default;
    ~IMaterialNames() = default;
};

/// Headless: no material is close to anything.
template <> const IMaterialNames& TRegistry<const IMaterialNames>::Headless();
