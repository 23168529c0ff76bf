// The property sets that element builders hand their elements, seen through the elements file
// of a real document: blocks whole and split by a nested grid zone, turned and not, with and
// without power and direction-dependent conductivity. Elements may hold their component's own
// set where the solver copy would be the same; what the file says must not change with that.
#include "grid/elements/ElementBuilders.h"

#include "tests/grid/DocumentGridsFixture.h"
#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include "grid/elements/CSolvElem.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/solverinput/CElementsFileWriter.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/// A quarter turn about Z: local X along global Y, local Y along global -X.
TAxesOrientation QuarterTurnAboutZ()
{
    TAxesOrientation turn;
    turn.entry[0] = {1, -1};
    turn.entry[1] = {0, 1};
    turn.entry[2] = {2, 1};
    return turn;
}

class ElementBuildersTest : public CDocumentGridsFixture
{
protected:
    CCompObj& Block(const char* name, const TPoint3D& at, const TPoint3D& size,
                    const TAxesOrientation& turn, const TPoint3D& conductivity, double power)
    {
        CCompObj& block = *AddBoxComponent(Interior(), PROPS_SBL, at, size);
        block.SetName(name);
        block.SetTransform(CTransform(at, turn));
        auto& props = dynamic_cast<CProps_SBL&>(*block.GetProps());
        props.SetConductivity(conductivity.x, conductivity.y, conductivity.z);
        props.GetHeatSource().SetPower(power);
        return block;
    }

    /// The elements file of the document as it stands.
    std::string WriteElements()
    {
        CSolvElemsContainer* root = m_grids->GetSolvElems(true);
        EXPECT_NE(root, nullptr);
        if (!root)
            return {};
        TElementsFileContext context;
        context.headerLines = "# header\n";
        context.document = m_doc.get();
        context.modelRoot = m_doc->GetModelRoot();
        const std::string path = m_folder / "elements.dat";
        std::string error;
        EXPECT_TRUE(CElementsFileWriter::WriteElementsFile(path, *root, context, error)) << error;
        return ReadTextFile(path);
    }

    TempFolder m_folder;
};

/// The first line in which two texts differ, with its number; empty when they are equal.
std::string FirstDifference(const std::string& actual, const std::string& expected)
{
    std::istringstream a(actual), e(expected);
    std::string lineA, lineE;
    for (int number = 1;; ++number)
    {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE)
            return actual == expected ? "" : "the line ends differ";
        if (moreA != moreE || lineA != lineE)
            return "line " + std::to_string(number) + ": \"" + (moreA ? lineA : "(end)") +
                   "\" where \"" + (moreE ? lineE : "(end)") + "\" was written before";
    }
}

/// Every element of the tree.
void CollectElements(const CSolvElemsContainer& block, std::vector<const CSolvElem*>& out)
{
    for (const auto& element : block.m_elements)
        out.push_back(element.get());
    for (const auto& child : block.m_children)
        CollectElements(*child, out);
}

// The file was written by builders that copied the set for every element; holding the
// model's own set where the copy would be the same must not change a byte of it.
TEST_F(ElementBuildersTest, BlocksWriteTheSameSolverLinesWhetherCopiedOrNot)
{
    m_doc->GetPackageRoot()->Build({10, 10, 10});
    AddGridZone(Interior(), "Zone", {5, 0, 0}, {5, 10, 10});
    // Across the zone's face: two elements, each with its share of the power.
    CCompObj& split = Block("Split", {3, 1, 1}, {4, 2, 2}, {}, {1, 2, 3}, 8.0);
    // Turned: X and Y conductivities exchange places.
    CCompObj& turned = Block("Turned", {1, 5, 1}, {2, 3, 1}, QuarterTurnAboutZ(), {1, 2, 3}, 2.0);
    CCompObj& plain = Block("Plain", {1, 1, 5}, {2, 2, 2}, {}, {1, 2, 3}, 4.0);
    // Turned, but X and Y conduct alike.
    CCompObj& even = Block("TurnedEven", {1, 5, 5}, {2, 2, 2}, QuarterTurnAboutZ(), {5, 5, 7}, 0.0);
    m_doc->GetPackageRoot()->RenewObjectId();

    const std::string expected =
        ReadTextFile((SourceFolderOf(__FILE__) / "data/SolverSetsOfBlocks.elm")
                         .string());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FirstDifference(WriteElements(), expected), "");

    // Where the copy is needed it is still made, and the model's own set never reaches an
    // element whose values differ from it.
    std::vector<const CSolvElem*> elements;
    CollectElements(*m_grids->GetSolvElems(false), elements);
    struct TCase
    {
        const CCompObj* component;
        bool ownSet;
        int solids;
    } const cases[] = {{&split, false, 2}, {&turned, false, 1}, {&plain, true, 1}, {&even, true, 1}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.component->GetName().GetString());
        int solids = 0;
        for (const CSolvElem* element : elements)
        {
            if (element->GetComponent() != c.component || element->GetPropsKind() != PROPS_SBL)
                continue;
            ++solids;
            EXPECT_EQ(element->GetProps() == c.component->GetProps(), c.ownSet);
        }
        EXPECT_EQ(solids, c.solids);
    }
}
} // namespace
