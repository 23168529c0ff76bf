// CWxCurrentObjectPane: the HTML window of the current object's description.
#include "CWxCurrentObjectPane.h"

#include "platform/wx/WxText.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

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
    m_view.Detach();
}

void CWxCurrentObjectPane::SetPageText(const CString& html)
{
    SetPage(ToWx(html));
}

int CWxCurrentObjectPane::TrackUnitMenu(const std::vector<CString>& names, int checked)
{
    wxMenu menu;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const int id = static_cast<int>(i) + 1;
        menu.AppendCheckItem(id, ToWx(names[i]));
        if (static_cast<int>(i) == checked)
            menu.Check(id, true);
    }
    const int id = GetPopupMenuSelectionFromUser(menu);
    return id == wxID_NONE || id < 1 ? -1 : id - 1;
}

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
    wxClipboardLocker lock;
    if (!lock)
        return false;
    const CString rtf = m_view.GetCopyRtf();
    auto* rich = new wxCustomDataObject(wxDataFormat("text/rtf"));
    rich->SetData(static_cast<size_t>(rtf.GetLength()), rtf.GetString());
    auto* both = new wxDataObjectComposite;
    both->Add(rich, true);
    both->Add(new wxTextDataObject(ToWx(m_view.GetCopyText())));
    return wxTheClipboard->SetData(both);
}

void CWxCurrentObjectPane::OnCopy(wxClipboardTextEvent& event)
{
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
