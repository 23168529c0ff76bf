// Closest known material names over the registered or default built-in database.
#include "model/materials/MaterialNameLookup.h"

#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialsContainer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>

namespace
{
// Exclusion bits of the solid's distance.
constexpr unsigned int kSkipDensity = 0x08;
constexpr unsigned int kSkipHeatCapacity = 0x10;

const CMaterialsContainer* g_materials = nullptr;
// Counts the registrations: names found under an earlier database are not reused.
std::atomic<unsigned> g_materialsGeneration{0};

// The names found for the values asked before: a model's components share few property sets,
// and every report row or description of one would otherwise search the whole database.
struct TSolidNameMemo
{
    unsigned generation = 0;
    std::map<std::array<double, 5>, CString> names;
};
constexpr std::size_t kSolidNameMemoLimit = 4096;
} // namespace

const CMaterialsContainer* SetBuiltInMaterials(const CMaterialsContainer* materials)
{
    const CMaterialsContainer* const previous = g_materials;
    g_materials = materials;
    g_materialsGeneration.fetch_add(1, std::memory_order_relaxed);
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

namespace
{
CString FindSolidNameInDatabase(double conductivityX, double conductivityY, double conductivityZ,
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
} // namespace

CString FindSolidName(double conductivityX, double conductivityY, double conductivityZ,
                      double density, double specificHeat)
{
    const std::array<double, 5> key{conductivityX, conductivityY, conductivityZ, density,
                                    specificHeat};
    // Values that do not order (NaN) are looked up every time.
    if (std::any_of(key.begin(), key.end(), [](double v) { return std::isnan(v); }))
        return FindSolidNameInDatabase(key[0], key[1], key[2], key[3], key[4]);
    thread_local TSolidNameMemo memo;
    const unsigned generation = g_materialsGeneration.load(std::memory_order_relaxed);
    if (memo.generation != generation || memo.names.size() >= kSolidNameMemoLimit)
    {
        memo.names.clear();
        memo.generation = generation;
    }
    if (const auto known = memo.names.find(key); known != memo.names.end())
        return known->second;
    return memo.names[key] = FindSolidNameInDatabase(key[0], key[1], key[2], key[3], key[4]);
}
