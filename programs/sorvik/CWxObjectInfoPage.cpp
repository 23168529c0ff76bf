// CWxObjectInfoPage: the HTML window of the object information page.
#include "CWxObjectInfoPage.h"

#include "app/frame/CObjectInfoPage.h"

#include "platform/RtfText.h"

#include "common/wx/WxTextPane.h"

#include "platform/wx/WxText.h"

#include <wx/clipbrd.h>

// Links the HTML window to the page object, which holds the text and must outlive the window. The
// constructor attaches this window as the page's peer, reports come in through SetPageText, and
// link clicks and the detail key go back to the page.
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
    // Without this the page would keep a pointer to a destroyed window.
    m_page.DetachPeer();
}

bool CWxObjectInfoPage::CopyPage()
{
    return CopyRtfAndText(m_page.GetText(), m_page.GetPlainText());
}

void CWxObjectInfoPage::OnCopy(wxClipboardTextEvent& event)
{
    if (!SelectionToText().empty())
    {
        // Skipping passes the event on to wxHtmlWindow, which copies the selection itself.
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
    return TrackCheckMenu(*this, names, checked);
}

void CWxObjectInfoPage::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    // Only the page's own unit links mean anything; no link opens a browser.
    const wxMouseEvent* event = link.GetEvent();
    // A link with no mouse event still passes; a right or middle click is dropped.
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
    // Unless skipped, other keys would stop here and keyboard scrolling would be lost.
    event.Skip();
}
