// IMaterialNames: the names of the known materials closest to a fluid's values, which the
// project report prints beside the fluid. The application registers its lookup over the
// materials libraries; without it no name is found.
#pragma once

#include "platform/CString.h"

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

/// Registers the lookup (non-owning); null removes it. Returns the one before.
const IMaterialNames* SetMaterialNames(const IMaterialNames* names);
/// The registered lookup; null while there is none.
const IMaterialNames* GetMaterialNames();

/// Registers a lookup for the lifetime of this object and then puts back the one before.
class CMaterialNamesRegistration
{
public:
    explicit CMaterialNamesRegistration(const IMaterialNames& names)
        : m_previous(SetMaterialNames(&names))
    {
    }
    ~CMaterialNamesRegistration() { SetMaterialNames(m_previous); }
    CMaterialNamesRegistration(const CMaterialNamesRegistration&) = delete;
    CMaterialNamesRegistration& operator=(const CMaterialNamesRegistration&) = delete;

private:
    const IMaterialNames* m_previous;
};
