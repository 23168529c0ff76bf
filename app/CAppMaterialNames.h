// CAppMaterialNames: the application's answer to "which known material has these values": the
// closest material of the built-in database or of the open materials library, when it lies
// close enough. The application's own lookups and the document's seam share it.
#pragma once

#include "document/IMaterialNames.h"

class CMaterialsContainer;
class CMaterialObj;
class CSorvikLibUi;

class CAppMaterialNames : public IMaterialNames
{
public:
    /// Neither is owned; both must outlive this object. `materialsLibrary`, when given, is the
    /// materials library's command target, whose open library joins the search.
    explicit CAppMaterialNames(const CMaterialsContainer& builtIn,
                               const CSorvikLibUi* materialsLibrary = nullptr)
        : m_builtIn(builtIn), m_pMaterialsLibrary(materialsLibrary)
    {
    }

    /// The document's four liquid values: the expansion coefficient is not among them, so it is
    /// always left out of the comparison.
    CString FindGasName(double molecularMass, double heatCapacity, int monoatomic,
                        double collisionDiameter, double charEnergy) const override;
    CString FindLiquidName(double conductivity, double density, double viscosity,
                           double heatCapacity) const override;

    /// The five liquid values in their initialisation order; each of the last four that is 0
    /// is left out of the comparison.
    CString FindLiquidName(double conductivity, double density, double heatCapacity,
                           double viscosity, double expansion) const;
    /// A solid's conductivities, density and heat capacity; a density or heat capacity of 0
    /// is left out of the comparison.
    CString FindSolidName(double conductivityX, double conductivityY, double conductivityZ,
                          double density, double heatCapacity) const;

    /// The name of the material closest to `probe` by `flags` over the built-in database and
    /// then the open materials library, when nearer than the match distance; the built-in one
    /// wins a tie. Empty when none is that close.
    CString FindMaterialName(const CMaterialObj& probe, unsigned int flags) const;

private:
    const CMaterialsContainer& m_builtIn;
    const CSorvikLibUi* m_pMaterialsLibrary;
};
