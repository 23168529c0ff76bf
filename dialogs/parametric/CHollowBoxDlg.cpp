// The hollow box's tabbed dialog: pages, the radio and wall rules, checks in page order.
#include "dialogs/parametric/CHollowBoxDlg.h"

#include "dialogs/parametric/HollowBoxPanels.h"

#include "objects/parametric/CHollowBoxLayout.h"
#include "objects/parametric/CHollowBoxObj.h"

#include "ui/IObjectEditDocument.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"

#include <algorithm>

namespace
{
// Indexed by wall number, 0 to 5; the tab of a wall is one higher because the Size page comes
// first.
constexpr const char* kWallPageTitles[6] = {"x min", "x max", "y min", "y max", "z min", "z max"};
} // namespace

IMPLEMENT_DYNAMIC(CHollowBoxDlg, CParametricDlgBase)

CHollowBoxDlg::CHollowBoxDlg(CHollowBoxObj* object, IModelDocument* document, CWnd* parent)
    : CParametricDlgBase(kTemplate, object, document, parent),
      m_sizePage(std::make_unique<CPropPanelHollowBoxBase>(this))
{
    for (int wall = 0; wall < 6; ++wall)
        m_wallPages[wall] = std::make_unique<CPropPanelHollowBoxSide>(this, wall);
}

CHollowBoxDlg::~CHollowBoxDlg() = default;

int& CHollowBoxDlg::RememberedPage()
{
    // One static variable serves all hollow box dialogs of the process, so a new dialog opens on
    // the page last noted by any of them.
    static int page = 0;
    return page;
}

CHollowBoxLayout* CHollowBoxDlg::Working() const
{
    return dynamic_cast<CHollowBoxLayout*>(GetWorkingLayout());
}

// Indexes out of range are pulled to the nearest page: -1 gives the Size page, and 9 gives min(9,
// 6) - 1 = 5, the "z max" page.
CHollowBoxPanel& CHollowBoxDlg::GetPage(int index) const
{
    if (index <= 0)
        return *m_sizePage;
    return *m_wallPages[std::min(index, 6) - 1];
}

BOOL CHollowBoxDlg::OnInitDialog()
{
    TakeWorkingCopy();
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    if (!document)
        document = GetActiveSorvikDoc();
    for (int i = 0; i < kPageCount; ++i)
    {
        CHollowBoxPanel& page = GetPage(i);
        // Attaching comes before creating and loading, so the page already has its layout when
        // Load runs.
        page.Attach(Working(), GetObject(), document);
        (void)page.CreatePanel(page.GetTemplateId(), this);
        page.Load();
    }
    CParametricDlgBase::OnInitDialog();
    if (m_tabs.SubclassDlgItem(IDC_TABS, this))
    {
        m_adaptor.Attach(&m_tabs, this, IDC_PAGE_PLACE, FALSE);
        for (int i = 0; i < kPageCount; ++i)
        {
            CHollowBoxPanel& page = GetPage(i);
            if (page.GetSafeHwnd())
                m_adaptor.AddPage(i == 0 ? LoadResStringOr(kSizeTitleId, "Size")
                                         : CString(kWallPageTitles[i - 1]),
                                  &page);
        }
        m_adaptor.SelectPage(std::clamp(RememberedPage(), 0, kPageCount - 1));
    }
    (void)UpdateData(FALSE);
    // Both rules depend on the state of the Size page's controls, so they run after the pages are
    // loaded and the data is shown.
    m_sizePage->ApplyKindRules();
    ApplyRadioRules();
    return TRUE;
}

// Sets the wall controls of all seven pages from the radio state. With custom sides and only walls
// 0 and 3 checked, the Size page's wall controls are off, the "x min" and "y max" pages are on and
// the other four are off.
void CHollowBoxDlg::ApplyRadioRules()
{
    const bool same = m_sizePage->IsSameChecked();
    m_sizePage->EnableWallControls(same);
    for (int wall = 0; wall < 6; ++wall)
        m_wallPages[wall]->EnableWallControls(!same && m_sizePage->IsWallChecked(wall));
}

void CHollowBoxDlg::ApplyWallRule(int wall)
{
    // While all sides are the same, the wall pages must stay off whatever their check boxes say;
    // ApplyRadioRules reads the boxes again on a switch to custom sides.
    if (wall < 0 || wall >= 6 || m_sizePage->IsSameChecked())
        return;
    m_wallPages[wall]->EnableWallControls(m_sizePage->IsWallChecked(wall));
}

void CHollowBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    m_adaptor.DoDataExchange(pDX, TRUE);
    if (pDX->m_bSaveAndValidate && m_adaptor.GetPageCount() > 0)
        RememberedPage() = std::clamp(m_adaptor.GetCurrentPage(), 0, kPageCount - 1);
}

// Checks the Size page first, then the walls in order, and stops at the first failure with that
// page left in front. The page shown before returns only when all have passed.
BOOL CHollowBoxDlg::ValidateData()
{
    const int shown = m_adaptor.GetCurrentPage();
    // With a tab missing, later tabs would move down by one and SelectPage(i) would show the wrong
    // page, so no page is selected then.
    const bool paged = m_adaptor.GetPageCount() == kPageCount;
    for (int i = 0; i < kPageCount; ++i)
    {
        if (paged)
            m_adaptor.SelectPage(i);
        if (!GetPage(i).ValidateData())
            return FALSE;
    }
    if (shown >= 0)
        m_adaptor.SelectPage(shown);
    // Reached only after all pages have passed, so a failed check returns before any page is
    // stored.
    WriteWorkingCopy();
    return TRUE;
}

void CHollowBoxDlg::WriteWorkingCopy()
{
    // Disabled wall pages are stored as well, so their values are kept while the Size page is in
    // charge.
    for (int i = 0; i < kPageCount; ++i)
        GetPage(i).Store();
    m_strName = m_sizePage->m_strName;
}

void CHollowBoxDlg::UpdateUnitLabels()
{
    for (int i = 0; i < kPageCount; ++i)
        if (GetPage(i).GetSafeHwnd())
            GetPage(i).UpdateUnitLabels();
    Invalidate();
}
