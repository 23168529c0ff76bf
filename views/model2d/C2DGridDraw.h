// C2DGridDraw: the solver grid in a 2-D view of the document's grid mode. It draws the current
// grid, its enclosing grids and the object grids of selected groups, each in its frame, nested
// grids first so that the clip keeps the grids around them out of them, and marks the selected
// grid line. It also answers which line or cell, and which object grid, lies under a point.
// The grids come from the document's grid-editing target.
#pragma once

#include "grid/edit/CGridUi.h"

#include "foundation/TBox3D.h"

#include "platform/CObject.h"
#include "platform/paint/GdiTypes.h"

#include <vector>

class CDrawContext2D;
class CGridNodesArray;
class CSolverGrid;
class CSorvikDoc;
class CTransform;

class C2DGridDraw : public CObject
{
public:
    /// The drawing for a view of `document` whose model-to-view transform is `viewTransform`
    /// (both not owned, both outliving this object).
    C2DGridDraw(CSorvikDoc* document, const CTransform* viewTransform);

    /// Whether the view marks the selected line in its grid sub-mode: in selecting and in
    /// adding single lines.
    static bool ShowsSelectedLine(int gridSubMode);

    /// Draws every grid. The first pass draws the current grid's anchor, fixed-zone and fixed
    /// lines, the second its editable lines and the selected line's mark; other grids draw
    /// all their lines in both.
    void Draw(CDrawContext2D& ctx, bool secondPass, bool hideSelectedLine);
    /// The view's axes, the selected line, and the line positions and box of `grid` (null:
    /// the current grid, returned through the argument).
    void PrepareGrid(CSolverGrid*& grid);
    /// The current grid and the grids around it up to the top level, the object grids of
    /// selected groups, and last the top-level grid around them.
    void CollectGrids();
    /// Appends, depth first, the grids of the subtree whose owner group is selected.
    void AddMarkedGrids(CSolverGrid* grid);
    /// The lines of the horizontal axis whose kinds meet the mask, as vertical lines.
    void DrawVertLines(CDrawContext2D& ctx, int mask);
    /// The lines of the vertical axis whose kinds meet the mask, as horizontal lines.
    void DrawHorzLines(CDrawContext2D& ctx, int mask);

    /// The cells of the current grid under the device point (named by their low lines) and,
    /// when `line` is given, the line inside the point's pick box (none when there is none).
    /// False when the point lies outside the grid along either view axis.
    bool HitTestGridLine(CDrawContext2D& ctx, CPoint point, TGridLineRef* line, TGridLineRef& cellH,
                         TGridLineRef& cellV);
    /// The object grid under the point: among the current grid's children (the point inside
    /// the current grid), or else among the drawn grids (the point outside the current grid).
    bool HitTestObjectGrid(CDrawContext2D& ctx, CPoint point, CSolverGrid*& grid,
                           bool amongChildren);

    const std::vector<CSolverGrid*>& GetGrids() const { return m_grids; }
    const TBox3D& GetLastBox() const { return m_lastBox; }
    int GetAxisH() const { return m_axisH; }
    int GetAxisV() const { return m_axisV; }
    int GetAxisDepth() const { return m_axisDepth; }

private:
    CGridUi* GridUi() const;
    /// The device positions of the prepared grid's lines of the view's horizontal (or
    /// vertical) axis whose kinds meet the mask, each pixel once.
    std::vector<int> DevicePositions(const CDrawContext2D& ctx, bool horizontalAxis,
                                     int mask) const;
    /// The grid's box in view coordinates.
    TBox3D ViewBox(const CSolverGrid& grid) const;

    CSorvikDoc* m_pDocument;
    const CTransform* m_pViewTransform;
    int m_axisH = 0;
    int m_axisV = 1;
    int m_axisDepth = 2;
    const CGridNodesArray* m_pLinesH = nullptr;
    const CGridNodesArray* m_pLinesV = nullptr;
    std::vector<double> m_posH;
    std::vector<double> m_posV;
    TBox3D m_gridBox;
    TBox3D m_lastBox;
    /// View axis (0 horizontal, 1 vertical) and index; axis -1 for none.
    int m_selectedAxis = -1;
    int m_selectedIndex = -1;
    std::vector<CSolverGrid*> m_grids;
};
