// CWxRichTextPeer: RTF in, HTML page out.
#include "platform/wx/CWxRichTextPeer.h"

#include "platform/RtfText.h"
#include "platform/wx/WxText.h"

#include <wx/html/htmlwin.h>

// Keeps the RTF source as the window text and shows its HTML conversion, so GetText returns
// exactly what SetText was given and never the generated page.
CWxRichTextPeer::CWxRichTextPeer(CWxHost& host, EWndKind kind, int id, DWORD style,
                                 CWndPeer* parent, wxWindow* window)
    : CWxPeer(host, kind, id, style, parent, window)
{
}

void CWxRichTextPeer::SetText(const CString& text)
{
    m_rtf = text;
    if (auto* html = dynamic_cast<wxHtmlWindow*>(GetWindow()))
        html->SetPage(ToWx(RtfToHtml(text)));
}
