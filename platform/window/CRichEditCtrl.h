// CRichEditCtrl: rich text shown read-only. The window text is RTF of the subset the reports
// write (paragraphs at tab stops, bold and coloured runs, font sizes, code page 1252 and
// Unicode characters); the reader selects and copies a part with the toolkit's own keys, and
// Copy puts the whole text on the clipboard as rich text with its plain form beside it.
#pragma once

#include "platform/window/CWnd.h"
#include "platform/window/WindowMessages.h"

/// The style that makes a custom window the rich-text control: read-only text of many lines.
/// Templates name it by its kind ("richtext"); back ends show such a window as rich text.
inline constexpr DWORD kRichTextStyle = ES_MULTILINE | ES_READONLY;

/// Whether a window of this kind and style is the rich-text control.
inline bool IsRichTextWindow(EWndKind kind, DWORD style)
{
    return kind == EWndKind::Custom && (style & kRichTextStyle) == kRichTextStyle;
}

class CRichEditCtrl : public CWnd
{
    DECLARE_DYNAMIC(CRichEditCtrl)

public:
    BOOL Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID);

    /// Shows the rich text in place of what the control held.
    void SetRtf(const CString& rtf);
    CString GetRtf() const;
    /// The visible text: one line a paragraph, a tab character a tab, hidden text left out.
    CString GetPlainText() const;
    /// The whole text to the clipboard as "text/rtf" and as plain text; false when the
    /// clipboard could not be opened.
    bool Copy() const;
};
