// CDXFImportView: the artwork dialog's preview of one layer. It paints into an off-screen bitmap
// (a black frame on white, the orientation gadget, then the layer's entities in its colour)
// and copies the picture to the window; a double click on the gadget turns the orientation.
#pragma once

#include "foundation/Array.h"
#include "foundation/TBox2D.h"

#include "platform/paint/GdiTypes.h"
#include "platform/window/CWnd.h"

class CDC;
class IDXFEntity;

class CDXFImportView : public CWnd
{
public:
    /// The axes strip (four images) and the letters strip (X, Y, Z).
    static constexpr UINT kAxesBitmap = 174;
    static constexpr UINT kLettersBitmap = 176;

    /// The orientation the gadget shows and turns: 0 to 3 quarter turns counter-clockwise.
    void SetOrientationStore(int* orientation) { m_orientation = orientation; }

    /// Empties the view (nothing drawn, no entities, zero box).
    void Clear();
    /// Shows these entities, of this colour, with the drawing box `view` in the drawing area.
    void Show(Array<const IDXFEntity*>&& entities, const TBox2D& view, COLORREF colour);
    bool IsEmpty() const { return m_empty; }
    const TBox2D& GetViewBox() const { return m_viewBox; }
    int GetEntityCount() const { return m_entities.GetCount(); }

    /// The drawing area of a client area of cx by cy.
    static CRect DrawingRect(int cx, int cy) { return CRect(30, 10, cx - 10, cy - 10); }
    static CRect GadgetOuterRect(int cy) { return CRect(2, cy - 30, 30, cy - 2); }
    static CRect GadgetInnerRect(int cy) { return CRect(4, cy - 28, 28, cy - 4); }

    /// Paints the whole picture of a client area of cx by cy into `dc`.
    void Render(CDC& dc, int cx, int cy) const;
    /// The orientation turned once by a double click at `point` inside the gadget; false
    /// elsewhere.
    bool TurnAt(CPoint point, int cy);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void RenderGadget(CDC& dc, int cy) const;

    Array<const IDXFEntity*> m_entities;
    TBox2D m_viewBox = TBox2D({0, 0}, {0, 0});
    COLORREF m_colour = 0;
    bool m_empty = true;
    int* m_orientation = nullptr;
};
