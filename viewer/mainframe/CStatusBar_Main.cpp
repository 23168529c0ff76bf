// CStatusBar_Main: the frames' status bar layouts and texts.
#include "viewer/mainframe/CStatusBar_Main.h"

#include "common/IStatusLinePeer.h"

namespace
{

// Keeps the texts of a one-pane or two-pane status line and mirrors them to the peer. m_texts
// holds one string per pane, so its size is the pane count that SetText checks against. Texts and
// layout are kept even while there is no peer to show them.
constexpr int kNamePane = 220;

} // namespace

bool CStatusBar_Main::Create(IStatusLinePeer* peer)
{
    if (!peer)
        return false;
    m_peer = peer;
    if (m_layout != 0)
    {
        m_layout = -1;
        SetLayout(0);
    }
    return true;
}

void CStatusBar_Main::SetLayout(int kind)
{
    if (kind == m_layout || (kind != 0 && kind != 1))
        return;
    m_layout = kind;
    const std::vector<int> widths =
        kind == 0 ? std::vector<int>{-1} : std::vector<int>{kNamePane, -1};
    // A new layout starts with empty texts, and the peer's panes are blanked below to match;
    // otherwise SetText could take a stale text for the one shown and skip drawing it.
    m_texts.assign(widths.size(), CString());
    if (!m_peer)
        return;
    m_peer->SetPaneWidths(widths);
    for (int pane = 0; pane < GetPaneCount(); ++pane)
        m_peer->SetPaneText(pane, CString());
}

void CStatusBar_Main::SetText(int pane, const char* text)
{
    if (pane < 0 || pane >= GetPaneCount())
        return;
    CString& shown = m_texts[static_cast<std::size_t>(pane)];
    // The views write their texts on every idle pass: an unchanged text is not drawn again.
    const CString next = text ? CString(text) : CString();
    if (next == shown)
        return;
    shown = next;
    if (m_peer)
        m_peer->SetPaneText(pane, shown);
}

void CStatusBar_Main::ClearPanes()
{
    for (int pane = 0; pane < GetPaneCount(); ++pane)
        SetText(pane, nullptr);
}
