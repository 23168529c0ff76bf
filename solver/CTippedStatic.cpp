// CTippedStatic: shortening the status line's text and its tip.
#include "solver/CTippedStatic.h"

#include "platform/paint/CDC.h"
#include "platform/window/CClientDC.h"

#include <vector>

namespace
{
// Cuts a status text to the pixel width of its line and shows the uncut text in a tip under the
// mouse. SetText measures with the line's own device context, passes that measure to
// ShortenStatusText and keeps both texts with the shortened flag. OnMouseMove reads the flag to
// decide whether a tip is due, and OnMouseLeave takes the tip down.
constexpr const char* kEllipsis = "...";
/// How far right of and below the cursor a tip starts.
constexpr int kTipOffset = 14;

} // namespace

std::vector<std::size_t> TextCharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // UTF-8 continuation bytes have the form 10xxxxxx, so every other byte starts a character.
        // "aé" is the bytes 61 C3 A9 and gives 0, 1, 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

CString ShortenStatusText(const CString& text, int headLength, int mode, int width,
                          const TTextWidth& measure, bool& shortened)
{
    shortened = false;
    if (measure(text) <= width)
        return text;
    shortened = true;
    const std::string& bytes = text.str();
    const std::vector<std::size_t> starts = TextCharacterStarts(bytes);
    const int count = static_cast<int>(starts.size()) - 1;
    const int headCount = std::min(std::max(headLength, 0), count);
    CString head(bytes.substr(0, starts[static_cast<std::size_t>(headCount)]).c_str());
    int restStart = headCount;
    // A head that does not fit even with the dots is dropped, and its characters count as rest
    // again.
    if (measure(head + kEllipsis) > width)
    {
        head.Empty();
        restStart = 0;
    }
    const int restCount = count - restStart;
    const auto piece = [&](int n)
    {
        if (mode == 0)
        {
            const std::size_t from = starts[static_cast<std::size_t>(restStart)];
            return CString(bytes.substr(from, starts[static_cast<std::size_t>(restStart + n)] - from)
                               .c_str());
        }
        return CString(bytes.substr(starts[static_cast<std::size_t>(count - n)]).c_str());
    };
    int n = 0;
    // Grows the piece one character at a time until the next would overflow. With 10 characters of
    // one pixel, "abcdefghij", head 2 and width 8, mode 0 gives "abcde..." and mode 1 "ab...hij".
    // If nothing fits, the dots alone are returned, even when wider than the line.
    while (n < restCount && measure(head + piece(n + 1) + kEllipsis) <= width)
        ++n;
    return mode == 0 ? head + piece(n) + kEllipsis : head + kEllipsis + piece(n);
}

BEGIN_MESSAGE_MAP(CTippedStatic, CStatic)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

void CTippedStatic::SetText(const CString& text, int headLength)
{
    m_strFullText = text;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    const TTextWidth measure = [&dc](const CString& s) { return dc.GetTextExtent(s).cx; };
    m_strShownText =
        ShortenStatusText(text, headLength, m_nMode, client.Width(), measure, m_bShortened);
    SetWindowText(m_strShownText);
    m_tip.Reset();
    if (m_tip.GetSafeHwnd())
        m_tip.ShowWindow(SW_HIDE);
    // Lets the next mouse move show the tip again with the new text.
    m_bTipShown = false;
}

void CTippedStatic::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (!m_bShortened || m_bTipShown || !m_tip.GetSafeHwnd())
        return;
    ClientToScreen(&point);
    m_tip.m_strText = m_strFullText;
    m_tip.m_nItem = 1;
    m_tip.m_ptOrigin = CPoint(point.x + kTipOffset, point.y + kTipOffset);
    m_tip.ShowWindow(SW_SHOWNA);
    m_tip.Invalidate(TRUE);
    m_bTipShown = true;
    // Windows sends a leave message only on request, and one request yields one message, so each
    // showing of the tip asks anew.
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    (void)TrackMouseEvent(&track);
}

void CTippedStatic::OnMouseLeave()
{
    m_tip.Reset();
    if (m_tip.GetSafeHwnd())
        m_tip.ShowWindow(SW_HIDE);
    m_bTipShown = false;
}
