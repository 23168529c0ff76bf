// The 2-D views' grid drawing and grid hit tests.
#include "views/model2d/C2DGridDraw.h"

#include "views/CDrawContext2D.h"

#include "grid/CGridAndElements.h"
#include "grid/lines/CGridNodesArray.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"

#include "common/looks/IColorLookupTable.h"
#include "document/CSorvikDoc.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"

#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CGdiObject.h"
#include "platform/paint/CPen.h"

#include <algorithm>
#include <cfloat>

namespace
{
// Colour ids of the user's colour settings.
constexpr int kColorGridLines = 7;
constexpr int kColorEditableLines = 8;
constexpr int kColorCurrentFrame = 16;
constexpr int kColorOtherFrame = 17;
constexpr int kColorSelectedLine = 5;
constexpr COLORREF kFixedLineColor = RGB(200, 200, 200);

COLORREF Color(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id);
}

// A grid without an object grid, or whose object grid has no owner, counts as not selected, so
// AddMarkedGrids passes over it but still visits its children.
bool IsOwnerSelected(const CSolverGrid& grid)
{
    const CGroupObj* owner = grid.m_pObjectGrid ? grid.m_pObjectGrid->GetOwner() : nullptr;
    return owner && (owner->GetFlags() & NODE_SELECTED);
}
} // namespace

C2DGridDraw::C2DGridDraw(CSorvikDoc* document, const CTransform* viewTransform)
    : m_pDocument(document), m_pViewTransform(viewTransform)
{
}

// C2DView::Render negates this answer to get Draw's hideSelectedLine. Sub-modes 1, 4 and 5, among
// others, therefore draw the second pass without the mark.
bool C2DGridDraw::ShowsSelectedLine(int gridSubMode)
{
    return gridSubMode == 0 || gridSubMode == 2 || gridSubMode == 3;
}

// Null both without a document and when the document's grid target is not a CGridUi. Callers take
// null as having no current grid.
CGridUi* C2DGridDraw::GridUi() const
{
    return m_pDocument ? dynamic_cast<CGridUi*>(m_pDocument->GetGridUi()) : nullptr;
}

TBox3D C2DGridDraw::ViewBox(const CSolverGrid& grid) const
{
    TBox3D box;
    m_pViewTransform->TransformBox(grid.m_box, box);
    return box;
}

// ---- Preparing ----------------------------------------------------------------------------------

void C2DGridDraw::PrepareGrid(CSolverGrid*& grid)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // GetLocalAxis tells on which view axis a model axis appears, and the members store the
        // reverse. If model axis 2 appears on view axis 1, m_axisV becomes 2.
        const int local = m_pViewTransform->GetLocalAxis(axis);
        (local == 0 ? m_axisH : local == 1 ? m_axisV : m_axisDepth) = axis;
    }

    CGridUi* ui = GridUi();
    m_selectedAxis = -1;
    m_selectedIndex = -1;
    if (ui)
    {
        const TGridLineRef selected = ui->GetSelectedGridLine();
        // A line of the depth axis has no trace in this view, so the selection stays at -1 and
        // Draw marks nothing.
        if (!selected.IsNone() && selected.axis != m_axisDepth)
        {
            m_selectedAxis = m_pViewTransform->GetLocalAxis(selected.axis);
            m_selectedIndex = selected.index;
        }
    }

    // The argument works both ways: a null pointer comes back as the current grid, which Draw and
    // the hit tests need for themselves. It stays null when there is no grid target.
    if (!grid && ui)
        grid = ui->GetGrids();
    // Clearing comes before the early return, so a call without a grid leaves nothing of the grid
    // prepared before. DevicePositions then returns no lines.
    m_pLinesH = nullptr;
    m_pLinesV = nullptr;
    m_posH.clear();
    m_posV.clear();
    m_gridBox = TBox3D();
    if (!grid)
        return;
    // These point into the grid's own arrays and are not owned. They describe the grid of the
    // latest PrepareGrid call, so drawing another grid needs another call first.
    m_pLinesH = &grid->GetAxis(m_axisH);
    m_pLinesV = &grid->GetAxis(m_axisV);
    if (ui)
    {
        ui->GetGridLineCoordinates(*m_pViewTransform, m_axisH, m_posH, grid, false);
        ui->GetGridLineCoordinates(*m_pViewTransform, m_axisV, m_posV, grid, false);
    }
    m_gridBox = ViewBox(*grid);
}

void C2DGridDraw::CollectGrids()
{
    m_grids.clear();
    CGridUi* ui = GridUi();
    CGridAndElements* pipeline = ui ? ui->GetPipeline() : nullptr;
    CSolverGrid* top = pipeline ? pipeline->GetRootGrid() : nullptr;
    // Walks from the current grid outward through the parents and stops short of the pipeline's
    // root grid, so the innermost grid comes first in the list.
    for (CSolverGrid* grid = ui ? ui->GetGrids() : nullptr; grid && grid != top;
         grid = grid->m_pParent)
        m_grids.push_back(grid);
    if (m_grids.empty() || !top)
        return;
    // The top-level grid around the others is drawn last, after the object grids inside it.
    CSolverGrid* outer = m_grids.back();
    // The outermost grid is taken off while the marked grids are appended and put back afterwards,
    // which keeps it at the end. Draw relies on that: it takes m_lastBox from the last entry.
    m_grids.pop_back();
    for (CSolverGrid* child : top->m_children)
        AddMarkedGrids(child);
    m_grids.push_back(outer);
}

void C2DGridDraw::AddMarkedGrids(CSolverGrid* grid)
{
    if (!grid)
        return;
    // A grid already in the list, such as a parent of the current grid with a selected owner, is
    // not appended again.
    if (IsOwnerSelected(*grid) && std::find(m_grids.begin(), m_grids.end(), grid) == m_grids.end())
        m_grids.push_back(grid);
    for (CSolverGrid* child : grid->m_children)
        AddMarkedGrids(child);
}

// ---- Drawing ------------------------------------------------------------------------------------

namespace
{
/// Strokes the lines (each from `from` to `to` along the other coordinate at `at`) as one
/// polyline that runs up one line and down the next: every drawing call of the painter sets up
/// its surface and clip, which for ten thousand lines costs far more than the lines. The
/// joining pieces lie on the grid's box, which its frame covers right afterwards.
void StrokeLines(CDrawContext2D& ctx, const std::vector<int>& at, int from, int to, bool vertical)
{
    if (!ctx.hdc || at.empty())
        return;
    std::vector<CPoint> points;
    points.reserve(2 * at.size());
    // The direction flips after each line so that the polyline joins neighbouring ends. Vertical
    // lines at 10 and 20 from 0 to 50 give (10,0), (10,50), (20,50), (20,0).
    bool down = true;
    for (const int c : at)
    {
        const int a = down ? from : to;
        const int b = down ? to : from;
        points.push_back(vertical ? CPoint(c, a) : CPoint(a, c));
        points.push_back(vertical ? CPoint(c, b) : CPoint(b, c));
        down = !down;
    }
    // The last line keeps its end pixel, as a line of its own would.
    ctx.hdc->Polyline(points.data(), static_cast<int>(points.size()));
}
} // namespace

std::vector<int> C2DGridDraw::DevicePositions(const CDrawContext2D& ctx, bool horizontalAxis,
                                              int mask) const
{
    const CGridNodesArray* lines = horizontalAxis ? m_pLinesH : m_pLinesV;
    const std::vector<double>& positions = horizontalAxis ? m_posH : m_posV;
    std::vector<int> at;
    if (!lines)
        return at;
    // The positions can be fewer than the lines, for instance empty without a grid target, so the
    // smaller count keeps the index valid in both arrays.
    const int count = std::min(lines->GetCount(), static_cast<int>(positions.size()));
    for (int i = 0; i < count; ++i)
    {
        // The index still counts skipped lines, because m_posH and m_posV hold positions for the
        // unfiltered lines.
        if (!lines->GetAt(i).IsKindOf(mask))
            continue;
        // Lines closer than a pixel fall on the same pixels: each is drawn once.
        const double p = positions[static_cast<std::size_t>(i)];
        const int c = horizontalAxis ? ctx.ToDeviceX(p) : ctx.ToDeviceY(p);
        // Comparing with the last kept position is enough as long as the positions run in order:
        // device positions 10, 10, 11 give 10 and 11.
        if (at.empty() || at.back() != c)
            at.push_back(c);
    }
    return at;
}

void C2DGridDraw::DrawVertLines(CDrawContext2D& ctx, int mask)
{
    // The lines span the box of the grid prepared last, so PrepareGrid must have run for the grid
    // to be drawn.
    StrokeLines(ctx, DevicePositions(ctx, true, mask), ctx.ToDeviceY(m_gridBox.min.y),
                ctx.ToDeviceY(m_gridBox.max.y), true);
}

void C2DGridDraw::DrawHorzLines(CDrawContext2D& ctx, int mask)
{
    StrokeLines(ctx, DevicePositions(ctx, false, mask), ctx.ToDeviceX(m_gridBox.min.x),
                ctx.ToDeviceX(m_gridBox.max.x), false);
}

void C2DGridDraw::Draw(CDrawContext2D& ctx, bool secondPass, bool hideSelectedLine)
{
    CDC* dc = ctx.hdc;
    if (!dc || !m_pViewTransform)
        return;
    // Draw excludes box after box from the clip, so it has to start from a full clip and leave a
    // full one behind for whatever is drawn next.
    ctx.ResetClip();
    // The pens below are locals. The old pen and brush go back in at the end, so that none of the
    // locals is still selected when it is destroyed.
    CPen* const oldPen = dc->GetCurrentPen();
    CBrush* const oldBrush = dc->GetCurrentBrush();
    CPen gridPen(PS_SOLID, 0, Color(kColorGridLines));
    CPen fixedPen(PS_SOLID, 0, kFixedLineColor);
    CPen editablePen(PS_SOLID, 0, Color(kColorEditableLines));
    CPen currentFrame(PS_SOLID, 2, Color(kColorCurrentFrame));
    CPen otherFrame(PS_SOLID, 2, Color(kColorOtherFrame));
    CPen selectedPen(PS_SOLID, 0, Color(kColorSelectedLine));

    CSolverGrid* current = nullptr;
    // This call serves to learn which grid is the current one. The lines and box it prepares are
    // replaced in the loop by those of the grid being drawn.
    PrepareGrid(current);
    CollectGrids();
    for (std::size_t i = 0; i < m_grids.size(); ++i)
    {
        CSolverGrid* grid = m_grids[i];
        PrepareGrid(grid);
        if (i + 1 == m_grids.size())
            m_lastBox = m_gridBox;
        CPen* frame = &otherFrame;
        // The current grid is told by identity: when it is the top-level grid it comes last,
        // after the object grids inside it, and still draws as the grid being edited.
        if (grid != current)
        {
            dc->SelectObject(&gridPen);
            DrawVertLines(ctx, GRID_NODE_ALL_KINDS);
            DrawHorzLines(ctx, GRID_NODE_ALL_KINDS);
        }
        else if (!secondPass)
        {
            dc->SelectObject(&gridPen);
            DrawVertLines(ctx, GRID_NODE_ANCHOR | GRID_NODE_FIXED_ZONE);
            DrawHorzLines(ctx, GRID_NODE_ANCHOR | GRID_NODE_FIXED_ZONE);
            dc->SelectObject(&fixedPen);
            DrawVertLines(ctx, GRID_NODE_FIXED);
            DrawHorzLines(ctx, GRID_NODE_FIXED);
            frame = &currentFrame;
        }
        else
        {
            dc->SelectObject(&editablePen);
            DrawVertLines(ctx, GRID_NODE_EDITABLE);
            DrawHorzLines(ctx, GRID_NODE_EDITABLE);
            frame = &currentFrame;
            // The selected index belongs to the current grid and is checked against that grid's
            // positions, which PrepareGrid has just filled for this turn of the loop.
            const bool vertical = m_selectedAxis == 0 && m_selectedIndex >= 0 &&
                                  m_selectedIndex < static_cast<int>(m_posH.size());
            const bool horizontal = m_selectedAxis == 1 && m_selectedIndex >= 0 &&
                                    m_selectedIndex < static_cast<int>(m_posV.size());
            if (!hideSelectedLine && (vertical || horizontal))
            {
                dc->SelectObject(&selectedPen);
                dc->SelectStockObject(NULL_BRUSH);
                // When the current grid is not the last in the list, m_lastBox still holds the
                // outermost box of the previous Draw call. The view runs the first pass just
                // before this one, so that box is up to date.
                const CRect across = ctx.ToDeviceRect(m_lastBox);
                if (vertical)
                {
                    const int x = ctx.ToDeviceX(m_posH[static_cast<std::size_t>(m_selectedIndex)]);
                    // Rectangle leaves out its right and bottom edges. With x = 100 the outline
                    // covers columns 99 to 101, and the null brush lets the line itself show in
                    // column 100.
                    dc->Rectangle(x - 1, across.top, x + 2, across.bottom);
                }
                else
                {
                    const int y = ctx.ToDeviceY(m_posV[static_cast<std::size_t>(m_selectedIndex)]);
                    dc->Rectangle(across.left, y - 1, across.right, y + 2);
                }
            }
        }
        dc->SelectObject(frame);
        dc->SelectStockObject(NULL_BRUSH);
        // The frame has to be stroked before its box leaves the clip, since it runs along the
        // border of that very box.
        ctx.Rectangle(m_gridBox);
        // The grids drawn after this one (those around it) draw nothing inside it.
        ctx.ExcludeBox(m_gridBox, false);
    }
    if (oldPen)
        dc->SelectObject(oldPen);
    if (oldBrush)
        dc->SelectObject(oldBrush);
    ctx.ResetClip();
}

// ---- Hit tests ----------------------------------------------------------------------------------

bool C2DGridDraw::HitTestGridLine(CDrawContext2D& ctx, CPoint point, TGridLineRef* line,
                                  TGridLineRef& cellH, TGridLineRef& cellV)
{
    // The outputs are reset before the first return, so a caller that ignores the result finds no
    // stale line from an earlier test.
    cellH = TGridLineRef();
    cellV = TGridLineRef();
    if (line)
        *line = TGridLineRef();
    CGridUi* ui = GridUi();
    if (!ui || !m_pViewTransform)
        return false;
    CSolverGrid* current = nullptr;
    PrepareGrid(current);

    TBox3D pick;
    ctx.PickBox(point, 1, 1, pick);
    pick.min.z = 0;
    pick.max.z = 0;
    // The pick box is in view coordinates while the grid target tests model coordinates, hence the
    // inverted copy. The view's own transform stays untouched.
    CTransform toModel = *m_pViewTransform;
    toModel.Invert();
    TBox3D model;
    toModel.TransformBox(pick, model);
    model.SetCorners(model.min, model.max);
    const TPoint3D probe = model.GetCenter();

    // When the second test fails, cellH may already be filled, so the cells count only if the
    // method returns true.
    if (!ui->HitTestGridLine(m_axisH, probe, cellH) || !ui->HitTestGridLine(m_axisV, probe, cellV))
        return false;
    // Finding no line near the point is not a failure: the method still returns true, and the
    // caller asks line->IsNone().
    if (line)
        (void)ui->FindGridLineInBox(model, m_axisDepth, *line);
    return true;
}

bool C2DGridDraw::HitTestObjectGrid(CDrawContext2D& ctx, CPoint point, CSolverGrid*& grid,
                                    bool amongChildren)
{
    grid = nullptr;
    CGridUi* ui = GridUi();
    if (!ui || !m_pViewTransform)
        return false;
    CSolverGrid* current = nullptr;
    PrepareGrid(current);
    if (!current)
        return false;
    TBox3D pick;
    ctx.PickBox(point, 1, 1, pick);
    // An unbounded depth range makes the box test depend on the two screen axes alone, whatever
    // depth a grid lies at.
    pick.min.z = -DBL_MAX;
    pick.max.z = DBL_MAX;
    const bool inCurrent = ViewBox(*current).Intersects(pick);
    if (amongChildren)
    {
        if (!inCurrent)
            return false;
        // Children are tried in list order, and the first one hit wins where several overlap on
        // the screen.
        for (CSolverGrid* child : current->m_children)
            if (ViewBox(*child).Intersects(pick))
            {
                grid = child;
                return true;
            }
        return false;
    }
    if (inCurrent)
        return false;
    CollectGrids();
    // The list starts with the current grid, which cannot match here, and goes on outward. Of
    // several enclosing grids under the point, the nearest one is returned.
    for (CSolverGrid* candidate : m_grids)
        if (ViewBox(*candidate).Intersects(pick))
        {
            grid = candidate;
            return true;
        }
    return false;
}
