// TAreaSelection: the rubber-band rectangle with eight handles with which the user chooses the
// part of a view to copy. Drawn with OpenGL over the 3-D view and with the painter over the
// section view. States: 0 none, 1 hidden while the screen is copied, 2 drawing, 3 defined,
// 4 adjusting a handle (or moving the whole area, hit 8).
#pragma once

#include "platform/paint/GdiTypes.h"
#include "platform/window/CWnd.h"

class CDC;

struct TAreaSelection
{
    enum EState
    {
        kNone = 0,
        kHidden = 1,
        kDrawing = 2,
        kDefined = 3,
        kAdjusting = 4,
    };
    /// The smallest width and height (exclusive) of an area that becomes defined.
    static constexpr int kMinimumSize = 5;

    void OnButtonDown(CPoint point);
    void OnMouseMove(CPoint pressPoint, CPoint point);
    void OnButtonUp();
    void OnKey(UINT key);
    /// -1 outside the area, 0..7 a handle, 8 inside elsewhere.
    int HitTest(CPoint point) const;
    /// Handle 0..7 of the normalised area, right and bottom exclusive.
    CRect GetHandleRect(int index) const;
    /// For the client area (hit code HTCLIENT): the cursor of the hit under the pointer; false
    /// outside the area or for another hit code.
    bool OnSetCursor(CWnd* view, UINT hitCode) const;
    /// The cursor of a hit index 0..9 (the program's own pictures); null for other indices.
    static HCURSOR GetHitCursor(int hit);
    const CRect& GetRect() const { return area; }
    bool IsEmpty() const { return area.IsRectEmpty() != FALSE; }
    void Hide() { state = kHidden; }
    void SetDefined() { state = kDefined; }
    /// The outline (dotted while drawing) and in states 3 and 4 the handles.
    void DrawGdi(CDC& dc) const;
    /// The same with OpenGL over a client area of the given size (y flipped).
    void DrawGl(int clientWidth, int clientHeight) const;

    int state = kNone;
    CRect area;
    CRect areaAtGrab;
    int handle = -1;
    COLORREF colour = 0;
};
