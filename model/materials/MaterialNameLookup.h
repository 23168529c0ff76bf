// The names of known materials that property sets show for their values: the closest solid of
// the built-in material database. The application registers the database it created at
// start-up; without one the built-in database is loaded once, on first use.
#pragma once

#include "platform/CString.h"

class CMaterialsContainer;

/// Registers the built-in database (non-owning); null restores the default. Returns the
/// container registered before (null for the default). A registered database stays unchanged
/// while it is registered: the names found in it are remembered until the next registration.
const CMaterialsContainer* SetBuiltInMaterials(const CMaterialsContainer* materials);
/// Whether a database is registered (else the default stands).
bool HasRegisteredBuiltInMaterials();
/// The registered database, else one loaded from the program's material table.
const CMaterialsContainer& GetBuiltInMaterials();

/// Distance below which a known material counts as matching the values.
inline constexpr double kMaterialMatchDistance = 0.1;

/// The name of the known solid closest to these values (conductivities along x, y, z, density,
/// specific heat), when it lies within kMaterialMatchDistance; else an empty text. A density
/// or specific heat of exactly 0 is left out of the comparison.
CString FindSolidName(double conductivityX, double conductivityY, double conductivityZ,
                      double density, double specificHeat);
