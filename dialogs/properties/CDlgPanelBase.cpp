// Embedded panel base: creation as a child of its host, its background colour, and its part
// in the host's exchange and unit changes.
#include "dialogs/properties/CDlgPanelBase.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/IDialogServices.h"

#include "platform/paint/SysColor.h"
#include "platform/window/CDataExchange.h"

IMPLEMENT_DYNAMIC(CDlgPanelBase, CUtilDlgBase)

CDlgPanelBase::CDlgPanelBase(bool windowBackground) : m_bWindowBackground(windowBackground)
{
    // Whatever its template says, a panel is a child window of its host.
    m_bChildWindow = true;
}

CDlgPanelBase::~CDlgPanelBase() = default;

void CDlgPanelBase::SetHostListener(CWnd* pHost)
{
    if (auto* dialog = dynamic_cast<CPropDlgBase*>(pHost))
        m_pHostListener = dialog;
    else if (auto* panel = dynamic_cast<CDlgPanelBase*>(pHost))
        m_pHostListener = panel->m_pHostListener;
    else
        m_pHostListener = nullptr;
}

BOOL CDlgPanelBase::CreatePanel(UINT nIDTemplate, CWnd* pHost)
{
    SetHostListener(pHost);
    return Create(nIDTemplate & 0xFFFFu, pHost);
}

BOOL CDlgPanelBase::CreateOverControl(UINT nIDTemplate, int nPlaceholderID, CWnd* pHost,
                                      UINT nFlags)
{
    (void)nFlags;
    if (!CreatePanel(nIDTemplate, pHost))
        return FALSE;
    return MoveOntoControl(pHost, nPlaceholderID);
}

BOOL CDlgPanelBase::OnInitDialog()
{
    if (m_bWindowBackground)
        SetBackgroundColor(GetSysColor(COLOR_WINDOW), FALSE);
    return TRUE;
}

void CDlgPanelBase::OnUnitsChanging()
{
    if (IsWindowVisible())
        (void)UpdateData(TRUE);
}

void CDlgPanelBase::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    if (!IsWindowVisible())
        return;
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

void DDX_Panel(CDataExchange* pDX, CDlgPanelBase& panel)
{
    CDataExchange panelDX(&panel, pDX->m_bSaveAndValidate);
    panel.ExchangePanelData(&panelDX);
}
