// Names of the closest known solid: the registered database or the built-in one loaded on
// first use, the match distance, and values of 0 left out of the comparison.
#include "model/materials/MaterialNameLookup.h"

#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialsContainer.h"

#include <gtest/gtest.h>

namespace
{
// Looks up solids by three conductivities, density and specific heat, and expects an empty name
// when none is near enough. The first test uses the built-in materials, and the second puts its
// own container in their place and takes it out again.
TEST(MaterialNameLookupTest, BuiltInDatabase)
{
    EXPECT_EQ(FindSolidName(167.473, 167.473, 167.473, 2702.31, 879.265), "Aluminum 6061-T6");
    EXPECT_EQ(FindSolidName(167.473, 167.473, 167.473, 0.0, 0.0), "Aluminum 6061-T6");
    EXPECT_EQ(FindSolidName(167.473, 167.473, 167.473, 2702.31, 800.0), "")
        << "a specific heat far off";
    EXPECT_GT(GetBuiltInMaterials().GetCount(), 0);
    EXPECT_EQ(&GetBuiltInMaterials(), &GetBuiltInMaterials()) << "loaded once";
}

TEST(MaterialNameLookupTest, RegisteredDatabaseAndDistance)
{
    CMaterialsContainer materials;
    auto* solid = new CMaterialSolid;
    solid->Init("Test Solid", 10.0, 20.0, 30.0, 1000.0, 500.0, 0);
    materials.Add(solid);
    // Null comes back because nothing was registered before; the database loaded on first use does
    // not count.
    const CMaterialsContainer* previous = SetBuiltInMaterials(&materials);
    EXPECT_EQ(previous, nullptr);

    // The limit applies to the sum of squares: 0.3 off gives 0.09 and matches, 0.316228 gives just
    // over 0.1 and does not.
    const struct
    {
        const char* name;
        double values[5];
        const char* expected;
    } cases[] = {
        {"exact", {10, 20, 30, 1000, 500}, "Test Solid"},
        {"within 0.1", {10, 20, 30, 1000.3, 500}, "Test Solid"},
        {"at 0.1", {10, 20, 30, 1000, 500 + 0.316228}, ""},
        {"density left out", {10, 20, 30, 0, 500}, "Test Solid"},
        {"both left out", {10, 20, 30, 0, 0}, "Test Solid"},
        {"conductivity off", {10, 20, 31, 1000, 500}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double* v = c.values;
        EXPECT_EQ(FindSolidName(v[0], v[1], v[2], v[3], v[4]), c.expected);
    }
    // The container is a local, so it must be unregistered before it is destroyed.
    EXPECT_EQ(SetBuiltInMaterials(previous), &materials);
}
} // namespace
