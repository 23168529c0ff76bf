// CSectionViewWnd: the window of a section view. It hands its client size to the view, asks it
// for the whole picture on every paint (composed off-screen, then copied in one piece) and
// passes the document's hints on; the view becomes the document's section-view history while
// the window lives. It prints the view's page and makes its films, keeping its picture while a
// film runs.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/section/CPlot3DViewSection.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include <functional>

#include "platform/paint/CBitmap.h"
#include "platform/paint/CFont.h"
#include "platform/window/CWnd.h"

class CPlot3DDoc;
struct TPaletteEntry;

/// Enabled and check mark of a command of the view.
struct TSectionCommandState
{
    bool enabled = false;
    bool checked = false;
    bool operator==(const TSectionCommandState&) const = default;
};

class CSectionViewWnd : public CWnd, public IPlotUpdateReceiver
{
public:
    /// The text of the notice after a copy.
    static constexpr unsigned int kCopiedNoticeId = 482;

    /// The view shows the document's current section with the program's settings and, when
    /// given, its length units.
    CSectionViewWnd(CPlot3DDoc& doc, CSectionViewSettings* settings,
                    const CUnitsTable* units = nullptr);
    ~CSectionViewWnd() override;

    /// Makes the child window at `rect` of the parent; the document learns the view.
    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);
    /// The 256 palette colours the raster is shown in (null: left as they are).
    void SetPalette(const TPaletteEntry* palette);
    /// Where the program's current palette is read: taken now and again whenever the
    /// document says the colouring changed (another palette chosen).
    void SetPaletteSource(std::function<const TPaletteEntry*()> source);

    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;

    CPlot3DViewSection& GetView() { return m_view; }
    CPlot3DDoc& GetDocument() const { return m_doc; }

    /// True when the command is one of the view's (carried out).
    bool RunCommand(UINT id);
    /// Null state for a command that is not the view's.
    bool GetCommandState(UINT id, TSectionCommandState& state) const;
    /// Copies the area chosen in area mode to the clipboard as a picture of the window's
    /// pixels; false without an area.
    bool CopyAreaToClipboard();
    /// Shows the notice after a copy (one the user can switch off); unset: a message box.
    std::function<void(const CString& text)> m_showNotice;
    /// Called after the pointer moved over the view (the status bar follows the cursor).
    std::function<void()> m_onCursorMoved;
    /// Runs a command of the main frame chosen in the view's context menu.
    std::function<void(UINT)> m_postMainCommand;
    /// Called when the view takes the focus or a button press (it becomes the plot view the
    /// commands act on).
    std::function<void()> m_onFocus;
    /// The picture composed for the last paint (without what follows the pointer), and how
    /// often it was composed.
    const CBitmap& GetComposition() const { return m_composition; }
    int GetCompositionCount() const { return m_compositions; }
    /// Draws the window's picture into `dc`: the cached composition (composed anew when
    /// stale) and over it what follows the pointer.
    void PaintInto(CDC& dc);
    /// The composition must be made anew at the next paint.
    void InvalidateComposition();

private:
    void OnPaint();
    void OnSize(UINT type, int width, int height);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    LRESULT OnMButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMButtonUpMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnHScroll(UINT code, UINT position, CWnd* bar);
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnCancelMode();
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    void OnCopyArea();
    /// After a change of the view: the scroll bars, the composition, a repaint.
    void ViewChanged();
    /// The view's scroll bars on the window.
    void UpdateScrollBars();
    /// Takes or gives back the mouse as the view's drag says.
    void SyncCapture();
    /// The cursor, the cross and the values for where the pointer is now (the cross goes
    /// when the pointer is elsewhere).
    void RefreshCursor();
    /// The cursor of the view's kind.
    void SetViewCursor(int kind);
    void ShowContextMenu(CPoint point);
    /// The keys held now as mouse flags.
    static UINT KeyFlags();

    CPlot3DDoc& m_doc;
    CPlot3DViewSection m_view;
    /// The rulers' labels: across, and turned to run along the vertical ruler.
    CFont m_plainFont;
    CFont m_verticalFont;
    bool m_registered = false;
    CBitmap m_composition;
    bool m_compositionValid = false;
    int m_compositions = 0;
    std::function<const TPaletteEntry*()> m_paletteSource;

    DECLARE_MESSAGE_MAP()
};
