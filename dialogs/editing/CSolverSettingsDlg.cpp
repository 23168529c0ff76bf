// CSolverSettingsDlg: the sheet's pages, the hidden pages of Ctrl+Shift+H, the page it opens on
// and unit changes.
#include "dialogs/editing/CSolverSettingsDlg.h"

#include "dialogs/editing/CSSAMGPage.h"
#include "dialogs/editing/CSSListingPage.h"
#include "dialogs/editing/CSSPage_Transient.h"
#include "dialogs/editing/CSSPlotPage.h"
#include "dialogs/editing/CSSRestartPage.h"
#include "dialogs/editing/CSSSolMethodPage.h"
#include "dialogs/editing/CSSSteadyPage.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "document/CSorvikDoc.h"
#include "ui/IDialogServices.h"
#include "foundation/UpdateHints.h"
#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"

#include <algorithm>

// Builds the solver settings sheet from pages that all work on the document's one settings object.
// The constructor creates all seven pages, links those that need each other and adds four; the
// other three join when PreTranslateMessage sees the expert key. On closing, the active page index
// goes into a variable that the next sheet starts from, and the document is notified. The opener
// makes sure the settings exist, because the constructor does not test for them.
IMPLEMENT_DYNAMIC(CSolverSettingsDlg, CPropertySheet)

BEGIN_MESSAGE_MAP(CSolverSettingsDlg, CPropertySheet)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
/// The page the last sheet closed on, for this program run only.
int g_lastPage = 0;
/// What the sheet tells the document's listeners when it goes: the settings and the grid.
constexpr std::uint64_t kHintSolverSettingsClosed = kHintSettings | kHintMoveCommitted;
} // namespace

int CSolverSettingsDlg::GetLastPage()
{
    return g_lastPage;
}

void CSolverSettingsDlg::SetLastPage(int page)
{
    g_lastPage = page;
}

CSolverSettingsDlg::CSolverSettingsDlg(CSorvikDoc* document, CWnd* parent)
    : CPropertySheet(LoadResString(ss::kCaption), parent, 0), m_pDocument(document)
{
    // Removes the Apply button, so changes are confirmed through OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    CSolverSettings* settings = document->GetSolverSettings();
    m_pSteadyPage = std::make_unique<CSSSteadyPage>(settings, document, this);
    m_pSolMethodPage = std::make_unique<CSSSolMethodPage>(settings, document);
    m_pPlotPage = std::make_unique<CSSPlotPage>(settings, document, m_pSteadyPage.get());
    m_pRestartPage = std::make_unique<CSSRestartPage>(settings, document);
    m_pListingPage = std::make_unique<CSSListingPage>(settings, document);
    for (int e = 0; e < 2; ++e)
        m_pAmgPages[e] =
            std::make_unique<CSSAMGPage>(settings, document, e, m_pSolMethodPage.get());
    // The plot page needed the steady page at construction, so the link back can be set only now.
    // The method page and the AMG pages are tied in the same way.
    m_pSteadyPage->SetFilePages(m_pPlotPage.get(), m_pRestartPage.get());
    m_pSolMethodPage->SetAmgPages(m_pAmgPages[0].get(), m_pAmgPages[1].get());
    AddPage(m_pSteadyPage.get());
    AddPage(m_pSolMethodPage.get());
    AddPage(m_pPlotPage.get());
    AddPage(m_pRestartPage.get());
    // The sheet starts on the remembered page, which may be one of the hidden ones: those
    // join on request only, so such a start falls back to the last page there is.
    (void)SetActivePage(std::min(g_lastPage, GetPageCount() - 1));
}

CSolverSettingsDlg::~CSolverSettingsDlg()
{
    // The page members are destroyed before the base class is, so the pages are taken out first;
    // otherwise the base would still list destroyed pages.
    while (GetPageCount() > 0)
        RemovePage(0);
}

CSSAMGPage& CSolverSettingsDlg::GetAmgPage(int equation) const
{
    // 0 selects pressure; any other value selects temperature.
    return *m_pAmgPages[equation == 0 ? 0 : 1];
}

BOOL CSolverSettingsDlg::AddHiddenPages()
{
    if (m_bHiddenAdded)
        return FALSE;
    m_bHiddenAdded = true;
    // Both pages are of one class, so the captions tell their tabs apart.
    m_pAmgPages[0]->SetCaption(LoadResString(ss::IDS_P_AMG));
    m_pAmgPages[1]->SetCaption(LoadResString(ss::IDS_T_AMG));
    AddPage(m_pAmgPages[0].get());
    AddPage(m_pAmgPages[1].get());
    AddPage(m_pListingPage.get());
    return TRUE;
}

BOOL CSolverSettingsDlg::PreTranslateMessage(MSG* pMsg)
{
    // The key press is consumed only when it adds the pages; afterwards it goes on to the base
    // class.
    if (!m_bHiddenAdded && IsSolverExpertKey(pMsg))
    {
        (void)AddHiddenPages();
        return TRUE;
    }
    return CPropertySheet::PreTranslateMessage(pMsg);
}

void CSolverSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    // A page without a window has no fields to exchange. A failure in the page makes the sheet's
    // own exchange fail too.
    if (m_pSteadyPage->GetSafeHwnd() && !m_pSteadyPage->UpdateData(pDX->m_bSaveAndValidate))
        pDX->Fail();
}

void CSolverSettingsDlg::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CSolverSettingsDlg::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    // The labels are updated before the fields are refilled with the values OnUnitsChanging saved
    // in the old unit.
    m_pSteadyPage->GetTransientPanel().UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

void CSolverSettingsDlg::OnDestroy()
{
    // The index may belong to a hidden page. After closing on 5, the next sheet has four pages and
    // starts on min(5, 3) = 3.
    if (GetActiveIndex() >= 0)
        g_lastPage = GetActiveIndex();
    if (m_pDocument)
        m_pDocument->NotifyUpdate(nullptr, kHintSolverSettingsClosed, nullptr);
}

std::unique_ptr<CPropertySheet> CSolverSettingsOpener::CreateSolverSettings(CSorvikDoc* document,
                                                                            CWnd* parent,
                                                                            int startPage)
{
    if (!document || !document->GetSolverSettings())
        return nullptr;
    // The constructor reads the remembered page, so a requested one must be stored first; -1 keeps
    // the remembered page.
    if (startPage != -1)
        CSolverSettingsDlg::SetLastPage(startPage);
    return std::make_unique<CSolverSettingsDlg>(document, parent);
}
