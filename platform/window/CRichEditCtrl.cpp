// CRichEditCtrl: the RTF kept as the peer's text; the back end shows it.
#include "platform/window/CRichEditCtrl.h"

#include "platform/RtfText.h"
#include "platform/window/Clipboard.h"

#include <cstdint>
#include <span>

// Stores RTF source as the peer's text, and derives the plain text from it on each request.
// Without a peer, setting does nothing and reading gives an empty string.
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    // The control is created as a custom kind, with kRichTextStyle added whatever style the caller
    // passes.
    return CreateControl(EWndKind::Custom, CString(), dwStyle | kRichTextStyle, rect, pParentWnd,
                         static_cast<int>(nID));
}

void CRichEditCtrl::SetRtf(const CString& rtf)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetText(rtf);
}

CString CRichEditCtrl::GetRtf() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetText() : CString();
}

CString CRichEditCtrl::GetPlainText() const
{
    return RtfToPlainText(GetRtf());
}

bool CRichEditCtrl::Copy() const
{
    const CString rtf = GetRtf();
    // Points into rtf, which must therefore outlive the clipboard call below.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rtf.GetString());
    // Both forms go out together, so a program that does not read RTF can still paste the plain
    // text.
    return SetClipboardTextAndData(GetPlainText(), RegisterClipboardFormat("text/rtf"),
                                   std::span<const std::uint8_t>(
                                       bytes, static_cast<std::size_t>(rtf.GetLength())));
}
