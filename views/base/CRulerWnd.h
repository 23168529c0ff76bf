// CRulerWnd: a value ruler beside a 2-D view: a scale with ticks and labels over the view's
// range along one edge, and a cursor line that follows the mouse. The scale is painted into a
// back buffer; the cursor line lies over it, so moving the line restores what was under it.
#pragma once

#include "foundation/TScaleStyle.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CWnd.h"

class CDC;

class CRulerWnd : public CWnd
{
public:
    enum EOrientation
    {
        /// The scale along the right edge.
        kVertical = 0,
        /// The scale along the bottom edge.
        kHorizontal = 1,
    };

    explicit CRulerWnd(int orientation);

    BOOL Create(CWnd& parent, UINT id, const CRect& rect);
    /// Shows the values from minimum to maximum (left to right, bottom to top).
    void SetRange(double minimum, double maximum, bool updateNow);
    /// Moves the cursor line to a pixel along the ruler; -1 removes it.
    void SetCursorLine(int position);
    int GetCursorLine() const { return m_nCursorLine; }
    double GetMajorStep() const { return m_dMajorStep; }
    const TScaleStyle& GetStyle() const { return m_style; }

    /// Paints the ruler at a size onto a context: the scale (painted again only when the range
    /// or size changed), then the cursor line.
    void Render(CDC& dc, CSize size);

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ComputeStep();
    void PaintScale(CSize size);

    double m_dMinimum = -100;
    double m_dMaximum = 100;
    double m_dMajorStep = 5;
    int m_nTicks = 10;
    int m_nCursorLine = -1;
    int m_nOrientation;
    TScaleStyle m_style;
    CSize m_size;
    /// The painted scale and whether it still shows the range and size.
    CBitmap m_back;
    bool m_bBackValid = false;
};
