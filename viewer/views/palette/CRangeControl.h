// CRangeControl: the palette window's vertical two-thumb slider. Between two limits the user
// drags the upper thumb, the lower thumb or the band between them (or uses keys and double
// clicks) to choose a range; every change goes to the parent as WM_RANGECHANGED, marked as
// still dragging or final. Larger values lie higher; a value maps to one pixel row.
#pragma once

#include "platform/window/CWnd.h"
#include "platform/window/RangeChangedMessage.h"

class CDC;
class CFont;

class CRangeControl : public CWnd
{
public:
    /// What a point of the control is over.
    enum EHit
    {
        kHitNone = 0,
        kHitAboveBand = 1,
        kHitBelowBand = 2,
        kHitHighThumb = 3,
        kHitLowThumb = 4,
        kHitBand = 5,
    };
    /// Width of the slider column with its frame, at the client's left edge.
    static constexpr int kColumnWidth = 20;
    /// The arrows drawn in the band's ends and the side markers beside the thumbs.
    static constexpr int kArrowWidth = 9;
    static constexpr int kArrowHeight = 5;
    static constexpr int kMarkerWidth = 6;
    static constexpr int kMarkerHeight = 6;

    CRangeControl() = default;
    ~CRangeControl() override;

    BOOL Create(CWnd* parent, const CRect& rect, UINT id);

    /// The selectable values; the range is set again so that it lies inside them.
    void SetLimits(double low, double high);
    /// The selected range, snapped to the limits and to pixel rows (both ends at least one
    /// row apart); the stored values are those of the rows.
    void SetRange(double low, double high);
    void SetLabelFont(CFont* font) { m_labelFont = font; }

    double GetLimitLow() const { return m_limitLow; }
    double GetLimitHigh() const { return m_limitHigh; }
    double GetLow() const { return m_low; }
    double GetHigh() const { return m_high; }
    int GetLowY() const { return m_lowY; }
    int GetHighY() const { return m_highY; }
    int GetTrackTop() const { return m_trackTop; }
    int GetTrackBottom() const { return m_trackBottom; }
    double GetScale() const { return m_scale; }
    const CRect& GetBandFrame() const { return m_bandFrame; }
    const CRect& GetSliderInterior() const { return m_sliderInterior; }
    int GetDragMode() const { return m_dragMode; }

    EHit HitTest(CPoint point) const;
    /// The value of a pixel row of the track.
    double ValueOfRow(int row) const;
    /// Lays the parts out for a client area of the size (what WM_SIZE does).
    void Layout(int width, int height);
    /// Paints the whole client area into `dc` (client coordinates).
    void Paint(CDC& dc);

private:
    void OnPaint();
    void OnSize(UINT type, int width, int height);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnCancelMode();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    /// The slider column, the band with its thumbs, arrows and side markers, and the
    /// checkerboard of the free track.
    void DrawSlider(CDC& dc);
    void UpdateScale();
    void DragTo(int mode, int dy);
    /// Ends a drag: the capture goes, and with `restore` the range of the press comes back;
    /// the end is reported as final.
    void EndDrag(bool restore);
    /// Moves the rows as a drag of `mode` from the current rows would, by `dy`.
    void MoveRows(int mode, int dy, int lowFrom, int highFrom);
    /// The values from the rows, the band around them and a repaint.
    void RowsChanged();
    void UpdateBand();
    void Report(LPARAM kind);

    double m_limitLow = 0;
    double m_limitHigh = 1.0;
    double m_low = 0;
    double m_high = 1.0;
    double m_scale = 0;
    double m_step = 0;
    CFont* m_labelFont = nullptr;
    CRect m_client;
    CRect m_sliderColumn;
    CRect m_sliderInterior;
    CRect m_bandFrame;
    CRect m_bandInterior;
    int m_scaleLeft = 0;
    int m_trackTop = 0;
    int m_trackBottom = 0;
    int m_lowY = 0;
    int m_highY = 0;
    int m_dragMode = 0;
    int m_pressY = 0;
    double m_pressLow = 0;
    double m_pressHigh = 0;
    int m_pressLowY = 0;
    int m_pressHighY = 0;

    DECLARE_MESSAGE_MAP()
};
