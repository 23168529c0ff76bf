// CWxRichTextPeer: the read-only rich-text control on the wxWidgets back end: the RTF kept as
// the window text and shown as HTML in the toolkit's HTML window, where the reader selects
// with the mouse and copies the selection with Ctrl+C.
#pragma once

#include "platform/wx/CWxPeer.h"

class CWxRichTextPeer : public CWxPeer
{
public:
    CWxRichTextPeer(CWxHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent,
                    wxWindow* window);

    CString GetText() const override { return m_rtf; }
    void SetText(const CString& text) override;

private:
    CString m_rtf;
};
