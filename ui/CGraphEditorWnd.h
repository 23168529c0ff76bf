// CGraphEditorWnd: a small custom-drawn window that plots a table of (x, y) points as a polyline
// with markers on axes fitted to the data, and lets the user pick, drag (extending the axes
// while the pointer is beyond them), insert and delete points. It knows the points only through
// the reader and editor interfaces of its owner, and works in the owner's display units.
#pragma once

#include "ui/IGraphPointEditor.h"

#include "platform/CString.h"
#include "platform/paint/CFont.h"
#include "platform/window/CWnd.h"

class CDC;

class CGraphEditorWnd : public CWnd
{
    DECLARE_DYNCREATE(CGraphEditorWnd)

public:
    CGraphEditorWnd();
    ~CGraphEditorWnd() override;

    /// Takes over a placeholder control of a dialog and lays out the plot.
    BOOL Attach(CWnd* pParentDlg, int nCtrlId);
    /// The table is shown and edited.
    void SetEditTable(IGraphPointEditor* pTable);
    /// The table is shown only.
    void SetViewTable(IGraphPointReader* pTable);
    void SetAxisNames(const CString& xName, const CString& yName);
    /// A null unit counts as empty.
    void SetAxisUnits(const char* xUnit, const char* yUnit);

    /// The whole picture, as the window paints it, on any device context.
    void Paint(CDC& dc);

    // What the window shows, for its owner and tests.
    CRect GetPlotRect() const { return m_plot; }
    void GetRanges(double& xMin, double& xMax, double& yMin, double& yMax) const
    {
        xMin = m_xMin, xMax = m_xMax, yMin = m_yMin, yMax = m_yMax;
    }
    const CString& GetXLabel() const { return m_xLabel; }
    const CString& GetYLabel() const { return m_yLabel; }
    bool IsDragging() const { return m_dragging != 0; }
    bool IsScrolling() const { return m_scrolling != 0; }
    /// Data coordinates to client pixels.
    CPoint ToScreen(double x, double y) const;

    static constexpr UINT_PTR kExtendTimer = 429326856;
    static constexpr UINT kExtendPeriod = 10;
    /// How far (pixels) beyond the plot the pointer must be for the axes to grow.
    static constexpr int kOutsideMargin = 10;

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnNcHitTest(CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCancelMode();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnTimer(UINT_PTR nIDEvent);
    UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    void LayOut();
    /// Fits the ranges to the data, then the scales and steps.
    void ComputeRanges();
    void ComputeScales();
    void ToData(CPoint point, double& x, double& y) const;
    void DragTo(CPoint point);
    void EndDrag();
    void CancelDrag();
    static CString MakeLabel(const CString& name, const CString& unit);

    IGraphPointReader* m_pReader = nullptr;
    IGraphPointEditor* m_pEditor = nullptr;
    CRect m_client;
    CRect m_plot;
    CFont m_fontNormal;
    CFont m_fontBold;
    CFont m_fontRotated;
    CFont m_fontRotatedBold;
    double m_xScale = 1;
    double m_yScale = 1;
    double m_xMin = 0;
    double m_yMin = 0;
    double m_xMax = 1;
    double m_yMax = 1;
    double m_xStep = 0.01;
    double m_yStep = 0.01;
    CString m_xName;
    CString m_xUnit;
    CString m_xLabel;
    CString m_yName;
    CString m_yUnit;
    CString m_yLabel;
    BYTE m_dragging = 0;
    BYTE m_scrolling = 0;
    BYTE m_moved = 0;
    int m_dragIndex = -1;
    int m_xOut = 0;
    int m_yOut = 0;
    double m_grabX = 0;
    double m_grabY = 0;
    double m_startX = 0;
    double m_startY = 0;
};
