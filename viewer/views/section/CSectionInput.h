// CSectionInput: the mouse, the wheel, the scroll bars and the keys of the section view. Three
// modes: zoom (drag up to zoom in), move (the cursor cross with the values under it; Shift+drag
// draws the information area) and area (a rectangle to copy as a picture). The middle button
// pans in every mode. Every finished camera change becomes an entry of the view's history and
// an undo step of the document.
#pragma once

#include "platform/CString.h"
#include "platform/paint/GdiTypes.h"
#include "platform/window/WinTypes.h"

class CPlot3DViewSection;

class CSectionInput
{
public:
    explicit CSectionInput(CPlot3DViewSection& view) : m_view(view) {}
    CSectionInput(const CSectionInput&) = delete;
    CSectionInput& operator=(const CSectionInput&) = delete;

    void SetMode(int mode);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    bool OnLButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    bool OnMouseWheel(UINT flags, int delta, CPoint point, bool reverse);
    void OnRButtonDown();
    bool OnRButtonUp();
    void OnScroll(bool horizontal, UINT code, int trackPosition);
    bool OnKeyDown(UINT key, bool shift, bool control);
    void StartDrag(CPoint point, int button, UINT flags);
    void StopDrag(bool commit);
    bool GetRubberBand(CRect& band) const;
    int OnSetCursor(CPoint point, UINT flags);
    int GetCursorForPoint(CPoint point) const;
    void SetCursorFromPoint(CPoint point, bool sample);
    void InsertProbe(const double point[2], bool centre);
    CString GetStatusText();
    /// The text shortened as the status bar needs it.
    static CString FormatComponentText(const CString& type, const CString& name);
    void AreaCopied();
    /// Zoom about the pointer by a factor, recorded.
    void ZoomAbout(CPoint point, double factor);
    /// The anchor fractions of a window point.
    void AnchorFractions(CPoint point, double fraction[2]) const;

private:
    CPlot3DViewSection& m_view;
};
