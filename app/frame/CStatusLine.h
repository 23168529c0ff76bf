// CStatusLine: the status line at the bottom of the main frame. Its first three panes carry
// texts the views and other parts write (the grid's cell count among them), the fourth shows
// the result of the last model check with an icon and runs the check again on a double click,
// the last three are the keyboard indicators. Pane widths follow the frame's width. The
// toolkit's status bar shows it through IStatusLinePeer.
#pragma once

#include "common/IStatusLineContent.h"
#include "common/IStatusLinePeer.h"

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <array>
#include <locale>

class CDC;

class CStatusLine : public IStatusLineContent
{
public:
    static constexpr int kPanes = 7;
    static constexpr int kModelCheckPane = 3;
    /// The panes' indicators: three text panes, the model check, CAP, NUM and SCRL.
    static constexpr std::array<UINT, kPanes> kIndicators = {0,     0,     0,    32870,
                                                             59137, 59138, 59139};
    /// The control id of the bar (the framework's status bar id).
    static constexpr UINT kBarId = 59393;
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 21;
    /// The width the frame keeps for the model-check and keyboard panes.
    static constexpr int kFixedPanesWidth = 240;
    static constexpr int kIndicatorWidth = 50;
    /// Pane style of the pane that takes what the others leave.
    static constexpr UINT kStretch = 0x0800;

    enum class EIcon
    {
        None,
        Conflict,
        Warning,
    };

    struct TPane
    {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        CString text;
    };

    CStatusLine() = default;
    CStatusLine(const CStatusLine&) = delete;
    CStatusLine& operator=(const CStatusLine&) = delete;

    /// Sets up the seven panes, lays them out for a frame `frameWidth` wide and shows them in
    /// the peer; FALSE without a peer.
    BOOL CreateBar(IStatusLinePeer* peer, int frameWidth);
    /// Panes 0 and 1 get (3 w) / 10 and pane 2 the rest of w, w being the frame's width less
    /// 240 pixels. The frame calls it on every resize.
    void LayoutPanes(int frameWidth);

    /// Sets a pane's text (null for none) and repaints it at once.
    void SetText(int pane, const char* text);
    /// Empties panes 0, 1 and 2.
    void ClearTexts();
    /// The model check found this many conflicts and warnings.
    void ShowModelCheckCount(int conflicts, int warnings);
    /// Pane 0 shows the solver grid's cell counts, the total with the digit grouping of the
    /// user's locale.
    void ShowGridSize(int cellsX, int cellsY, int cellsZ);
    /// As above with the locale given.
    void ShowGridSize(int cellsX, int cellsY, int cellsZ, const std::locale& locale);
    /// Shows "CAP", "NUM" and "SCRL" in the last three panes while the key is on.
    void ShowKeyStates(bool capsLock, bool numLock, bool scrollLock);

    /// The command a double click on the pane sends to the frame; 0 when none.
    UINT GetPaneCommand(int pane) const override;
    /// The model-check pane.
    int GetDrawnPane() const override { return kModelCheckPane; }
    void PaintDrawnPane(CDC& dc, const CRect& rect) const override
    {
        PaintModelCheckPane(dc, rect);
    }

    /// Draws the model-check pane (icon and text) into the rectangle.
    void PaintModelCheckPane(CDC& dc, const CRect& rect) const;

    const TPane& GetPane(int pane) const { return m_panes.at(static_cast<std::size_t>(pane)); }
    EIcon GetModelCheckIcon() const { return m_icon; }
    int GetConflictCount() const { return m_nConflicts; }
    int GetWarningCount() const { return m_nWarnings; }

private:
    void ShowWidths();

    IStatusLinePeer* m_pPeer = nullptr;
    std::array<TPane, kPanes> m_panes;
    int m_nConflicts = 0;
    int m_nWarnings = 0;
    EIcon m_icon = EIcon::None;
};
