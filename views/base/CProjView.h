// CProjView: the common base of the modeller's project views (the six 2-D sides, the 3-D view
// and the import window's preview). It owns what they share: the per-view history of camera
// states, the scroll bars that pan the view, and the routing of mouse and keys to the row of
// the current interaction mode (TViewModeRow); the concrete views supply their rows' handlers
// and the drawing through the virtual operations below.
#pragma once

#include "foundation/IUpdateListener.h"

#include "platform/CString.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/ResourceCursors.h"

#include <memory>
#include <vector>

class CDC;
class CLabelWnd;
class CNodeObj;
class CSorvikDoc;
class CViewModeState;
class CViewUndoQueue;
class CViewUndoState;
struct TViewModeRow;

class CProjView : public CWnd, public IUpdateListener, public IIdleListener
{
public:
    /// The only timer: it scrolls toward the edge the pointer is near while a drag runs.
    static constexpr UINT_PTR kAutoScrollTimer = 37500;
    static constexpr int kScrollRange = 10000000;
    static constexpr int kUndoCapacity = 100;
    /// The caption strip's size in the view's top-left corner.
    static constexpr int kCaptionSize = 21;
    /// The view kind of the 3-D view; kinds below it are the six 2-D sides.
    static constexpr int kPerspectiveKind = 6;

    /// kind: 0 front, 1 rear, 2 top, 3 bottom, 4 left, 5 right, 6 perspective.
    CProjView(int viewKind, bool preview);
    ~CProjView() override;

    /// Makes the view's window inside parent; outside a preview it takes the document's mode
    /// record and listens to the document.
    BOOL CreateView(CWnd& parent, UINT id, CSorvikDoc* document);

    virtual void SetViewKind(int kind) { m_nViewKind = kind; }
    int GetViewKind() const { return m_nViewKind; }
    const CString& GetCaptionText() const { return m_strCaption; }
    bool IsPreview() const { return m_bPreview != 0; }
    CSorvikDoc* GetDocument() const { return m_pDocument; }
    /// True for a preview, and for the view the mode record names as active.
    bool IsActiveView() const;

    // ---- The interaction mode's row --------------------------------------------------------
    /// The row the view's input goes to now: by default the 3-D rows for the perspective view,
    /// the 2-D rows for the sides and the preview rows for a preview, picked by the mode. A
    /// concrete view answers from rows of its own handlers.
    virtual const TViewModeRow& ChooseModeRow() const;
    const TViewModeRow& GetModeRow() const { return *m_pModeRow; }
    /// Takes the row ChooseModeRow gives now; a new row hears the pointer's place at once.
    void SelectModeRow();
    /// The preview's own mode (0 pick, 1 zoom, 2 pan/rotate), chosen by its commands; other
    /// views ignore it.
    void SetPreviewMode(int mode);
    int GetPreviewMode() const { return m_nPreviewMode; }

    // The entries of the current row, as the base's input handling calls them.
    HCURSOR GetModeCursor(CPoint point);
    void ModeLButtonDown(CPoint point);
    void ModeLButtonDblClk(CPoint point);
    bool ModeBeginDrag(UINT flags, CPoint pressPoint);
    void ModeDrag(UINT flags, CPoint point);
    /// commit: 1 finished, 0 cancelled.
    void ModeEndDrag(int commit);
    /// (-1, -1) when the pointer left the window.
    void ModeHover(CPoint point);
    /// After the base's own handling of the key.
    void ModeKeyDown(UINT key, UINT repeat, UINT flags);
    void ModeKeyUp(UINT key, UINT repeat, UINT flags);

    // ---- Stock row entries -----------------------------------------------------------------
    // Nothing does nothing; refuse gives no cursor (the arrow) or refuses a drag; accept
    // starts every drag.
    void StockNothing(CPoint) {}
    void StockNothing(UINT, CPoint) {}
    void StockNothing(int) {}
    void StockNothing(UINT, UINT, UINT) {}
    HCURSOR StockRefuse(CPoint) { return nullptr; }
    bool StockRefuse(UINT, CPoint) { return false; }
    bool StockAccept(UINT, CPoint) { return true; }

    // ---- Row entries every view shares ---------------------------------------------------
    /// The program's cursor of a resource id, wherever the pointer is.
    template <UINT id> HCURSOR ResourceCursor(CPoint) { return LoadResourceCursor(id); }
    /// The open hand (141), closed (142) while a button is held.
    HCURSOR HandCursor(CPoint point);
    /// The measure cursor (329) while the distance measure runs in select mode, else none.
    HCURSOR MeasureCursor(CPoint point);
    /// OnNavigationKey as a key entry.
    void NavigationKey(UINT key, UINT repeat, UINT flags);
    /// A key entry that only scrolls: an arrow key moves the view a line, a page with Ctrl
    /// (left and up towards the start); other keys are left alone.
    void ScrollViewByKey(UINT key, UINT repeat, UINT flags);
    /// A finished drag leaves the camera as a new state in the view's history.
    void PushViewStateOnCommit(int commit);

    // ---- Operations the concrete views supply ----------------------------------------------
    /// The pop-up for a right click at the point; empty for none.
    virtual std::vector<CMenuItemInfo> GetContextMenu(CPoint point);
    virtual CString GetToolTipText(CPoint point);
    virtual void OnScrollPosChanged(int axis, double position);
    /// edges: 1 left, 2 right, 4 top, 8 bottom.
    virtual void AutoScroll(int edges);
    virtual bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    /// Draws the view into a printer or picture context: `rect` in 0.1 mm from the context's
    /// origin (the print area's top-left), with the millimetres one device pixel covers.
    virtual void RenderToDC(CDC& dc, const CRect& rect, double mmPerPixelX, double mmPerPixelY);
    virtual void RestoreViewState(const CViewUndoState& state);
    virtual void SaveViewState(CViewUndoState& state);
    virtual void OnRubberBandDone();
    /// The model axes across (hAxis, 0..2 for x, y, z) and up the view and whether each points
    /// right and up (sign +1) or the other way; by default those of the view kind's side.
    virtual void GetScreenAxes(int& hAxis, int& hSign, int& vAxis, int& vSign) const;
    /// Whether the distance measure runs (it keeps a release from selecting by rubber band).
    virtual bool IsDistanceMeasureActive() const { return false; }
    /// Shows the status texts for a client point in the status line of the view's frame; a
    /// view without such texts shows none.
    virtual void ShowStatusInfo(CPoint point) { (void)point; }

    // ---- Tool tips ----------------------------------------------------------------------
    /// "Object: ...\nType: ..." for the node (its selectable ancestor) as the concrete
    /// views' tips name it; empty in a preview, for no node or without a tree root.
    CString GetToolTipObjectText(CNodeObj* node) const;
    /// The pointer moved over the view or its caption strip: the tip follows.
    void RelayToolTip(CWnd& window, CPoint point);
    const CToolTipCtrl& GetToolTipCtrl() const { return m_toolTip; }

    // ---- Printing -------------------------------------------------------------------------
    /// File/Print (57607) and Print Direct (57608): counted as 57607, one page printed.
    void OnFilePrint();
    /// File/Print Preview (57609).
    void OnFilePrintPreview();
    /// The page: within a 10 mm margin, the title "[caption] document" in Times New Roman
    /// 4 mm high, and below it the view drawn in the largest square that fits, on a context
    /// that counts in 0.1 mm. Nothing in a preview view.
    void PrintPage(CDC& dc, const TPrintPage& page);

    // ---- Menus --------------------------------------------------------------------------
    void ShowContextMenu(CPoint clientPoint);
    /// The "View caption" pop-up with the panel's maximised state and the view's own kind
    /// checked; empty in a preview.
    std::vector<CMenuItemInfo> GetViewKindMenu() const;

    // ---- Scrolling (positions in [-1, 1], page sizes in [0, 1]) ------------------------------
    void ResetScroll(bool notify);
    void SetPageSize(double x, double y, bool redraw);
    void SetScrollPosition(double x, double y, bool redraw);
    void UpdateScrollBars(bool redraw);
    /// The show-scroll-bars preference changed: the bars follow it.
    void UpdateScrollBarsAndFrame();
    /// Runs a scroll-bar action (SB_ code) on an axis (0 x, 1 y).
    void ScrollAction(int axis, UINT code);
    double GetScrollX() const { return m_scrollX; }
    double GetScrollY() const { return m_scrollY; }
    double GetPageX() const { return m_pageX; }
    double GetPageY() const { return m_pageY; }

    // ---- View undo --------------------------------------------------------------------------
    void PushViewState();
    void UndoViewChange();
    void RedoViewChange();
    bool CanUndoView() const;
    bool CanRedoView() const;
    CViewUndoQueue& GetUndoQueue() { return *m_pUndoQueue; }
    CLabelWnd& GetCaptionStrip() { return *m_pLabel; }

    /// The default key entry of the mode rows: Clear resets the views, the arrows scroll (a
    /// page with Ctrl). True when the key was used.
    bool OnNavigationKey(UINT key);
    /// Shows the mode cursor when the point (the pointer's, when none) is in the client area.
    void UpdateModeCursor();
    void UpdateModeCursor(CPoint point);

    // ---- Press state, for the concrete views -----------------------------------------------
    bool IsButtonHeld() const { return m_bButtonHeld != 0; }
    bool IsDragging() const { return m_bDragging != 0; }
    CPoint GetPressPoint() const { return m_ptPress; }
    CPoint GetLastCursorPoint() const { return m_ptLastCursor; }
    const CRect& GetRubberBand() const { return m_rcRubberBand; }
    bool IsRubberBandActive() const { return m_bRubberBandActive != 0; }

    // ---- IUpdateListener, IIdleListener -----------------------------------------------------
    void OnUpdate(const void* sender, std::uint64_t hint, CObject* object) override;
    void OnIdle() override {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// The view's own command handlers, then (outside a preview) the main menu's road.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    /// The document's mode record; null in a preview.
    CViewModeState* GetModeState() const { return m_pModeState; }
    // The keys go through the message map, so back ends see that the view takes them.
    DECLARE_MESSAGE_MAP()

private:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    /// The drag part of a mouse move: continues a drag, or starts one past the threshold.
    void ProcessMove(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnTimer();
    /// The object tool of the select mode at the point (TTN_NEEDTEXT asks for its text).
    void UpdateObjectTool(CPoint point);
    void OnSetFocus();
    void OnKillFocus();
    void OnDestroy();
    /// Ends a running drag: the timer stops and the mode hears commit or cancel.
    void EndDrag(int commit);
    /// Cancel mode, a lost capture, Escape and the mode hints: the press ends, a drag without
    /// commit.
    void CancelPress();
    void BeginPress(CPoint point);
    /// Releases the capture only while this view holds it.
    void ReleaseOwnCapture();
    /// Tab, Enter, Escape and the page keys of the document's modes; true when handled.
    bool HandleDocumentKey(UINT key);
    SCROLLINFO GetBarInfo(int axis) const;

    int m_nViewKind;
    CString m_strCaption;
    CSorvikDoc* m_pDocument = nullptr;
    CViewModeState* m_pModeState = nullptr;
    CPoint m_ptLastCursor;
    int m_bButtonHeld = 0;
    int m_bDragging = 0;
    CPoint m_ptPress;
    CPoint m_ptLastDrag;
    int m_bAutoScroll = 1;
    int m_bRightClickPending = 0;
    double m_scrollX = 0;
    double m_scrollY = 0;
    double m_pageX = 1;
    double m_pageY = 1;
    std::unique_ptr<CLabelWnd> m_pLabel;
    std::unique_ptr<CViewUndoQueue> m_pUndoQueue;
    CRect m_rcRubberBand;
    int m_bRubberBandActive = 0;
    int m_bPreview;
    bool m_bListening = false;
    bool m_bIdleListening = false;
    /// Never null: the row of the mode at construction until the window exists.
    const TViewModeRow* m_pModeRow;
    int m_nPreviewMode = 0;
    /// The pointer is over the window (a move came, no leave since).
    bool m_bPointerInside = false;
    CToolTipCtrl m_toolTip;
    /// Where the object tool (id 1) was last put.
    CPoint m_ptToolTip;
};
