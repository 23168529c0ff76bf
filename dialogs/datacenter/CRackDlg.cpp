// The server rack's dialog.
#include "dialogs/datacenter/CRackDlg.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"

// Puts three pages over the working copy of a rack's layout and leaves loading, checking and
// saving to the base class. The page last shown is kept in one file-level index, so it outlives
// the dialog and is common to its instances.
IMPLEMENT_DYNAMIC(CRackDlg, CCoolMdlDlgBase)

namespace
{
int g_nRackPage = 0;
} // namespace

CRackDlg::CRackDlg(CRack* object, IModelDocument* document, CWnd* parent, bool libraryView)
    : CCoolMdlDlgBase(dc::kRackTemplate, object, document, parent, libraryView,
                      CCoolMdlLayout::EQUIPMENT_RACK, dc::IDC_RACK_TABS, dc::IDC_RACK_PLACE),
      m_servers(document, this)
{
    AddPage(dc::IDS_PAGE_RACK_GENERAL, &m_general);
    AddPage(dc::IDS_PAGE_RACK_FLOW, &m_flow);
    AddPage(dc::IDS_PAGE_RACK_SERVERS, &m_servers);
}

CRackDlg::~CRackDlg() = default;

int CRackDlg::GetRememberedPage()
{
    return g_nRackPage;
}

int& CRackDlg::RememberedPage()
{
    return g_nRackPage;
}

bool CRackDlg::IsWorkingSameAsInitial() const
{
    const auto* working = dynamic_cast<const CRackLayout*>(GetWorkingLayout());
    const auto* initial = dynamic_cast<const CRackLayout*>(GetInitialLayout());
    // A missing layout, or one that is not a rack layout, makes its cast null and counts as a
    // difference.
    return working && initial && working->IsSameAs(*initial);
}

void CRackDlg::UpdateUnitLabels()
{
    CCoolMdlDlgBase::UpdateUnitLabels();
    m_servers.RefreshGrid();
    if (GetSafeHwnd())
        Invalidate();
}
