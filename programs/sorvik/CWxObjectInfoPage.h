// CWxObjectInfoPage: the toolkit's HTML window behind the object information page. It shows
// the page's text, hands clicks on links to the page, offers a quantity's units in a pop-up
// menu at the pointer, takes Ctrl+Shift+H as the page's detail switch and copies the page to
// the clipboard as rich and plain text.
#pragma once

#include "app/frame/IObjectInfoPagePeer.h"

#include <wx/html/htmlwin.h>

class CObjectInfoPage;

class CWxObjectInfoPage : public wxHtmlWindow, public IObjectInfoPagePeer
{
public:
    /// Binds itself to `page` (OnInitialUpdate), which shows the first report at once.
    CWxObjectInfoPage(wxWindow* parent, CObjectInfoPage& page);
    /// Unbinds from the page, which outlives its window.
    ~CWxObjectInfoPage() override;

    void SetPageText(const CString& html) override;
    int TrackUnitMenu(const std::vector<CString>& names, int checked) override;
    /// Puts the whole page on the clipboard as RTF ("text/rtf") and as plain text; false when
    /// the clipboard cannot be opened.
    bool CopyPage();

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

private:
    void OnKeyDown(wxKeyEvent& event);
    /// Ctrl+C: a selection is copied as the window's plain text, else the whole page.
    void OnCopy(wxClipboardTextEvent& event);

    CObjectInfoPage& m_page;
};
