// CWxObjectInfoPage: the HTML window of the object information page.
#include "CWxObjectInfoPage.h"

#include "app/frame/CObjectInfoPage.h"

#include "reports/RtfText.h"

#include "platform/wx/WxText.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

CWxObjectInfoPage::CWxObjectInfoPage(wxWindow* parent, CObjectInfoPage& page)
    : wxHtmlWindow(parent, CObjectInfoPage::kTextWindowId, wxDefaultPosition, wxDefaultSize,
                   wxHW_SCROLLBAR_AUTO),
      m_page(page)
{
    Bind(wxEVT_KEY_DOWN, &CWxObjectInfoPage::OnKeyDown, this);
    Bind(wxEVT_TEXT_COPY, &CWxObjectInfoPage::OnCopy, this);
    m_page.OnInitialUpdate(this);
}

CWxObjectInfoPage::~CWxObjectInfoPage()
{
    m_page.DetachPeer();
}

bool CWxObjectInfoPage::CopyPage()
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    const CString& rtf = m_page.GetText();
    auto* rich = new wxCustomDataObject(wxDataFormat("text/rtf"));
    rich->SetData(static_cast<size_t>(rtf.GetLength()), rtf.GetString());
    auto* both = new wxDataObjectComposite;
    both->Add(rich, true);
    both->Add(new wxTextDataObject(ToWx(m_page.GetPlainText())));
    return wxTheClipboard->SetData(both);
}

void CWxObjectInfoPage::OnCopy(wxClipboardTextEvent& event)
{
    if (!SelectionToText().empty())
    {
        event.Skip();
        return;
    }
    CopyPage();
}

void CWxObjectInfoPage::SetPageText(const CString& html)
{
    // The text is UTF-8, as its head declares.
    SetPage(ToWx(html));
}

int CWxObjectInfoPage::TrackUnitMenu(const std::vector<CString>& names, int checked)
{
    wxMenu menu;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Command ids 1, 2, ... as the menu has always numbered its units.
        const int id = static_cast<int>(i) + 1;
        menu.AppendCheckItem(id, ToWx(names[i]));
        if (static_cast<int>(i) == checked)
            menu.Check(id, true);
    }
    const int id = GetPopupMenuSelectionFromUser(menu);
    return id == wxID_NONE || id < 1 ? -1 : id - 1;
}

void CWxObjectInfoPage::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    // Only the page's own unit links mean anything; no link opens a browser.
    const wxMouseEvent* event = link.GetEvent();
    if (event && !event->LeftUp() && !event->LeftDown())
        return;
    m_page.OnLinkClicked(CString(link.GetHref().utf8_str().data()));
}

void CWxObjectInfoPage::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == 'H' && event.ControlDown() && event.ShiftDown())
    {
        m_page.ToggleDetails();
        return;
    }
    event.Skip();
}
