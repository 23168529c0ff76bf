// C2DView: the modeller's flat projection of the model from one of its six sides. It fits the
// model into the window through its drawing context, keeps the rulers along the top and left
// edges in step with the pan and zoom, paints the draw list (and in the grid mode the solver
// grid) double-buffered with the overlays (anchor lines, snap grid, reference point, measure
// line, selection frame, rubber band), names what lies under the pointer, and gives the select,
// grid, pan and zoom modes their handlers. The align and equispace commands act here, because
// "left" or "top" only mean something in a projection.
#pragma once

#include "views/base/CProjView.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <memory>
#include <vector>

class C2DDrawList;
class CBitmap;
class C2DGridDraw;
class CDocManipulator;
class CDrawContext2D;
class CGridUi;
class CGroupObj;
class CRulerWnd;
class CSelectionFrame;

/// What the status line shows for a point of a 2-D view.
struct T2DStatusInfo
{
    /// Pane 0 shows the grid's cell counts instead of text (the grid mode).
    bool showGridSize = false;
    int cells[3] = {0, 0, 0};
    /// The texts of panes 0 to 2; all empty clears them.
    CString panes[3];
};

class C2DView : public CProjView
{
public:
    /// The drawing rectangle is never smaller than this many pixels either way.
    static constexpr int kMinDrawSize = 100;
    /// Child ids of the horizontal and the vertical ruler.
    static constexpr UINT kRulerHId = 2;
    static constexpr UINT kRulerVId = 3;
    /// The selection frame: band and inside hits, 3-pixel band, 5-pixel handles.
    static constexpr int kFrameStyle = 9;
    static constexpr int kFrameBand = 3;
    static constexpr int kFrameHandle = 5;
    /// The constraint keys of a drag.
    static constexpr UINT kKeyH = 72;
    static constexpr UINT kKeyV = 86;

    /// kind 0 front, 1 rear, 2 top, 3 bottom, 4 left, 5 right.
    explicit C2DView(int viewKind);
    ~C2DView() override;

    /// The model-to-view transform of a side: its turn by quarter turns, no translation.
    static CTransform MakeSideTransform(int viewKind);

    // ---- Parts ---------------------------------------------------------------------------
    CDrawContext2D& GetContext() { return *m_pCtx; }
    const CDrawContext2D& GetContext() const { return *m_pCtx; }
    C2DDrawList& GetDrawList() { return *m_pDrawList; }
    /// Made with the window, when the document is known.
    C2DGridDraw& GetGridDraw();
    CSelectionFrame& GetSelectionFrame() { return *m_pSelectionFrame; }
    CRulerWnd& GetRulerH() { return *m_pRulerH; }
    CRulerWnd& GetRulerV() { return *m_pRulerV; }
    const CTransform& GetViewTransform() const { return m_viewTransform; }
    bool IsReverseWheel() const { return m_bReverseWheel; }
    CDocManipulator* GetManipulator() const { return m_pManipulator; }
    /// The selection frame's resize kind: 1 size, 3 a group's object grid in the package.
    int GetResizeKind() const { return m_nResizeKind; }

    // ---- Layout and drawing ------------------------------------------------------------
    /// The drawing rectangle from the client size and the rulers; the mapping and the rulers'
    /// ranges follow.
    void UpdateLayout();
    /// The rulers' ranges from the visible box, in display units of length.
    void UpdateRulers();
    /// Draws the view into the context's device context (nothing without a ready document or
    /// while the document holds an update batch).
    void Render(CDrawContext2D& ctx);
    /// Paints the client rectangle into the DC as the window's paint does: the background,
    /// then the render through a memory context, copied at once.
    void PaintInto(CDC& dc, const CRect& paintRect);
    /// The frame's visibility, border and inside hits, resize kind and handle mask from the
    /// current object.
    void UpdateSelectionFrameState();
    /// The spacing of the snap-grid dots: a step below the minimum spacing m grows to
    /// 10^ceil(log10(m / s)) * s, then halves when the half is still at least m.
    static double SnapGridSpacing(double step, double minimum);
    /// The floor-tile label of a column (from 0) and row (from 1): a letter for the first 26
    /// columns, two letters up to column 701, three beyond, then the row.
    static CString FloorTileLabel(long long column, long long row);

    // ---- Operations of the project view ---------------------------------------------------
    BOOL Create(const char* className, const char* windowName, DWORD style, const CRect& rect,
                CWnd* parent, UINT id) override;
    const TViewModeRow& ChooseModeRow() const override;
    std::vector<CMenuItemInfo> GetContextMenu(CPoint point) override;
    CString GetToolTipText(CPoint point) override;
    void OnScrollPosChanged(int axis, double position) override;
    void AutoScroll(int edges) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    void RenderToDC(CDC& dc, const CRect& rect, double mmPerPixelX, double mmPerPixelY) override;
    void RestoreViewState(const CViewUndoState& state) override;
    void SaveViewState(CViewUndoState& state) override;
    void OnRubberBandDone() override;
    void GetScreenAxes(int& hAxis, int& hSign, int& vAxis, int& vSign) const override;
    bool IsDistanceMeasureActive() const override;
    /// The status texts for the point (interaction mode 0 only; otherwise nothing changes and
    /// false comes back).
    bool UpdateStatusInfo(CPoint point, T2DStatusInfo& info);
    /// The status texts for the point in the status line of the view's frame.
    void ShowStatusInfo(CPoint point) override;

    // ---- Aligning ----------------------------------------------------------------------
    /// Kinds 0 left, 1 right, 2 top, 3 bottom, 4 horizontal centres, 5 vertical centres
    /// align the objects on the reference; 6 and 7 space them equally across and up the view.
    void AlignObjects(int kind, CNodeObj* reference, const std::vector<CNodeObj*>& objects);
    void Equispace(int kind, CNodeObj* reference, const std::vector<CNodeObj*>& objects);

    // ---- IUpdateListener, IIdleListener ----------------------------------------------------
    void OnUpdate(const void* sender, std::uint64_t hint, CObject* object) override;
    /// Clears the rulers' marks while the pointer is outside the drawing rectangle.
    void OnIdle() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Row entries ---------------------------------------------------------------------
    HCURSOR SelectCursor(CPoint point);
    void SelectLButtonDown(CPoint point);
    void SelectDblClk(CPoint point);
    bool SelectBeginDrag(UINT flags, CPoint point);
    void SelectDrag(UINT flags, CPoint point);
    void ManipulatorEndDrag(int commit);
    void SelectKeyDown(UINT key, UINT repeat, UINT flags);
    void SelectKeyUp(UINT key, UINT repeat, UINT flags);
    HCURSOR GridCursor(CPoint point);
    /// The resource id of the grid cursor at the point.
    int GridCursorId(CPoint point);
    void GridLButtonDown(CPoint point);
    bool GridBeginDrag(UINT flags, CPoint point);
    void GridDrag(UINT flags, CPoint point);
    bool PanBeginDrag(UINT flags, CPoint point);
    void PanDrag(UINT flags, CPoint point);
    bool ZoomBeginDrag(UINT flags, CPoint point);
    void ZoomDrag(UINT flags, CPoint point);
    /// The cursor a constrained drag shows now; null when none is forced.
    HCURSOR GetForcedCursor() const { return m_forcedCursor; }

    /// The model point (depth 0 in the view) under a device point.
    TPoint3D ModelPointAt(CPoint point) const;
    /// The drawing rectangle of the last layout.
    const CRect& GetDrawRect() const { return m_rcDraw; }

private:
    /// Records where a drag began, in the view plane and in the model.
    void RecordDragStart(CPoint point);
    /// The larger size of the visible box: the manipulators' length scale.
    double VisibleScale() const;
    void RenderTrees(CDrawContext2D& ctx);
    void DrawAnchorLines(CDrawContext2D& ctx);
    void DrawSnapGrid(CDrawContext2D& ctx);
    void DrawReferencePoint(CDrawContext2D& ctx);
    void DrawMeasureLine(CDrawContext2D& ctx);
    void DrawSelectionFrame(CDrawContext2D& ctx, bool withHandles);
    void DrawRubberBand(CDrawContext2D& ctx);
    /// The frame rectangle in device pixels of the context.
    CRect SelectionFrameRect(const CDrawContext2D& ctx) const;
    /// The current object is a group with an object grid of its own, other than the package.
    bool IsObjectGridGroup(const CNodeObj* node) const;
    /// The page size and scroll position the scroll bars show from the context.
    void SyncScrollBars();
    void OnPaint();
    void OnSize(int cx, int cy);
    void OnCreateRulers();
    CGridUi* GridUi() const;
    /// The interaction mode of the document's views; 0 without a mode record.
    int InteractionMode() const;
    /// Moves the object by a vector in root coordinates (taken into its parent's axes).
    void TranslateInRoot(CNodeObj* node, const TPoint3D& delta) const;
    /// Moves a group's origin to its contents' box corner, nothing moving in the model; true
    /// when it moved.
    bool NormaliseGroupOrigin(CNodeObj* node) const;
    /// Whether the object lies inside an enclosure side across root axis d.
    bool IsPinned(const CNodeObj* node, int axis) const;
    /// The object's box in the coordinates of the shown root; false when it has none.
    bool RootBox(const CNodeObj* node, TBox3D& box) const;
    void ShowPinnedMessage() const;

    std::unique_ptr<CRulerWnd> m_pRulerH;
    std::unique_ptr<CRulerWnd> m_pRulerV;
    CTransform m_viewTransform;
    std::unique_ptr<CDrawContext2D> m_pCtx;
    std::unique_ptr<CSelectionFrame> m_pSelectionFrame;
    std::unique_ptr<C2DDrawList> m_pDrawList;
    std::unique_ptr<C2DGridDraw> m_pGridDraw;
    std::unique_ptr<CBitmap> m_pBackBuffer;
    bool m_bReverseWheel = false;
    double m_dragWorld[2] = {0, 0};
    TPoint3D m_dragModel;
    CDocManipulator* m_pManipulator = nullptr;
    double m_dragZoom = 1;
    /// The cursor shown before a constraint key forced its own; restored on release.
    HCURSOR m_savedCursor = nullptr;
    bool m_bHaveSavedCursor = false;
    HCURSOR m_forcedCursor = nullptr;
    /// The constraint keys held, as their key messages told.
    bool m_bHeldH = false;
    bool m_bHeldV = false;
    CRect m_rcDraw;
    int m_nResizeKind = 1;
    bool m_bFrameEnabled = false;
    bool m_bRulersCreated = false;

    DECLARE_MESSAGE_MAP()
};
