// CWxOwnerDrawnCombo: the toolkit's owner-drawn drop-down list behind a combo box of the
// CBS_OWNERDRAWFIXED style. Its peer paints each item by asking the dialog (WM_DRAWITEM);
// when nobody answers, the item's text is drawn as a plain list would.
#pragma once

#include <wx/odcombo.h>

#include <functional>

class CWxOwnerDrawnCombo : public wxOwnerDrawnComboBox
{
public:
    /// Paints item `item` (wxNOT_FOUND: none) into `rect`; false leaves it to the default.
    using TDrawItem = std::function<bool(wxDC& dc, const wxRect& rect, int item, int flags)>;

    CWxOwnerDrawnCombo(wxWindow* parent, int id);

    void SetDrawItem(TDrawItem draw) { m_draw = std::move(draw); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    TDrawItem m_draw;
};
