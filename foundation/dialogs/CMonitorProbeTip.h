// CMonitorProbeTip: the small window with a thin border that shows one line of text next to
// the cursor: the full path of an object or file that its owner shows shortened. It sizes
// itself to its text when it paints; its owner decides the text, the place and when it shows.
// Both programs carry it; they differ only in the background colour.
#pragma once

#include "platform/window/CWnd.h"

class CMonitorProbeTip : public CWnd
{
    DECLARE_DYNAMIC(CMonitorProbeTip)

public:
    /// The background of the modeller's tips, and of the viewer's.
    static constexpr COLORREF kModellerBackground = RGB(255, 255, 255);
    static constexpr COLORREF kViewerBackground = RGB(255, 255, 225);

    explicit CMonitorProbeTip(COLORREF background = kModellerBackground)
        : m_background(background)
    {
    }

    /// Makes the tip, a pop-up window owned by `host`, at (0, 0, 25, 25) on the screen and
    /// hides it at once. FALSE when the window could not be made.
    BOOL CreateTip(CWnd* host);
    /// Empty text, no item, origin (0, 0).
    void Reset();
    /// The rectangle the tip takes for its text, in screen coordinates: the text's extent in
    /// the tip's font plus 10 pixels across and 5 down, at the origin.
    CRect GetTipRect() const;

    /// The text shown.
    CString m_strText;
    /// Which item of the owner the text belongs to (-1 none).
    int m_nItem = -1;
    /// The top-left corner in screen coordinates.
    CPoint m_ptOrigin{0, 0};

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_background;
};
