// CWxStackSizer: children laid over each other in one slot.
#include "platform/wx/CWxStackSizer.h"

#include <algorithm>

// CalcMin takes the greatest width and the greatest height separately, so children of 50 by 10 and
// 20 by 30 need 50 by 30.
wxSize CWxStackSizer::CalcMin()
{
    wxSize size(0, 0);
    for (wxSizerItem* item : m_children)
        size.IncTo(item->CalcMin());
    return size;
}

void CWxStackSizer::RepositionChildren(const wxSize& /*minSize*/)
{
    for (wxSizerItem* item : m_children)
    {
        if (item->GetFlag() & wxEXPAND)
        {
            item->SetDimension(m_position, m_size);
            continue;
        }
        // In a slot 40 high, a child 20 high starts 10 down, at the left edge.
        const wxSize own = item->GetMinSizeWithBorder();
        const int height = std::min(own.y, m_size.y);
        item->SetDimension(wxPoint(m_position.x, m_position.y + (m_size.y - height) / 2),
                           wxSize(std::min(own.x, m_size.x), height));
    }
}
