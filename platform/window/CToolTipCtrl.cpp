// CToolTipCtrl: the tools, the text asked of the owner, and the tip given to the window.
#include "platform/window/CToolTipCtrl.h"

#include "platform/window/CWnd.h"

#include <algorithm>
#include <cstring>

// Keeps a list of tools and, on each relayed pointer move, picks the tip for the window under the
// pointer and hands it to that window's peer. The first matching tool in the order of adding wins.
// Create must come before rectangle tools are added, since they belong to the owner, and no tip
// shows until Activate turns the control on.
BOOL CToolTipCtrl::Create(CWnd* owner)
{
    if (!owner)
        return FALSE;
    m_pOwner = owner;
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL active)
{
    m_bActive = active != FALSE;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, const CString& text)
{
    if (!window || !window->GetSafeHwnd())
        return FALSE;
    TTool tool;
    tool.window = window->GetSafeHwnd();
    tool.text = text;
    m_tools.push_back(tool);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(UINT id, const CRect& rect)
{
    if (!m_pOwner)
        return FALSE;
    // An id names one rectangle at most, so adding it again moves the tool.
    DelTool(id);
    TTool tool;
    tool.id = id;
    tool.rect = rect;
    m_tools.push_back(tool);
    return TRUE;
}

void CToolTipCtrl::DelTool(UINT id)
{
    // Window tools keep id 0, so the window test stops DelTool(0) from removing them.
    std::erase_if(m_tools, [id](const TTool& tool) { return !tool.window && tool.id == id; });
}

bool CToolTipCtrl::GetToolRect(UINT id, CRect& rect) const
{
    for (const TTool& tool : m_tools)
    {
        if (!tool.window && tool.id == id)
        {
            rect = tool.rect;
            return true;
        }
    }
    return false;
}

void CToolTipCtrl::RelayMouseMove(CWnd& window, CPoint point)
{
    CString text;
    if (m_bActive)
    {
        for (const TTool& tool : m_tools)
        {
            if (tool.window)
            {
                if (tool.window == window.GetSafeHwnd())
                {
                    text = tool.text;
                    break;
                }
                continue;
            }
            if (&window != m_pOwner || !tool.rect.PtInRect(point))
                continue;
            NMTTDISPINFO info;
            info.hdr.hwndFrom = nullptr;
            info.hdr.idFrom = tool.id;
            info.hdr.code = TTN_NEEDTEXT;
            // The owner fills info during this call. The loop ends afterwards without touching the
            // tool again, so a handler may change the tool list.
            m_pOwner->SendMessage(WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
            info.szText[sizeof(info.szText) - 1] = '\0';
            text = info.szText;
            break;
        }
    }
    // An empty text is passed on too, which clears the tip once the pointer has left the tools.
    m_shown = text;
    if (CWndPeer* peer = window.GetPeer())
        peer->SetToolTip(text, m_maxWidth);
}
