// The grid pipeline in the started program: the application's new document has its grids and
// elements part, bound to that document through the program's active document and not a
// test's doing, and entering grid mode generates the main grid's lines.
#include "THeadlessAppTest.h"

#include "grid/CGridAndElements.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"

#include "views/model3d/CSolvElem3DDrawContainer.h"

#include "document/CSorvikDoc.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The tests take the document from the base's m_app and reach its parts by dynamic_cast, so a
// missing part and a part of another type both show up as null.
class GridPipelineProgramTest : public THeadlessAppTest<>
{
protected:
    GridPipelineProgramTest() : THeadlessAppTest("app-grid-pipeline") {}
};

TEST_F(GridPipelineProgramTest, ANewDocumentsGridModeGeneratesItsLines)
{
    CSorvikDoc* doc = m_app->GetDocument();
    ASSERT_NE(doc, nullptr);
    auto* pipeline = dynamic_cast<CGridAndElements*>(doc->GetGridShift());
    ASSERT_NE(pipeline, nullptr) << "the program keeps the grids part";
    EXPECT_EQ(pipeline->GetDocument(), doc);

    // The block spans 0.1 to 0.3 on the first axis, 0.2 to 0.5 on the second and 0.3 to 0.4 on the
    // third, so a mixed-up axis would look for the wrong line.
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->GetGeometry()->SetSize(TPoint3D(0.2, 0.3, 0.1));
    block->SetTransform(CTransform(TPoint3D(0.1, 0.2, 0.3), {}));
    doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
    // In these tests each change to the model tree is followed by this call before grids or
    // elements are asked for.
    doc->GetPackageRoot()->RenewObjectId();

    ASSERT_TRUE(doc->SetDocumentMode(kModeGrid));
    const CSolverGrid* main = pipeline->GetCurrentGrid(false);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->m_bGenerated);
    // The block's faces are lines of the generated grid, with generated lines between.
    for (int axis = 0; axis < 3; ++axis)
    {
        const CGridNodesArray& lines = main->GetAxis(axis);
        // The package's two ends and the block's two faces account for four lines; a fifth has to
        // come from the generation.
        EXPECT_GT(lines.GetCount(), 4);
        const double low = block->GetTransform().GetTranslation()[axis];
        EXPECT_GE(lines.FindLine(low, 1e-9, GRID_NODE_ALL_KINDS), 0) << axis;
    }
    const std::array<long long, 3> cells = pipeline->CountGridCells();
    // Lines bound the cells, so five lines on an axis make four cells.
    EXPECT_EQ(cells[0], main->GetAxis(0).GetCount() - 1);
    ASSERT_NE(pipeline->GetSolvElems(true), nullptr);
    // The elements were asked for and found non-null just above; at(0) throws when there is no
    // child instead of reading past the end.
    EXPECT_FALSE(pipeline->GetSolvElems(false)->m_children.at(0)->m_elements.empty());
}

// With the solver grid cells shown, a new element tree is drawn at once; hidden, it is not.
TEST_F(GridPipelineProgramTest, ShownSolverCellsFollowTheElements)
{
    CSorvikDoc* doc = m_app->GetDocument();
    ASSERT_NE(doc, nullptr);
    auto* pipeline = dynamic_cast<CGridAndElements*>(doc->GetGridShift());
    auto* drawing = dynamic_cast<CSolvElem3DDrawContainer*>(doc->GetSolverElementDrawing());
    ASSERT_NE(pipeline, nullptr);
    ASSERT_NE(drawing, nullptr) << "the program makes the drawing part";
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->GetGeometry()->SetSize(TPoint3D(0.2, 0.3, 0.1));
    block->SetTransform(CTransform(TPoint3D(0.1, 0.2, 0.3), {}));
    doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
    doc->GetPackageRoot()->RenewObjectId();

    (void)pipeline->GetSolvElems(true);
    // The elements were asked for just before, so an empty drawing comes from the cells being
    // hidden and not from a lack of elements.
    EXPECT_TRUE(drawing->GetRecords().empty()) << "the cells are not shown";
    doc->SetShowGridCells(true);
    const std::size_t shown = drawing->GetRecords().size();
    EXPECT_GT(shown, 0u);
    // The block moves: the elements are built again and the drawing follows without a call.
    block->SetTransform(CTransform(TPoint3D(0.4, 0.2, 0.3), {}));
    doc->GetPackageRoot()->RenewObjectId();
    pipeline->RebuildAll();
    (void)pipeline->GetSolvElems(true);
    // This count alone proves little, since records left from before the move would satisfy it
    // too; the search below tells the two apart.
    EXPECT_GT(drawing->GetRecords().size(), 0u);
    // The block's low face went from 0.1 to 0.4 on the first axis, so a record starting at 0.4
    // stands for the new place.
    bool movedBlockDrawn = false;
    for (const auto& record : drawing->GetRecords())
        movedBlockDrawn = movedBlockDrawn || std::abs(record->coords[0] - 0.4) < 1e-9;
    EXPECT_TRUE(movedBlockDrawn);
}
} // namespace

namespace
{
TEST_F(GridPipelineProgramTest, ClearedContentsLeaveNoGridPointingAtTheirZones)
{
    CSorvikDoc* doc = m_app->GetDocument();
    ASSERT_NE(doc, nullptr);
    auto* pipeline = dynamic_cast<CGridAndElements*>(doc->GetGridShift());
    ASSERT_NE(pipeline, nullptr);
    ObjRefHolder<CGroupObj> zone(new CGroupObj);
    zone->SetTransform(CTransform(TPoint3D(0.2, 0.2, 0.2), {}));
    doc->GetPackageRoot()->GetInterior()->AddChild(zone.Get());
    ASSERT_NE(CreateObjectGrid(zone.Get(), GRID_ZONE), nullptr);
    ObjRefHolder<CCompObj> block = CreateComponent(25, 1);
    block->GetGeometry()->SetSize(TPoint3D(0.3, 0.3, 0.3));
    zone->AddChild(block.Get());
    // The plain pointer has to be fetched while the holder still reaches the zone.
    auto* objectGrid = dynamic_cast<CObjectGrid*>(zone->GetObjectGrid());
    // With the test's own references dropped, the zone and its block hang on the tree alone; held
    // here, they would outlive the clearing and could hide a stale pointer.
    zone.Clear();
    block.Clear();
    doc->GetPackageRoot()->RenewObjectId();
    ASSERT_NE(pipeline->GetGrids(true), nullptr);
    // Making the zone's grid current gives the pipeline something to forget; otherwise the null
    // checks on it below could pass trivially.
    ASSERT_EQ(pipeline->SelectCurrentGrid(objectGrid, true)->m_pObjectGrid, objectGrid);

    doc->DeleteContents();
    // From here objectGrid may point at a deleted grid, so only the pipeline is questioned.
    EXPECT_EQ(pipeline->GetCurrentObjectGrid(), nullptr);
    EXPECT_EQ(pipeline->GetRootGrid(), nullptr);
    EXPECT_EQ(pipeline->GetSolvElems(false), nullptr);
}
} // namespace
