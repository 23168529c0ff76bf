// Closest known material names over the registered or default built-in database.
#include "model/materials/MaterialNameLookup.h"

#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialsContainer.h"

namespace
{
// Exclusion bits of the solid's distance.
constexpr unsigned int kSkipDensity = 0x08;
constexpr unsigned int kSkipHeatCapacity = 0x10;

const CMaterialsContainer* g_materials = nullptr;
} // namespace

const CMaterialsContainer* SetBuiltInMaterials(const CMaterialsContainer* materials)
{
    const CMaterialsContainer* const previous = g_materials;
    g_materials = materials;
    return previous;
}

bool HasRegisteredBuiltInMaterials()
{
    return g_materials != nullptr;
}

const CMaterialsContainer& GetBuiltInMaterials()
{
    if (g_materials)
        return *g_materials;
    static const std::unique_ptr<CMaterialsContainer> loaded = CreateBuiltInMaterials();
    return *loaded;
}

CString FindSolidName(double conductivityX, double conductivityY, double conductivityZ,
                      double density, double specificHeat)
{
    CMaterialSolid probe;
    probe.Init(CString(), conductivityX, conductivityY, conductivityZ, density, specificHeat,
               kMaterialCategoryOthers);
    unsigned int flags = 0;
    if (density == 0.0)
        flags |= kSkipDensity;
    if (specificHeat == 0.0)
        flags |= kSkipHeatCapacity;
    double distance = CMaterialObj::kNoDistance;
    const CMaterialObj* found = GetBuiltInMaterials().FindClosest(&probe, flags, &distance);
    if (!found || !(distance < kMaterialMatchDistance))
        return CString();
    return found->GetName();
}
