// The room's dialog.
#include "dialogs/datacenter/CRoomDlg.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "ui/IObjectEditDocument.h"

#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"

#include <algorithm>

// Edits the document's room settings through two pages hosted in a tab control. Both pages read
// the document before their windows are made, and neither writes to it until both have passed
// their checks. The index of the page last shown is kept at file level and used when the dialog
// opens again.
IMPLEMENT_DYNAMIC(CRoomDlg, CPropDlgBase)

namespace
{
constexpr int kPageCount = 2;
int g_nRoomPage = 0;
} // namespace

CRoomDlg::CRoomDlg(CSorvikDoc* document, CWnd* parent)
    : CPropDlgBase(dc::kRoomTemplate, document, parent), m_geometry(document), m_global(document)
{
}

CRoomDlg::~CRoomDlg() = default;

int CRoomDlg::GetRememberedPage()
{
    return g_nRoomPage;
}

BOOL CRoomDlg::OnInitDialog()
{
    m_bAccepted = false;
    m_geometry.LoadFromDocument();
    m_global.LoadFromDocument();
    (void)m_geometry.CreatePanel(m_geometry.GetTemplateId(), this);
    (void)m_global.CreatePanel(m_global.GetTemplateId(), this);
    CPropDlgBase::OnInitDialog();
    if (m_tabs.SubclassDlgItem(dc::IDC_ROOM_TABS, this))
    {
        m_adaptor.Attach(&m_tabs, this, dc::IDC_ROOM_PLACE, FALSE);
        if (m_geometry.GetSafeHwnd())
            m_adaptor.AddPage(LoadResString(dc::IDS_PAGE_ROOM_GEOM), &m_geometry);
        if (m_global.GetSafeHwnd())
            m_adaptor.AddPage(LoadResString(dc::IDS_PAGE_ROOM_GLOBAL), &m_global);
        // The remembered index may exceed the pages that were really created: with 1 remembered
        // and one page present, the clamp gives 0.
        if (m_adaptor.GetPageCount() > 0)
            m_adaptor.SelectPage(std::clamp(g_nRoomPage, 0, m_adaptor.GetPageCount() - 1));
    }
    (void)UpdateData(FALSE);
    m_geometry.UpdateEnabling();
    return TRUE;
}

void CRoomDlg::DoDataExchange(CDataExchange* pDX)
{
    // An exchange that runs before the pages are added has nothing to do and leaves the remembered
    // page alone.
    if (m_adaptor.GetPageCount() == 0)
        return;
    m_adaptor.DoDataExchange(pDX, TRUE);
    if (pDX->m_bSaveAndValidate)
        g_nRoomPage = std::clamp(m_adaptor.GetCurrentPage(), 0, kPageCount - 1);
}

BOOL CRoomDlg::ValidateData()
{
    const int shown = m_adaptor.GetCurrentPage();
    CRoomPageBase* pages[kPageCount] = {&m_geometry, &m_global};
    for (int i = 0; i < kPageCount; ++i)
    {
        // Loop index and tab index agree only when both pages were added; otherwise the tabs stay
        // put while both pages are still checked.
        if (m_adaptor.GetPageCount() == kPageCount)
            m_adaptor.SelectPage(i);
        // Returning here leaves the failing page in front and the document unwritten.
        if (!pages[i]->ValidateData())
            return FALSE;
    }
    if (shown >= 0)
        m_adaptor.SelectPage(shown);
    m_geometry.SaveToDocument();
    m_global.SaveToDocument();
    return TRUE;
}

void CRoomDlg::ApplyData()
{
    m_bAccepted = true;
}

void CRoomDlg::UpdateUnitLabels()
{
    m_geometry.UpdateUnitLabels();
    m_global.UpdateUnitLabels();
}

void CRoomDlg::EndObjectEdit(BOOL /*commit*/)
{
}
