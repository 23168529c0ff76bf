// CWxCurrentObjectPane: the HTML window of the current object's description.
#include "CWxCurrentObjectPane.h"

#include "common/wx/WxTextPane.h"

#include "platform/wx/WxText.h"

namespace quenvale
{
CWxCurrentObjectPane::CWxCurrentObjectPane(wxWindow* parent, CCurrentObjectView& view)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO),
      m_view(view)
{
    Bind(wxEVT_TEXT_COPY, &CWxCurrentObjectPane::OnCopy, this);
    m_view.Attach(this);
}

CWxCurrentObjectPane::~CWxCurrentObjectPane()
{
    // The pane holds m_view by reference, so the view must outlive it; CWxFloatingFrame destroys
    // the splitter with this pane before it resets the view.
    m_view.Detach();
}

void CWxCurrentObjectPane::SetPageText(const CString& html)
{
    SetPage(ToWx(html));
}

int CWxCurrentObjectPane::TrackUnitMenu(const std::vector<CString>& names, int checked)
{
    return TrackCheckMenu(*this, names, checked);
}

// The position counts scroll units, not pixels. Scroll takes the same units, so a position read
// here can go straight back through SetScrollPosition.
CPoint CWxCurrentObjectPane::GetScrollPosition() const
{
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    return {x, y};
}

void CWxCurrentObjectPane::SetScrollPosition(CPoint position)
{
    Scroll(position.x, position.y);
}

bool CWxCurrentObjectPane::CopyPage()
{
    return CopyRtfAndText(m_view.GetCopyRtf(), m_view.GetCopyText());
}

void CWxCurrentObjectPane::OnCopy(wxClipboardTextEvent& event)
{
    // With a selection, Skip passes the event on to the HTML window's own copying. Without one the
    // event ends here, after the whole page has been copied.
    if (!SelectionToText().empty())
    {
        event.Skip();
        return;
    }
    CopyPage();
}

void CWxCurrentObjectPane::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    // Only the unit links mean anything; no link opens a browser.
    (void)m_view.OnLinkClicked(CString(link.GetHref().utf8_str().data()));
}
} // namespace quenvale
