// PCB cells: a board resolved in detail split into cell elements, each cell's effective
// conductivities from a real PCB object's layers, dielectric and vias against the formulas
// worked out here, the layers' Joule heat shared out by coverage, and the processing of a
// block with its progress and Cancel.
#include "grid/elements/PcbCells.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardPropsQuery.h"

#include "check/CPreprocObj.h"
#include "document/IProgressRunner.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_THV.h"
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
constexpr double kBoardX = 0.2;
constexpr double kBoardY = 0.4;
constexpr double kBoardZ = 0.0016;

/// A real PCB object whose board block lies on a grid of the given lines, with its one solid
/// element over the whole block.
class CBoardOnGrid
{
public:
    // Takes the board block out of a real PCB object's tree, as the first child of its board
    // group. The preprocessed record and the fragment refer to that component, so elements made
    // from them lead back to the real board.
    explicit CBoardOnGrid(const std::vector<double> (&lines)[3])
    {
        for (int a = 0; a < 3; ++a)
        {
            for (const double x : lines[a])
                (void)grid.GetAxis(a).Insert(std::make_unique<CAnchorGridNode>(x), 0.0, false);
            grid.GetAxis(a).Renumber();
            counts[a] = static_cast<int>(lines[a].size());
        }
        block.m_pGrid = &grid;
        pcb = ObjRefHolder<CNewPcbObj>(new CNewPcbObj);
        board = pcb->GetBoardGroup();
        component = board->GetChild(0)->AsCompObj();
        object = ObjRefHolder<CPreprocObj>(new CPreprocObj);
        object->SetComponent(component);
        object->m_nKind = PROPS_SBL;
        object->m_nGeomCode = 1;
        const TBox3D box(TPoint3D(0, 0, 0), TPoint3D(kBoardX, kBoardY, kBoardZ));
        object->m_box = box;
        fragment = std::make_unique<CApproxFragmentObj>(object.Get(), box);
    }
    // Members go in reverse order, so the fragment would be destroyed before the block. Clearing
    // here takes the elements away while the fragment and the grid nodes they were built on still
    // exist.
    ~CBoardOnGrid() { block.Clear(true); }

    /// A solid element of the board over the cell range, a clone of the block's props.
    CSolvElem& AddElement(const int (&range)[6], bool pcbCell)
    {
        CGridNode* nodes[6];
        for (int face = 0; face < 6; ++face)
            nodes[face] = &grid.GetAxis(face / 2).GetAt(range[face]);
        // One clone per element, so that conductivities written into one cell show up neither in
        // its neighbours nor in the board block's own props.
        const ObjRefHolder<CModelProps> props(component->GetProps()->Clone());
        CSolvElem& element =
            block.AddElement(std::make_unique<CSolvElemBox>(fragment.get(), props.Get(), nodes));
        element.m_nPcbCell = pcbCell ? 1 : 0;
        return element;
    }

    /// One layer over the whole board thickness, or the layers given.
    void SetLayers(const std::vector<std::array<double, 4>>& layers) // z, t, coverage, k
    {
        pcb->RemoveAllLayers();
        for (const auto& l : layers)
        {
            CNewPcbLayer* layer = pcb->AddLayer(nullptr);
            layer->m_dZ = l[0];
            layer->m_dThickness = l[1];
            layer->m_dCoverage = l[2];
            layer->m_dConductivity = l[3];
        }
    }

    CSolverGrid grid;
    CSolvElemsContainer block;
    ObjRefHolder<CNewPcbObj> pcb;
    CNewPcbBoardGrp* board = nullptr;
    CCompObj* component = nullptr;
    ObjRefHolder<CPreprocObj> object;
    std::unique_ptr<CApproxFragmentObj> fragment;
    int counts[3] = {};
};

double K(const CSolvElem& element, int axis)
{
    // The cast holds only for elements with PROPS_SBL props, such as the board's clones, and not
    // for the heat sources added beside them.
    return static_cast<const CProps_SBL*>(element.GetProps())->GetConductivity(axis);
}

class PcbCellsTest : public ::testing::Test
{
protected:
    CPcbBoardPropsQuery m_query;
    // Declared after the query so that it ends first, and no registration is left pointing at a
    // destroyed query.
    TScopedRegistration<IPcbBoardPropsQuery> m_registration{m_query};
};

/// A progress runner that runs the worker at once and asks it to stop after `stopAfter`
/// reports.
class CStoppingRunner : public IProgressRunner, public IProgressReporter
{
public:
    void Run(const CString&, const std::function<void(IProgressReporter&)>& worker) override
    {
        ++runs;
        worker(*this);
    }
    void ReportProgress(const CString& text, int position) override
    {
        texts.push_back(text);
        positions.push_back(position);
    }
    bool IsStopRequested() const override
    {
        // A negative stopAfter never stops. The comparison is strict: with 8, the first eight
        // reports pass and the ninth turns the answer to true.
        return stopAfter >= 0 && static_cast<int>(positions.size()) > stopAfter;
    }
    int runs = 0;
    int stopAfter = -1;
    std::vector<CString> texts;
    std::vector<int> positions;
};

// Two lines per axis make a single cell as large as the board, so the formulas can use the whole
// board's size.
const std::vector<double> kWholeBoard[3] = {{0, kBoardX}, {0, kBoardY}, {0, kBoardZ}};
} // namespace

TEST_F(PcbCellsTest, BoardsSplitIntoCellsByResolutionMode)
{
    // 3 x 2 x 4 cells, which gives the 24 of the first case; the 4 of the second is the number of
    // z cells alone.
    const std::vector<double> lines[3] = {
        {0, 0.05, 0.1, kBoardX}, {0, 0.2, kBoardY}, {0, 4e-4, 8e-4, 1.2e-3, kBoardZ}};
    struct Case
    {
        const char* what;
        int conductionMode;
        std::size_t cells;
    };
    const Case cases[] = {{"cells: imported vias", 0, 24},
                          {"cell layers: layers without artwork", 2, 4},
                          {"entered by hand: whole", 3, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CBoardOnGrid board(lines);
        board.board->m_nConductionMode = c.conductionMode;
        CSolvElem& whole = board.AddElement({0, 3, 0, 2, 0, 4}, false);
        BuildPcbCells(board.block);
        // The original stays in the list at index 0, hence the extra one; it is only marked as
        // superseded, and only where cells took its place.
        ASSERT_EQ(board.block.m_elements.size(), 1 + c.cells);
        EXPECT_EQ(whole.m_nSuperseded, c.cells ? 1 : 0);
        int range[6];
        for (std::size_t i = 1; i < board.block.m_elements.size(); ++i)
        {
            const CSolvElem& cell = *board.block.m_elements[i];
            EXPECT_EQ(cell.m_nPcbCell, 1);
            EXPECT_NE(cell.GetProps(), whole.GetProps()) << "a clone each";
            cell.GetCellIndexRange(range);
            if (c.cells == 24)
            {
                // x outermost, then y, then z.
                const int n = static_cast<int>(i) - 1;
                // Eight cells per x step (2 in y times 4 in z) and four per y step: n = 13 gives x
                // 13 / 8 = 1, y (13 / 4) % 2 = 1 and z 13 % 4 = 1.
                EXPECT_EQ(range[0], n / 8);
                EXPECT_EQ(range[2], (n / 4) % 2);
                EXPECT_EQ(range[4], n % 4);
                EXPECT_EQ(range[1] - range[0], 1);
            }
            else
            {
                EXPECT_EQ(range[4], static_cast<int>(i) - 1);
                EXPECT_EQ(range[1] - range[0], 3) << "the full extent across";
            }
        }
    }
}

TEST_F(PcbCellsTest, HomogenisedConductivities)
{
    const double kd = 0.3;
    // The via array's geometry, worked out from the board and the via props' settings.
    auto viaArray = [&](double kz, double kxy, const CProps_THV& v, double kp, double kf)
    {
        const double a = kBoardX * kBoardY;
        const double d = v.GetViaDiameter(), t = v.GetPlatingThickness();
        const double f = v.GetFillPercent() / 100.0;
        const double N = v.GetViaCount();
        // Here a is the whole board's area, so n comes to N times pi, and n times a squared radius
        // is the area of all the vias together.
        const double n = N * std::numbers::pi * a / (kBoardX * kBoardY);
        const double hole = n * (d / 2 - t) * (d / 2 - t);
        const double ring = n * (d / 2) * (d / 2) - hole;
        const double filled = f * hole, open = (1 - f) * hole;
        // The vias are taken as a square array of s by s. Along x, a band of width W crosses s
        // holes, 2 s plating walls and the board between them; Wr is the board beside the band.
        // Both remainders stop at zero when the vias take up the full length.
        const double s = std::sqrt(N);
        const double Lp = 2 * t * s, Lh = (d - 2 * t) * s, Lb = std::max(0.0, kBoardX - Lp - Lh);
        const double W = s * d, Wr = std::max(0.0, kBoardY - W);
        // Area-weighted mean of the filled and the open part of the hole; the plating must leave
        // some hole, as its area divides.
        const double kh = (filled * kf + open * 0.0254) / (open + filled);
        // Within the band the hole, plating and board lengths lie in series, written as one
        // fraction by multiplying through with kh, kp and kxy. The band and the board beside it
        // then conduct in parallel, weighted by width.
        const double inPlane =
            (W * (Lh + Lp + Lb) * kxy * kh * kp / (kh * kxy * Lp + Lh * kxy * kp + kh * Lb * kp) +
             Wr * kxy) /
            (Wr + W);
        // Through the board everything conducts side by side, so the parts are weighted by area,
        // and what the vias leave over keeps the layers' kz.
        const double rest = std::max(0.0, a - (filled + ring + open));
        const double through = (ring * kp + rest * kz + filled * kf + open * 0.0254) / a;
        return std::pair{inPlane, through};
    };

    struct Case
    {
        const char* what;
        int viaModel;
        std::vector<std::array<double, 4>> layers;
        double kxy;
        double kz;
    };
    // Two layers: 0.4 mm at 50 % of 400 and the rest dielectric.
    const double kMix = 0.5 * kd + 0.5 * 400;
    const double h = kBoardZ;
    // In the plane the layers are parallel paths, weighted by thickness; through the board they
    // are in series. In the last case kMix is 200.15, so kxy is 0.25 * 200.15 + 0.75 * 0.3 =
    // 50.26, while kz is 1 / (0.25 / 200.15 + 0.75 / 0.3) = 0.40, held down by the dielectric.
    const Case cases[] = {
        {"one full copper layer through the cell", 2, {{0, h, 100, 400}}, 400, 400},
        {"no layer in the cell: the dielectric", 2, {}, kd, kd},
        {"half copper over a quarter of the thickness", 2, {{0, h / 4, 50, 400}},
         (kMix * h / 4 + kd * 3 * h / 4) / h, h / (h / 4 / kMix + 3 * h / 4 / kd)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CBoardOnGrid board(kWholeBoard);
        board.SetLayers(c.layers);
        board.board->m_nConductionMode = c.viaModel;
        CSolvElem& cell = board.AddElement({0, 1, 0, 1, 0, 1}, true);
        HomogenizePcbElement(board.block, 0);
        EXPECT_EQ(cell.m_nPcbCellDone, 1);
        EXPECT_NEAR(K(cell, 0), c.kxy, 1e-9 * c.kxy);
        EXPECT_NEAR(K(cell, 1), c.kxy, 1e-9 * c.kxy);
        EXPECT_NEAR(K(cell, 2), c.kz, 1e-9 * c.kz);
    }

    {
        SCOPED_TRACE("via array");
        CBoardOnGrid board(kWholeBoard);
        board.SetLayers({{0, h / 4, 50, 400}});
        board.board->m_nConductionMode = 1;
        board.board->UpdateEffectiveProps();
        const CProps_THV& via = *board.board->GetViaProps();
        CSolvElem& cell = board.AddElement({0, 1, 0, 1, 0, 1}, true);
        HomogenizePcbElement(board.block, 0);
        const double kxy = (kMix * h / 4 + kd * 3 * h / 4) / h;
        const double kz = h / (h / 4 / kMix + 3 * h / 4 / kd);
        const auto [inPlane, through] =
            viaArray(kz, kxy, via, via.GetPlatingConductivity(), via.GetFillConductivity());
        EXPECT_NEAR(K(cell, 0), inPlane, 1e-9 * inPlane);
        EXPECT_NEAR(K(cell, 2), through, 1e-9 * through);
        EXPECT_GT(K(cell, 2), kz) << "vias conduct through the board";
    }
    {
        SCOPED_TRACE("via list: only vias in the footprint count");
        CBoardOnGrid board(kWholeBoard);
        board.SetLayers({});
        board.board->m_nConductionMode = 0;
        // Position and diameter. The first via lies in the middle of the 0.2 x 0.4 footprint; the
        // second, at x = 0.5, is off the board and must add nothing.
        board.board->GetImportedVias() = {{0.1, 0.2, 1e-3}, {0.5, 0.2, 1e-3}};
        CProps_THV& via = *board.board->GetViaProps();
        via.SetPlatingThickness(1e-4);
        via.SetFillPercent(50);
        CSolvElem& cell = board.AddElement({0, 1, 0, 1, 0, 1}, true);
        HomogenizePcbElement(board.block, 0);
        // Read back the plating and fill the material rows give.
        TPcbBoardData data;
        ASSERT_TRUE(m_query.GetBoardData(*board.board, data));
        const double a = kBoardX * kBoardY;
        const double r = 0.5e-3, t = 1e-4;
        const double hole = std::numbers::pi * (r - t) * (r - t);
        const double ring = std::numbers::pi * r * r - hole;
        const double expected = (ring * data.platingConductivity + (a - ring - hole) * kd +
                                 0.5 * hole * data.fillConductivity + 0.5 * hole * 0.0254) /
                                a;
        EXPECT_NEAR(K(cell, 2), expected, 1e-9 * expected);
        EXPECT_NEAR(K(cell, 0), kd, 1e-12) << "a via list leaves the in-plane value";
    }
}

TEST_F(PcbCellsTest, CellsLeftAloneOrNotDone)
{
    struct Case
    {
        const char* what;
        int viaModel;
        std::vector<std::array<double, 4>> layers;
        bool pcbCell;
    };
    // The layers of the second case add up to 3.2 mm in a board of 1.6 mm, so they cannot fit the
    // cell.
    const Case cases[] = {
        {"via model 3: not processed", 3, {{0, kBoardZ, 100, 400}}, true},
        {"layers thicker than the board", 2, {{0, kBoardZ, 50, 400}, {0, kBoardZ, 50, 400}}, true},
        {"not a PCB cell", 2, {{0, kBoardZ, 100, 400}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CBoardOnGrid board(kWholeBoard);
        board.SetLayers(c.layers);
        board.board->m_nConductionMode = c.viaModel;
        CSolvElem& cell = board.AddElement({0, 1, 0, 1, 0, 1}, c.pcbCell);
        const double before[3] = {K(cell, 0), K(cell, 1), K(cell, 2)};
        HomogenizePcbElement(board.block, 0);
        // The block holds one element, so 5 and -1 lie outside the list; both calls have to return
        // without touching anything.
        HomogenizePcbElement(board.block, 5);
        HomogenizePcbElement(board.block, -1);
        EXPECT_EQ(cell.m_nPcbCellDone, 0);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(K(cell, axis), before[axis]);
        EXPECT_EQ(board.block.m_elements.size(), 1u);
    }
}

TEST_F(PcbCellsTest, JouleHeatSharedByCoverage)
{
    const std::vector<double> lines[3] = {{0, 0.1, kBoardX}, {0, kBoardY}, {0, kBoardZ}};
    CBoardOnGrid board(lines);
    board.SetLayers({{0, 1e-4, 20, 400}});
    board.board->m_nConductionMode = 2;
    CNewPcbLayer& layer = *board.pcb->GetLayer(0);
    layer.m_nArtwork = 1;
    layer.m_dCurrent = 2.0;
    // A 0.2 m trace 1 mm wide across both cells along x.
    ASSERT_TRUE(layer.AddEntity(new CNewPcbLayerEntity_Line(0.0F, 0.2F, 0.2F, 0.2F, 2e-4F, 3)));
    // The trace's 0.2 m by 1 mm is 2e-4 square metres. Artwork, current and area are all set
    // before the heat is updated.
    layer.m_dArtworkArea = 2e-4;
    board.pcb->UpdateLayerJouleHeat();
    const double heat = layer.m_dJouleHeat;
    // With no heat, the halves below would compare zero with zero and prove nothing.
    ASSERT_GT(heat, 0.0);
    board.AddElement({0, 1, 0, 1, 0, 1}, true);
    board.AddElement({1, 2, 0, 1, 0, 1}, true);
    HomogenizePcbElement(board.block, 0);
    HomogenizePcbElement(board.block, 1);
    // Two cells and one heat source from each; the sources are appended, so they sit at indices 2
    // and 3.
    ASSERT_EQ(board.block.m_elements.size(), 4u);
    double total = 0.0;
    for (std::size_t i = 2; i < 4; ++i)
    {
        const CSolvElem& source = *board.block.m_elements[i];
        EXPECT_EQ(source.GetPropsKind(), PROPS_HS3);
        EXPECT_EQ(source.m_nPcbCell, 1);
        EXPECT_EQ(source.m_nPcbCellDone, 1);
        double power = 0.0;
        ASSERT_TRUE(source.GetProps()->GetParamValue(CProps_HSx::kParamPower, power));
        // Half the copper lies in each cell: half the heat each.
        EXPECT_NEAR(power, heat / 2, 1e-6 * heat);
        total += power;
    }
    EXPECT_NEAR(total, heat, 1e-6 * heat);
}

TEST_F(PcbCellsTest, ProcessingShowsProgressAboveTenCellsAndStopsOnCancel)
{
    const std::vector<double> lines[3] = {{0, 0.05, 0.1, 0.15, kBoardX}, {0, 0.2, kBoardY},
                                          {0, 8e-4, kBoardZ}};
    struct Case
    {
        const char* what;
        // Only its sign counts: below zero the case has 10 cells, otherwise all 16 of the 4 x 2 x
        // 2 grid.
        int cellsX;
        int stopAfter;
        bool result;
    };
    const Case cases[] = {{"ten cells: no dialog", -1, -1, true},
                          {"sixteen cells: the dialog, run through", 4, -1, true},
                          {"sixteen cells: cancelled half-way", 4, 8, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CBoardOnGrid board(lines);
        board.SetLayers({{0, 1e-4, 50, 400}});
        board.board->m_nConductionMode = 2;
        const int cells = c.cellsX < 0 ? 10 : 16;
        // x runs fastest, then y, then z: i = 13 gives x 1 to 2, y 1 to 2 and z 1 to 2.
        for (int i = 0; i < cells; ++i)
            board.AddElement({i % 4, i % 4 + 1, (i / 4) % 2, (i / 4) % 2 + 1, i / 8, i / 8 + 1},
                             true);
        CStoppingRunner runner;
        runner.stopAfter = c.stopAfter;
        const TScopedRegistration<IProgressRunner> registration(runner);
        EXPECT_EQ(ProcessPcbCells(board.block), c.result);
        EXPECT_EQ(runner.runs, cells > 10 ? 1 : 0);
        int done = 0;
        for (const auto& element : board.block.m_elements)
        {
            done += element->m_nPcbCellDone;
            // A cell counted done has its values; one not done has the block's own.
            const double kz = K(*element, 2);
            // The lower cells hold the layer and come to about 0.343, the upper ones hold none and
            // come to 0.3. Both must differ from the block's own value for this check to tell a
            // done cell from one not done.
            EXPECT_EQ(element->m_nPcbCellDone != 0, kz != board.board->m_dBoardK[2]);
        }
        if (c.stopAfter < 0)
            EXPECT_EQ(done, cells);
        else
        {
            // How many cells are finished at the stop depends on how often progress is reported,
            // so only a partial result is asked for.
            EXPECT_GT(done, 0);
            EXPECT_LT(done, cells);
        }
        if (cells > 10)
        {
            EXPECT_EQ(runner.texts.front(), CString("Processing PCB - 0%"));
            if (c.result)
            {
                EXPECT_EQ(runner.texts.back(), CString("Done."));
            }
        }
    }
    // A block without a grid cannot be processed and reports failure, not success with nothing
    // done.
    CSolvElemsContainer withoutGrid;
    EXPECT_FALSE(ProcessPcbCells(withoutGrid));
}
