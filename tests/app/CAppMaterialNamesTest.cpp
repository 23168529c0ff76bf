// CAppMaterialNames: the closest gas or liquid of the built-in database by name, empty when
// nothing lies within the match distance; liquid values of 0 are left out of the comparison.
#include "app/CAppMaterialNames.h"

#include "model/materials/CMaterialsContainer.h"

#include <gtest/gtest.h>

namespace
{
class CAppMaterialNamesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_builtIn = CreateBuiltInMaterials().release(); }
    static void TearDownTestSuite()
    {
        delete s_builtIn;
        s_builtIn = nullptr;
    }
    static CMaterialsContainer* s_builtIn;
};

CMaterialsContainer* CAppMaterialNamesTest::s_builtIn = nullptr;

TEST_F(CAppMaterialNamesTest, GasesAndLiquidsByTheirValues)
{
    const CAppMaterialNames names(*s_builtIn);
    EXPECT_EQ(names.FindGasName(28.96, 1007, 0, 3.711, 78.6), "Air");
    EXPECT_EQ(names.FindGasName(31.999, 918, 0, 3.467, 106.7), "O2");
    EXPECT_EQ(names.FindGasName(280.0, 10070, 1, 37.0, 786.0), "");

    EXPECT_EQ(names.FindLiquidName(0.065, 1710, 0.00132, 963), "Galden(tm), HT 110");
    // Viscosity unknown: left out, so the first of the equal rows wins.
    EXPECT_EQ(names.FindLiquidName(0.065, 1720, 0.0, 966), "Galden(tm), HT 135");
    EXPECT_EQ(names.FindLiquidName(65.0, 17.0, 0.5, 9.0), "");
}
} // namespace
