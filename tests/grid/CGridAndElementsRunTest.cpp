// The grids part's preparation of a run on a real document: the counts follow the grid, the
// solar loads of an earlier preparation are replaced rather than added to, and radiation
// surfaces are counted only when asked for.
#include "grid/CGridAndElements.h"

#include "tests/grid/DocumentGridsFixture.h"

#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

namespace
{
// Checks the element tree and the totals that PrepareElementsForRun leaves behind. Each test adds
// one block, prepares with some request and then reads the tree through GetSolvElems(false), which
// returns what is already built and starts no build of its own. The requests differ only in their
// solar and radiation fields, so a changed count comes from those.
class CGridAndElementsRunTest : public CDocumentGridsFixture
{
protected:
    /// A conducting block, which takes sunlight and radiates.
    void AddBlock()
    {
        CCompObj* block = AddBoxComponent(Interior(), PROPS_SBL,
                                          {0.02, 0.02, 0.02}, {0.03, 0.03, 0.03});
        static_cast<CProps_SBL*>(block->GetProps())->SetType(1);
    }

    // Call only after a preparation, because the tree pointer is used unchecked. Just the direct
    // children are summed, not blocks nested deeper; no test here adds a grid zone.
    int ElementCount()
    {
        int count = 0;
        for (const auto& block : m_grids->GetSolvElems(false)->m_children)
            count += static_cast<int>(block->m_elements.size());
        return count;
    }

};

TEST_F(CGridAndElementsRunTest, TheCountsFollowTheGridOfEveryBlock)
{
    ASSERT_NE(m_grids, nullptr);
    AddBlock();
    const TSolverElementsEstimate estimate = m_grids->PrepareElementsForRun({});
    ASSERT_TRUE(estimate.hasElements);
    EXPECT_FALSE(estimate.cancelled);
    long long nodes = 0;
    long long cells = 0;
    for (const auto& block : m_grids->GetSolvElems(false)->m_children)
    {
        // Lines multiply to nodes and the gaps between them to cells: axes of 5, 4 and 3 lines
        // give 60 nodes and 4 * 3 * 2 = 24 cells.
        long long n = 1;
        long long c = 1;
        for (int axis = 0; axis < 3; ++axis)
        {
            n *= block->m_pGrid->GetAxis(axis).GetCount();
            c *= block->m_pGrid->GetAxis(axis).GetCount() - 1;
        }
        nodes += n;
        cells += c;
    }
    EXPECT_GT(cells, 0);
    EXPECT_EQ(estimate.nodes, nodes);
    EXPECT_EQ(estimate.cells, cells);
    EXPECT_EQ(estimate.radiationSurfaces, 0);
    std::int64_t memory = 0;
    m_grids->GetSolvElems(false)->EstimateSolverMemory(memory, true);
    EXPECT_EQ(estimate.elementMemoryMiB, memory);
}

TEST_F(CGridAndElementsRunTest, APreparationReplacesTheSolarLoadsOfTheLastOne)
{
    ASSERT_NE(m_grids, nullptr);
    AddBlock();
    m_grids->PrepareElementsForRun({});
    const int plain = ElementCount();
    TSolverElementsRequest sunny;
    sunny.solarLoad = true;
    sunny.solarDirection = {0.0, 0.0, 1.0};
    sunny.solarFlux = 1000.0;
    m_grids->PrepareElementsForRun(sunny);
    const int lit = ElementCount();
    EXPECT_GT(lit, plain);
    // The same request again: loads piled onto the earlier ones would push the count above lit.
    m_grids->PrepareElementsForRun(sunny);
    EXPECT_EQ(ElementCount(), lit);
    // A request without sunlight must also take the old loads away.
    m_grids->PrepareElementsForRun({});
    EXPECT_EQ(ElementCount(), plain);
}

TEST_F(CGridAndElementsRunTest, RadiationSurfacesAreCountedWhenAskedFor)
{
    ASSERT_NE(m_grids, nullptr);
    AddBlock();
    TSolverElementsRequest radiating;
    radiating.radiationSurfaces = true;
    EXPECT_GT(m_grids->PrepareElementsForRun(radiating).radiationSurfaces, 0);
    EXPECT_EQ(m_grids->PrepareElementsForRun({}).radiationSurfaces, 0);
}
} // namespace
