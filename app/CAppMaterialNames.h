// CAppMaterialNames: the application's answer to "which known material is this fluid": the
// closest gas or liquid of the built-in material database, when it lies close enough.
#pragma once

#include "document/IMaterialNames.h"

class CMaterialsContainer;
class CMaterialObj;

class CAppMaterialNames : public IMaterialNames
{
public:
    /// The database is not owned and must outlive this object.
    explicit CAppMaterialNames(const CMaterialsContainer& builtIn) : m_builtIn(builtIn) {}

    CString FindGasName(double molecularMass, double heatCapacity, int monoatomic,
                        double collisionDiameter, double charEnergy) const override;
    /// A value of 0 is left out of the comparison (the expansion coefficient always is).
    CString FindLiquidName(double conductivity, double density, double viscosity,
                           double heatCapacity) const override;

    /// The name of the material closest to `probe` by `flags`, when nearer than the match
    /// distance; empty otherwise. The materials library joins the search once it exists.
    CString FindMaterialName(const CMaterialObj& probe, unsigned int flags) const;

private:
    const CMaterialsContainer& m_builtIn;
};
