// The CRAC unit's dialog.
#include "dialogs/datacenter/CCRACDlg.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"

// Plugs the CRAC's four pages and its layout type into the shared equipment dialog, which does the
// loading, checking, applying and reverting. The base calls back through two overrides: the
// remembered page, and the layout comparison that decides how much a cancel has to undo.
IMPLEMENT_DYNAMIC(CCRACDlg, CCoolMdlDlgBase)

namespace
{
int g_nCRACPage = 0;
} // namespace

CCRACDlg::CCRACDlg(CCRAC* object, IModelDocument* document, CWnd* parent, bool libraryView)
    : CCoolMdlDlgBase(dc::kCRACTemplate, object, document, parent, libraryView,
                      CCoolMdlLayout::EQUIPMENT_CRAC, dc::IDC_CRAC_TABS, dc::IDC_CRAC_PLACE),
      m_general(document), m_inlets(document, this)
{
    AddPage(dc::IDS_PAGE_CRAC_GENERAL, &m_general);
    AddPage(dc::IDS_PAGE_CRAC_FLOW, &m_flow);
    AddPage(dc::IDS_PAGE_THERMAL, &m_thermal);
    AddPage(dc::IDS_PAGE_CRAC_INLETS, &m_inlets);
    // Has to follow the AddPage calls, since each of them appends to this same list. Index 3, the
    // inlets, comes before index 2, the thermal page.
    SetCheckOrder({0, 1, 3, 2});
}

CCRACDlg::~CCRACDlg() = default;

int CCRACDlg::GetRememberedPage()
{
    return g_nCRACPage;
}

int& CCRACDlg::RememberedPage()
{
    return g_nCRACPage;
}

bool CCRACDlg::IsWorkingSameAsInitial() const
{
    const auto* working = dynamic_cast<const CCRACLayout*>(GetWorkingLayout());
    const auto* initial = dynamic_cast<const CCRACLayout*>(GetInitialLayout());
    return working && initial && working->IsSameAs(*initial);
}
