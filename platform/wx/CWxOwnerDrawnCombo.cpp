// CWxOwnerDrawnCombo: the read-only owner-drawn list and its fallback painting.
#include "platform/wx/CWxOwnerDrawnCombo.h"

CWxOwnerDrawnCombo::CWxOwnerDrawnCombo(wxWindow* parent, int id)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                           nullptr, wxCB_READONLY)
{
}

void CWxOwnerDrawnCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // With no item, neither the callback nor the base class gets to paint.
    if (item == wxNOT_FOUND)
        return;
    // Calling an empty std::function throws, so m_draw is tested first; while none is set, the
    // base class paints.
    if (m_draw && m_draw(dc, rect, item, flags))
        return;
    wxOwnerDrawnComboBox::OnDrawItem(dc, rect, item, flags);
}
