// PCB cell elements and their homogenisation. The board group above a component and its
// layers are reached through the model's board query; the PCB boards library answers it.
#include "grid/elements/PcbCells.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElem.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocObj.h"

#include "document/IProgressRunner.h"

#include "model/IPcbBoardPropsQuery.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/TBox2D.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
// Up to ten cells run without a progress display; the eleventh brings it up.
constexpr int kMaxCellsWithoutProgress = 10;
constexpr unsigned int kProcessingPcbId = 1750;
constexpr const char* kProcessingPcb = "Processing PCB - %d%%";
/// Conductivity of the unfilled part of a via hole.
constexpr double kOpenHoleConductivity = 0.0254;

/// The board group above the element's component; null when it lies on no board.
CNodeObj* FindBoardGroup(const CSolvElem& element)
{
    const CCompObj* component = element.GetComponent();
    // Climbs from the component's direct parent and stops at the first board group, so with nested
    // groups the innermost one wins.
    for (CGroupObj* up = component ? component->GetParent() : nullptr; up; up = up->GetParent())
        if (up->AsNewPcbBoardGrp())
            return up;
    return nullptr;
}

bool IsSolidBlockBox(const CSolvElem& element)
{
    // Both tests must hold: a plate or prism of the same props kind stays whole, and so does a box
    // carrying another kind such as a heat source.
    return dynamic_cast<const CSolvElemBox*>(&element) && element.GetPropsKind() == PROPS_SBL;
}

/// A point of model space in the component's own frame.
TPoint3D ToLocal(const CTransform& placement, const TPoint3D& p)
{
    TPoint3D local;
    // The translation is taken off before the rotation is undone; in the other order the offset
    // would be turned as well.
    placement.GetOrientation().ApplyInverse(p - placement.GetTranslation(), local);
    return local;
}

CGridNode* NodeAt(const CGridNodesArray& axis, int index)
{
    return index >= 0 && index < axis.GetCount() ? &axis.GetAt(index) : nullptr;
}

/// PCB cells of the element's cell block: per cell (mode 2), nested bx, by, bz, or one per cell
/// layer along bz (mode 1).
void SplitIntoCells(CSolvElemsContainer& block, CSolvElem& element, int mode)
{
    // Used unchecked, here and for the props below: BuildPcbCells lets only elements with both an
    // object and props through.
    const CPreprocObj* object = element.GetObject();
    int range[6];
    element.GetCellIndexRange(range);
    for (int axis = 0; axis < 3; ++axis)
        if (range[2 * axis + 1] - range[2 * axis] < 1)
            return;
    // For each local axis of the component, the grid axis it lies along. From here on bx, by and
    // bz index the grid, with bz running through the board's thickness.
    const int b[3] = {object->m_transform.GetLocalAxis(0), object->m_transform.GetLocalAxis(1),
                      object->m_transform.GetLocalAxis(2)};
    for (const int axis : b)
        if (axis < 0 || axis > 2)
            return;
    // Set only after the checks above, so an element that can't be split stays in force. It also
    // stays in the list, which keeps the indices of the others valid.
    element.m_nSuperseded = 1;
    auto add = [&](const int (&lo)[3], const int (&hi)[3])
    {
        CGridNode* nodes[6];
        for (int axis = 0; axis < 3; ++axis)
        {
            const CGridNodesArray& nodesOfAxis = block.m_pGrid->GetAxis(axis);
            nodes[2 * axis] = NodeAt(nodesOfAxis, lo[axis]);
            nodes[2 * axis + 1] = NodeAt(nodesOfAxis, hi[axis]);
            if (!nodes[2 * axis] || !nodes[2 * axis + 1])
                return;
        }
        // A clone per cell, because HomogenizePcbElement later writes that cell's own
        // conductivities into it; a shared set would end up with the values of the last cell.
        const ObjRefHolder<CModelProps> props(element.GetProps()->Clone());
        CSolvElem& cell = block.AddElement(
            std::make_unique<CSolvElemBox>(element.GetSource(), props.Get(), nodes));
        // The mark by which ProcessPcbCells finds the cell and by which BuildPcbCells passes over
        // it.
        cell.m_nPcbCell = 1;
    };
    int lo[3];
    int hi[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        lo[axis] = range[2 * axis];
        hi[axis] = range[2 * axis + 1];
    }
    const int bx = b[0], by = b[1], bz = b[2];
    if (mode == 1)
    {
        // Only bz is narrowed; lo and hi keep the element's full range on the other two axes. A bz
        // range of 3 to 6 gives three slabs: 3-4, 4-5 and 5-6.
        for (int k = range[2 * bz]; k < range[2 * bz + 1]; ++k)
        {
            lo[bz] = k;
            hi[bz] = k + 1;
            add(lo, hi);
        }
        return;
    }
    // One element per grid cell: a block of 4 by 3 by 2 cells adds 24 elements.
    for (int i = range[2 * bx]; i < range[2 * bx + 1]; ++i)
        for (int j = range[2 * by]; j < range[2 * by + 1]; ++j)
            for (int k = range[2 * bz]; k < range[2 * bz + 1]; ++k)
            {
                lo[bx] = i;
                hi[bx] = i + 1;
                lo[by] = j;
                hi[by] = j + 1;
                lo[bz] = k;
                hi[bz] = k + 1;
                add(lo, hi);
            }
}
} // namespace

void BuildPcbCells(CSolvElemsContainer& block)
{
    if (!block.m_pGrid)
        return;
    const IPcbBoardPropsQuery& boards = TRegistry<IPcbBoardPropsQuery>::Get();
    // The cells are appended behind the boxes they replace and are not boxes to split again.
    const std::size_t count = block.m_elements.size();
    // Works by index up to the old count because SplitIntoCells appends to this same list. The
    // list holds pointers, so its growth doesn't move the element being split.
    for (std::size_t i = 0; i < count; ++i)
    {
        CSolvElem& element = *block.m_elements[i];
        if (element.m_nPcbCell || element.m_nSuperseded || !IsSolidBlockBox(element) ||
            !element.GetObject() || !element.GetProps())
            continue;
        CNodeObj* board = FindBoardGroup(element);
        if (!board)
            continue;
        // Mode 0 leaves the box whole, and without the cell mark it is not homogenised later
        // either.
        const int mode = boards.GetResolutionMode(*board);
        if (mode == 0)
            continue;
        if (mode == 2)
            boards.RefreshLayers(*board);
        SplitIntoCells(block, element, mode);
    }
}

void HomogenizePcbElement(CSolvElemsContainer& block, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= block.m_elements.size())
        return;
    CSolvElem& element = *block.m_elements[static_cast<std::size_t>(index)];
    // The done mark makes a second call harmless. The early returns below leave it unset, so such
    // a cell keeps its cloned props and is tried again on the next call.
    if (!element.m_nPcbCell || element.m_nPcbCellDone)
        return;
    auto* props = dynamic_cast<CProps_SBL*>(element.GetProps());
    const CPreprocObj* object = element.GetObject();
    CNodeObj* board = FindBoardGroup(element);
    if (!props || !object || !board)
        return;
    const IPcbBoardPropsQuery& boards = TRegistry<IPcbBoardPropsQuery>::Get();
    TPcbBoardData data;
    if (!boards.GetBoardData(*board, data) || data.viaModel == 3)
        return;
    const double kd = data.dielectricConductivity;
    // A dielectric that conducts nothing (a damaged file) leaves no layering to mix.
    if (!(kd > 0.0))
        return;

    // 1. Footprint and thickness in the component's frame.
    const TBox3D cellBox = element.GetBox();
    // Two opposite corners are enough for a placement in quarter turns, but a turn can swap them,
    // hence the min and max below. A quarter turn about z takes corners (0,0) and (2,1) to (0,0)
    // and (1,-2), giving x 0 to 1 and y -2 to 0.
    const TPoint3D a = ToLocal(object->m_transform, cellBox.min);
    const TPoint3D b = ToLocal(object->m_transform, cellBox.max);
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const double z0 = std::min(a.z, b.z), z1 = std::max(a.z, b.z);
    const double area = (x1 - x0) * (y1 - y0);
    const double h = z1 - z0;
    const TBox2D footprint({x0, y0}, {x1, y1});

    // 2. Layers in the cell's thickness.
    double S1 = 0.0, S2 = 0.0, G = 0.0, P = 0.0;
    // Gathers over the layers: S1 thickness over conductivity, for the series path; S2 thickness
    // times conductivity, for the parallel path; G the thickness covered; P the heat.
    for (std::size_t i = 0; i < data.layers.size(); ++i)
    {
        const TPcbLayerData& layer = data.layers[i];
        // The part of the layer inside the cell. A layer from 0.2 to 0.5 in a cell from 0.4 to 1.0
        // gives 0.1; one that merely touches the cell gives 0 and is skipped.
        const double g = std::min(layer.z + layer.thickness, z1) - std::max(layer.z, z0);
        if (!(g > 0.0))
            continue;
        // The coverage comes in percent and is asked by position, so i must count in the order of
        // data.layers.
        const double c = boards.GetLayerCoverage(*board, static_cast<int>(i), footprint) * 0.01;
        // Mixes metal and dielectric by area. With 25 percent coverage, 0.3 and 400 give 0.75 *
        // 0.3 + 0.25 * 400 = 100.225.
        const double k = (1.0 - c) * kd + c * layer.conductivity;
        if (k > 0.0)
            S1 += g / k;
        S2 += k * g;
        G += g;
        // The cell's share of the layer's power: its covered area over the whole artwork area,
        // times the part of the thickness inside. Half coverage of area 10 out of artwork 50, at
        // half the thickness, takes 0.1 * 0.5 = 5 percent. The test keeps both divisors off zero.
        if (layer.artworkArea > DBL_EPSILON && layer.thickness > DBL_EPSILON)
            P += c * area / layer.artworkArea * layer.heatPower * g / layer.thickness;
    }
    // 3. Layers thicker than the board: the element stays as it is.
    if (G > data.size[2] || !(h > 0.0))
        return;
    // 4. Series through the board, parallel along it.
    double kz = h / (S1 + (h - G) / kd);
    // The thickness that no layer fills, h - G, counts as dielectric. For h = 1, one layer of 0.1
    // at 100 and a dielectric of 0.3, kxy is 10 + 0.27 = 10.27 while kz is only 1 / (0.001 + 3),
    // about 0.333.
    double kxy = (S2 + (h - G) * kd) / h;

    // 5. Vias.
    if ((data.viaModel == 0 || data.viaModel == 1) && area > 0.0)
    {
        const double f = data.fillPercent * 0.01;
        const double t = data.platingThickness;
        const double kp = data.platingConductivity;
        const double kf = data.fillConductivity;
        double R = 0.0, F = 0.0, E = 0.0;
        if (data.viaModel == 0)
        {
            for (const TPcbViaData& via : data.vias)
            {
                // A via belongs to the cell by its centre and then counts with its full section,
                // even where its rim reaches past the footprint.
                if (via.x < x0 || via.x > x1 || via.y < y0 || via.y > y1)
                    continue;
                const double r = via.diameter / 2.0;
                // Splits the section into plating ring R, filled hole F and open hole E. With
                // radius 5, plating 1 and 25 percent fill, the hole is 16 pi, so R = 9 pi, F = 4
                // pi and E = 12 pi.
                const double hole = std::numbers::pi * (r - t) * (r - t);
                R += std::numbers::pi * r * r - hole;
                F += f * hole;
                E += (1.0 - f) * hole;
            }
        }
        else
        {
            const double boardArea = data.size[0] * data.size[1];
            const double d = data.viaDiameter;
            // Spreads the vias evenly over the board; pi is already included, so n times a squared
            // radius is an area. 100 vias on a board of 20000 give a cell of 200 one via, n = pi.
            const double n =
                boardArea > 0.0 ? data.viaCount * std::numbers::pi * area / boardArea : 0.0;
            const double hole = n * (d / 2.0 - t) * (d / 2.0 - t);
            R = n * (d / 2.0) * (d / 2.0) - hole;
            F = f * hole;
            E = (1.0 - f) * hole;
            // Treats the vias as a square array, s along each side, and cuts the board into a
            // strip of width W crossing them and a rest Wr without any. 100 vias of diameter 0.5
            // with plating 0.05 give s = 10, Lp = 1, Lh = 4 and W = 5.
            const double s = std::sqrt(static_cast<double>(std::max(0, data.viaCount)));
            const double Lp = 2.0 * t * s;
            const double Lh = (d - 2.0 * t) * s;
            const double Lb = std::max(0.0, data.size[0] - Lp - Lh);
            const double W = s * d;
            const double Wr = std::max(0.0, data.size[1] - W);
            if (E + F > 0.0 && Wr + W > 0.0)
            {
                const double kh = (F * kf + E * kOpenHoleConductivity) / (E + F);
                // The strip's series path, Lp / kp + Lh / kh + Lb / kxy, multiplied through by all
                // three conductivities to avoid the separate divisions.
                const double denominator = kh * kxy * Lp + Lh * kxy * kp + kh * Lb * kp;
                // Strip and rest conduct side by side, weighted by width. If all three
                // conductivities were equal, kxy would come out unchanged.
                if (denominator > 0.0)
                    kxy = (W * (Lh + Lp + Lb) * kxy * kh * kp / denominator + Wr * kxy) /
                          (Wr + W);
            }
        }
        // The area left to the layered stack, held at zero when the vias fill more than the cell.
        const double Q = std::max(0.0, area - (F + R + E));
        // Parallel paths through the thickness, weighted by area; the kz on the right is still the
        // layers' value. With area 100, R = 1 at 400, E = 4 and kz = 0.333, the result is about
        // 4.3: a little plating dominates.
        kz = (R * kp + Q * kz + F * kf + E * kOpenHoleConductivity) / area;
    }

    // 6. Into the element's own set, along the component's axes.
    const int ax = object->m_transform.GetLocalAxis(0);
    const int ay = object->m_transform.GetLocalAxis(1);
    const int az = object->m_transform.GetLocalAxis(2);
    // The props are indexed by grid axis, so the board's in-plane and through values are sent to
    // wherever the placement turned them. An axis outside 0 to 2 is left as it was.
    if (ax >= 0 && ax < 3)
        props->SetConductivity(ax, kxy);
    if (ay >= 0 && ay < 3)
        props->SetConductivity(ay, kxy);
    if (az >= 0 && az < 3)
        props->SetConductivity(az, kz);

    // 7. The layers' Joule heat in the cell.
    if (P > DBL_EPSILON)
    {
        // The heat goes into a second box on the same six nodes, beside the conducting one, whose
        // own props hold only the conductivities.
        const ObjRefHolder<CModelProps> heat(new CProps_HS3);
        static_cast<CProps_HS3*>(heat.Get())->SetPower(P);
        CGridNode* nodes[6];
        for (int face = 0; face < 6; ++face)
            nodes[face] = element.GetNode(face);
        CSolvElem& source = block.AddElement(
            std::make_unique<CSolvElemBox>(element.GetSource(), heat.Get(), nodes));
        source.m_nPcbCell = 1;
        // Marked done from the start, since the source has no layers of its own to mix.
        source.m_nPcbCellDone = 1;
    }
    // Taken again: the list may have grown.
    block.m_elements[static_cast<std::size_t>(index)]->m_nPcbCellDone = 1;
}

bool ProcessPcbCells(CSolvElemsContainer& block)
{
    if (!block.m_pGrid)
        return false;
    std::vector<int> cells;
    // The indices are collected before any cell is processed. Heat boxes are appended behind them,
    // so the indices stay right and the new boxes are not visited.
    for (std::size_t i = 0; i < block.m_elements.size(); ++i)
        if (block.m_elements[i]->m_nPcbCell)
            cells.push_back(static_cast<int>(i));
    const int count = static_cast<int>(cells.size());
    bool cancelled = false;
    if (count > kMaxCellsWithoutProgress)
    {
        const CString message = LoadResStringOr(kProcessingPcbId, kProcessingPcb);
        // The loaded text serves as the format string, so it must take exactly one integer; 40
        // gives "Processing PCB - 40%" with the default.
        auto percentText = [&message](int percent)
        {
            CString text;
            text.Format(message.GetString(), percent);
            return text;
        };
        RunWithProgress("Please Wait..",
                        [&](IProgressReporter& progress)
                        {
                            int reported = 0;
                            progress.ReportProgress(percentText(0), 0);
                            for (int i = 0; i < count; ++i)
                            {
                                // Asked between cells, so no cell is left half done; those already
                                // homogenised keep their new values after a stop.
                                if (progress.IsStopRequested())
                                {
                                    cancelled = true;
                                    return;
                                }
                                HomogenizePcbElement(block, cells[static_cast<std::size_t>(i)]);
                                const int percent = 100 * (i + 1) / count;
                                // Reports only when the whole percent rises: with 300 cells, every
                                // third one.
                                if (percent > reported)
                                {
                                    progress.ReportProgress(percentText(percent), percent);
                                    reported = percent;
                                }
                            }
                            progress.ReportProgress("Done.", 100);
                            // A stop asked after the last cell still ends the run.
                            cancelled = progress.IsStopRequested();
                        });
    }
    else
        for (const int index : cells)
            HomogenizePcbElement(block, index);
    if (cancelled)
        return false;
    // Each child block goes through the same steps with its own cell count and threshold. The
    // first false, from a stop or from a child without a grid, ends the whole walk.
    for (const auto& child : block.m_children)
        if (!ProcessPcbCells(*child))
            return false;
    return true;
}
