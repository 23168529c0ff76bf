// A copper layer's coverage of grid boxes: 10^5 boxes over a layer of 10^4 copper areas, beside
// one Clipper intersection of all the areas with each box; the goal is at most 1.2 times that
// intersection. And the homogenisation of the PCB cells of a board at 10^5 and 10^6 cells,
// whose time per cell should stay within 1.3 times from the smaller board to the larger.
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardPropsQuery.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/elements/PcbCells.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"

#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <memory>
#include <random>
#include <vector>

namespace
{
// Lengths are in metres. The grid below cuts the board into 10^5 boxes of 0.2 / 250 = 0.8 mm by
// 0.4 / 400 = 1 mm.
constexpr double kBoardX = 0.2;
constexpr double kBoardY = 0.4;
constexpr int kPolygons = 10000;
constexpr int kBoxesX = 250;
constexpr int kBoxesY = 400;

// The same copper held twice: as layer entities for the coverage query and as integer paths for
// Clipper. Both benchmarks walk the same boxes in the same order, so their rates can be set side
// by side.
struct TArtwork
{
    CNewPcbLayer layer{1363, 0, 3.5e-5, 20.0};
    ClipperLib::Paths paths;
    std::vector<TBox2D> boxes;
};

/// 10^4 pads of 0.3 to 1.3 mm with a hole in every tenth, at random on the board; 10^5 boxes
/// of a 250 x 400 grid over it.
const TArtwork& Artwork()
{
    // Built on the first call and kept until the process ends, so both benchmarks share one
    // artwork. They call this before their timed loops, which keeps the building out of the
    // measurement.
    static const TArtwork* artwork = []
    {
        auto* a = new TArtwork;
        a->layer.m_nArtwork = 1;
        // The fixed seed gives every run of one build the same pads.
        std::mt19937 random(99);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int i = 0; i < kPolygons; ++i)
        {
            // Only the centre is kept on the board: a pad near an edge can reach past it by up to
            // h, and pads may overlap.
            const double x = unit(random) * kBoardX, y = unit(random) * kBoardY;
            const double h = 1.5e-4 + unit(random) * 5e-4;
            std::vector<TPoint2D> points{{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
            // The number of points in each ring; the rings lie one after another in `points`, the
            // outline first.
            std::vector<std::int32_t> rings{4};
            double area = 4 * h * h;
            if (i % 10 == 0)
            {
                // The hole is a third of the pad's width and runs clockwise, against the outline.
                // It takes 4h²/9 from 4h², leaving 8/9 of the pad as the area given to the entity.
                const double g = h / 3;
                points.insert(points.end(), {{x - g, y + g}, {x + g, y + g}, {x + g, y - g}, {x - g, y - g}});
                rings.push_back(4);
                area -= 4 * g * g;
            }
            ClipperLib::Path path;
            std::size_t start = 0;
            for (const std::int32_t ring : rings)
            {
                ClipperLib::Path contour;
                // Clipper works on integers, so metres become whole micrometres, the cast dropping
                // the fraction.
                for (std::size_t k = start; k < start + static_cast<std::size_t>(ring); ++k)
                    contour.emplace_back(static_cast<ClipperLib::cInt>(points[k].x * 1e6),
                                         static_cast<ClipperLib::cInt>(points[k].y * 1e6));
                a->paths.push_back(contour);
                start += static_cast<std::size_t>(ring);
            }
            (void)a->layer.AddEntity(new CNewPcbLayerEntity_Polygon(points, rings, area));
        }
        // j runs fastest, so consecutive boxes are neighbours along y. An upper edge is computed
        // by the same expression as the next box's lower edge, so the two meet exactly.
        for (int i = 0; i < kBoxesX; ++i)
            for (int j = 0; j < kBoxesY; ++j)
                a->boxes.emplace_back(TPoint2D{i * kBoardX / kBoxesX, j * kBoardY / kBoxesY},
                                      TPoint2D{(i + 1) * kBoardX / kBoxesX, (j + 1) * kBoardY / kBoxesY});
        return a;
    }();
    return *artwork;
}

void BM_LayerCoverageOfBoxes(benchmark::State& state)
{
    const TArtwork& a = Artwork();
    std::size_t next = 0;
    double sum = 0.0;
    for (auto _ : state)
    {
        sum += a.layer.GetCoverageInBox(a.boxes[next]);
        // Wraps from the last box to the first, so any number of iterations is valid.
        next = (next + 1) % a.boxes.size();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayerCoverageOfBoxes);

void BM_OneClipperIntersectionPerBox(benchmark::State& state)
{
    const TArtwork& a = Artwork();
    std::size_t next = 0;
    double sum = 0.0;
    for (auto _ : state)
    {
        const TBox2D& box = a.boxes[next];
        // Same scale and truncation as the paths, so box and copper share one integer grid.
        const ClipperLib::cInt x0 = static_cast<ClipperLib::cInt>(box.min.x * 1e6);
        const ClipperLib::cInt y0 = static_cast<ClipperLib::cInt>(box.min.y * 1e6);
        const ClipperLib::cInt x1 = static_cast<ClipperLib::cInt>(box.max.x * 1e6);
        const ClipperLib::cInt y1 = static_cast<ClipperLib::cInt>(box.max.y * 1e6);
        // A new clipper for each box: loading all 11,000 paths (10,000 outlines and 1,000 holes)
        // is part of the time measured.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(a.paths, ClipperLib::ptSubject, true);
        clipper.AddPath({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, ClipperLib::ptClip, true);
        ClipperLib::Paths solution;
        // With the even-odd rule a hole inside its outline counts as empty, whichever way its ring
        // runs.
        clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftEvenOdd,
                        ClipperLib::pftEvenOdd);
        for (const ClipperLib::Path& path : solution)
            sum += ClipperLib::Area(path);
        next = (next + 1) % a.boxes.size();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneClipperIntersectionPerBox);

/// A real PCB object's board block split into n x n x layers PCB cells.
struct TCellBoard
{
    explicit TCellBoard(int n, int layers)
    {
        const double h = 0.0016;
        for (int a = 0; a < 3; ++a)
        {
            // `count` cells need count + 1 nodes, hence the inclusive loop below.
            const int count = a < 2 ? n : layers;
            const double size = a == 0 ? kBoardX : a == 1 ? kBoardY : h;
            for (int i = 0; i <= count; ++i)
                (void)grid.GetAxis(a).Insert(std::make_unique<CAnchorGridNode>(size * i / count),
                                             0.0, false);
            grid.GetAxis(a).Renumber();
        }
        block.m_pGrid = &grid;
        pcb = ObjRefHolder<CNewPcbObj>(new CNewPcbObj);
        pcb->GetBoardGroup()->m_nConductionMode = 0;
        // The via sits at the middle of the 0.2 x 0.4 board, on the line added to the layer below.
        pcb->GetBoardGroup()->GetImportedVias().push_back({0.1, 0.2, 3e-4});
        CNewPcbLayer* top = pcb->GetLayer(3);
        top->m_nArtwork = 1;
        top->m_dCurrent = 1.0;
        (void)top->AddEntity(new CNewPcbLayerEntity_Line(0.0F, 0.2F, 0.2F, 0.2F, 2e-4F, 0));
        top->m_dArtworkArea = 2e-4;
        object = ObjRefHolder<CPreprocObj>(new CPreprocObj);
        object->SetComponent(pcb->GetBoardGroup()->GetChild(0)->AsCompObj());
        object->m_nKind = PROPS_SBL;
        object->m_nGeomCode = 1;
        const TBox3D box(TPoint3D(0, 0, 0), TPoint3D(kBoardX, kBoardY, h));
        fragment = std::make_unique<CApproxFragmentObj>(object.Get(), box);
        CGridNode* nodes[6];
        // Faces come in pairs per axis, the low side first: face 4 takes node 0 of axis 2, face 5
        // its last node, number 10 with 10 layers. The single element thus spans the whole grid
        // before it is split.
        for (int face = 0; face < 6; ++face)
            nodes[face] = &grid.GetAxis(face / 2).GetAt(face % 2 ? grid.GetAxis(face / 2).GetCount() - 1 : 0);
        block.AddElement(std::make_unique<CSolvElemBox>(fragment.get(),
                                                        object->GetComponent()->GetProps(), nodes));
        BuildPcbCells(block);
    }
    // Runs before any member is destroyed, so the elements are cleared while the fragment,
    // properties and grid nodes they were built from still exist.
    ~TCellBoard() { block.Clear(true); }

    CSolverGrid grid;
    CSolvElemsContainer block;
    ObjRefHolder<CNewPcbObj> pcb;
    ObjRefHolder<CPreprocObj> object;
    std::unique_ptr<CApproxFragmentObj> fragment;
};

void BM_HomogenisePcbCells(benchmark::State& state)
{
    CPcbBoardPropsQuery query;
    // Declared before the board, so the query stays registered until the board is gone.
    const TScopedRegistration<IPcbBoardPropsQuery> registration(query);
    const int n = static_cast<int>(state.range(0));
    TCellBoard board(n, 10);
    // Taken after the split and before the first pass: the size to which each pass cuts the list
    // back.
    const std::size_t cells = board.block.m_elements.size();
    for (auto _ : state)
    {
        state.PauseTiming();
        // The heat boxes of the last pass go; the cells are processed again.
        board.block.m_elements.resize(cells);
        for (const auto& element : board.block.m_elements)
            element->m_nPcbCellDone = 0;
        state.ResumeTiming();
        // By index and up to the fixed `cells`, since a pass adds elements to the list being
        // walked; those are not visited. Element 0 is left out here and in the item count.
        for (std::size_t i = 1; i < cells; ++i)
            HomogenizePcbElement(board.block, static_cast<int>(i));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells - 1));
}
// 100 x 100 x 10 and 316 x 316 x 10 cells.
BENCHMARK(BM_HomogenisePcbCells)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
} // namespace
