// Embedded panel base: creation as a child of its host and its background colour.
#include "ui/CDlgPanelBase.h"

#include "platform/paint/SysColor.h"

IMPLEMENT_DYNAMIC(CDlgPanelBase, CDialogEx)

CDlgPanelBase::CDlgPanelBase(bool windowBackground) : m_bWindowBackground(windowBackground)
{
    // Whatever its template says, a panel is a child window of its host.
    m_bChildWindow = true;
}

CDlgPanelBase::~CDlgPanelBase() = default;

BOOL CDlgPanelBase::CreatePanel(UINT nIDTemplate, CWnd* pHost)
{
    return Create(nIDTemplate & 0xFFFFu, pHost);
}

BOOL CDlgPanelBase::OnInitDialog()
{
    if (m_bWindowBackground)
        SetBackgroundColor(GetSysColor(COLOR_WINDOW), FALSE);
    return TRUE;
}
