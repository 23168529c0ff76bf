// CWxCurrentObjectPane: the objects manager's right pane on the toolkit: an HTML window that
// shows the current object's description, turns a unit link into the unit menu, and copies
// the whole text (RTF and plain) when nothing is selected.
#pragma once

#include "viewer/views/objman/CCurrentObjectView.h"

#include <wx/html/htmlwin.h>

namespace quenvale
{
class CWxCurrentObjectPane : public wxHtmlWindow, public ICurrentObjectPeer
{
public:
    CWxCurrentObjectPane(wxWindow* parent, CCurrentObjectView& view);
    ~CWxCurrentObjectPane() override;

    void SetPageText(const CString& html) override;
    int TrackUnitMenu(const std::vector<CString>& names, int checked) override;
    CPoint GetScrollPosition() const override;
    void SetScrollPosition(CPoint position) override;
    /// The whole text as RTF ("text/rtf") and plain text; false without a clipboard.
    bool CopyPage();

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

private:
    void OnCopy(wxClipboardTextEvent& event);

    CCurrentObjectView& m_view;
};
} // namespace quenvale
