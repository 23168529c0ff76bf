// COptionsDlg: the pages on the tabs, the profile copy, and the Preview, Reset, OK and Cancel
// rules.
#include "viewer/dialogs/COptionsDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CAppProfile.h"

#include "platform/CStringTable.h"
#include "platform/window/CButton.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"

namespace
{
// Runs the pages over one live profile and keeps a copy of it for Cancel. m_applied says that the
// live settings may differ from the copy, m_pending that the controls hold changes not yet stored.
// A page reports to OnPageChanged, which stores and applies at once with Preview on and otherwise
// only marks the change pending. OK and Cancel settle both flags and hide the window, so the same
// pages serve the next Show.
constexpr const char* kOptionsTemplate = "quenvale/dialogs/348-options.json";

/// The tab titles of the page slots.
struct TPageTitle
{
    UINT id;
    const char* text;
};
constexpr TPageTitle kPageTitles[COptionsDlg::kPageCount] = {{365, "3D View"},
                                                             {366, "Section View"},
                                                             {368, "Colors"},
                                                             {386, "Palette"},
                                                             {387, "Streamlines"}};
} // namespace

BEGIN_MESSAGE_MAP(COptionsDlg, CDialogEx)
    ON_BN_CLICKED(COptionsDlg::kPreview, OnPreview)
    ON_BN_CLICKED(COptionsDlg::kReset, OnReset)
    ON_BN_CLICKED(ID_HELP, OnHelp)
    ON_MESSAGE(CMultiPageAdaptor::kPageChangedMessage, OnAdaptorPageChanged)
END_MESSAGE_MAP()

COptionsDlg::COptionsDlg(TOptionsServices services, int page)
    : CDialogEx(kTemplateId), m_services(std::move(services)),
      m_currentPage(page >= 0 && page < kPageCount ? page : 0)
{
    // Both arrays point to the same member objects, once by page interface and once as dialogs;
    // the slots must match kPageTitles and EPage.
    m_pages = {&m_page3DView, &m_pageSectView, &m_pageColors, &m_pagePalette, &m_pageStreamlines};
    m_pageWindows = {&m_page3DView, &m_pageSectView, &m_pageColors, &m_pagePalette,
                     &m_pageStreamlines};
    m_tabOfPage.fill(-1);
}

COptionsDlg::~COptionsDlg()
{
    // The window goes while the pages, tabs and adaptor still exist; these members are destroyed
    // before the base class's destructor runs.
    if (GetSafeHwnd())
        DestroyWindow();
}

const CDialogTemplate* COptionsDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate(kOptionsTemplate);
}

CDialog* COptionsDlg::GetPage(int index) const
{
    return index >= 0 && index < kPageCount ? m_pageWindows[static_cast<std::size_t>(index)]
                                            : nullptr;
}

BOOL COptionsDlg::CreateCentered(CWnd* parent)
{
    if (!Create(kTemplateId, parent))
        return FALSE;
    ShowWindow(SW_SHOW);
    CRect rect;
    GetWindowRect(&rect);
    // On a screen 1920 wide, a window 800 wide gets left = (1920 - 800) / 2 = 560.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - rect.Width()) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - rect.Height()) / 2;
    (void)SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

BOOL COptionsDlg::OnInitDialog()
{
    // The pages first: each loads its controls from the live settings as it is made.
    for (int i = 0; i < kPageCount; ++i)
        if (auto* page =
                dynamic_cast<COptionsPageBase*>(m_pageWindows[static_cast<std::size_t>(i)]))
            if (!page->CreatePage(*this))
            {
                // A page that could not be made is cleared in both arrays, so later loops skip it
                // and it gets no tab.
                m_pages[static_cast<std::size_t>(i)] = nullptr;
                m_pageWindows[static_cast<std::size_t>(i)] = nullptr;
            }
    // The base class's data exchange attaches m_tabs, which the adaptor needs next.
    CDialogEx::OnInitDialog();
    m_adaptor.Attach(&m_tabs, this, kPlaceholder, FALSE);
    int tabs = 0;
    for (int i = 0; i < kPageCount; ++i)
        if (CDialog* page = m_pageWindows[static_cast<std::size_t>(i)])
        {
            m_adaptor.AddPage(LoadResStringOr(kPageTitles[i].id, kPageTitles[i].text), page);
            // Tabs are numbered without gaps: if page 1 is missing, page 2 gets tab 1. Page and
            // tab numbers must therefore be converted through m_tabOfPage.
            m_tabOfPage[static_cast<std::size_t>(i)] = tabs++;
        }
    if (GetPage(m_currentPage) == nullptr)
        m_currentPage = 0;
    if (m_tabOfPage[static_cast<std::size_t>(m_currentPage)] >= 0)
        m_adaptor.SelectPage(m_tabOfPage[static_cast<std::size_t>(m_currentPage)]);
    TakeCopy();
    return TRUE;
}

void COptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    // The first exchange runs during OnInitDialog, before the adaptor has any pages.
    if (m_adaptor.GetPageCount() > 0)
        m_adaptor.DoDataExchange(pDX, TRUE);
    DDX_Control(pDX, kTabs, m_tabs);
    DDX_Check(pDX, kPreview, m_preview);
}

// Without a profile this returns early and leaves the flags as they are.
void COptionsDlg::TakeCopy()
{
    if (!m_services.profile)
        return;
    if (!m_copy)
        m_copy = std::make_unique<quenvale::CAppProfile>();
    m_copy->CopyFrom(*m_services.profile);
    m_applied = 0;
    m_pending = 0;
}

LRESULT COptionsDlg::OnAdaptorPageChanged(WPARAM wParam, LPARAM /*lParam*/)
{
    // The message carries a tab number, which is looked up backwards to find the page slot.
    for (int i = 0; i < kPageCount; ++i)
        if (m_tabOfPage[static_cast<std::size_t>(i)] == static_cast<int>(wParam))
            m_currentPage = i;
    return 0;
}

void COptionsDlg::ShowPage(int page, int subPage)
{
    if (page >= 0 && page < kPageCount && GetPage(page))
        m_currentPage = page;
    if (m_currentPage == kPageStreamlines && subPage >= 0 && m_pageStreamlines.GetSafeHwnd())
        m_pageStreamlines.ShowSubPage(subPage);
    if (const int tab = m_tabOfPage[static_cast<std::size_t>(m_currentPage)]; tab >= 0)
        m_adaptor.SelectPage(tab);
    // Loading overwrites what the controls held, so edits not yet stored are lost here.
    for (IOptionsDlgPage* each : m_pages)
        if (each)
            each->Load();
    SetFocus();
    Invalidate();
}

void COptionsDlg::OnPageChanged(IOptionsDlgPage* page)
{
    if (!IsPreview())
    {
        m_pending = 1;
        return;
    }
    // A null page has already written its settings and told the views, so only the flag is left to
    // set.
    if (page)
    {
        page->Store();
        page->Apply();
    }
    m_applied = 1;
}

// Moves what waits in the controls into the settings. Each page stores before it applies, so its
// views find the new values.
void COptionsDlg::StoreAndApplyAll()
{
    for (IOptionsDlgPage* page : m_pages)
        if (page)
        {
            page->Store();
            page->Apply();
        }
}

// For use when the profile itself has just been replaced: it does not store, as the controls could
// overwrite the new settings with old values.
void COptionsDlg::ApplyAllInOneBatch()
{
    CPlot3DDoc* doc = m_services.document;
    if (doc)
        doc->BeginUpdate();
    for (IOptionsDlgPage* page : m_pages)
        if (page)
            page->Apply();
    if (doc)
        doc->EndUpdate(true);
}

void COptionsDlg::OnPreview()
{
    m_preview = IsDlgButtonChecked(kPreview) == BST_CHECKED ? 1 : 0;
    // Switching Preview on catches up on waiting changes; switching it off takes nothing back, and
    // m_applied stays set for Cancel.
    if (m_preview && m_pending)
    {
        StoreAndApplyAll();
        m_applied = 1;
        m_pending = 0;
    }
}

void COptionsDlg::OnReset()
{
    if (!m_services.profile)
        return;
    // The pages can load only from the live profile, so it takes the defaults even with Preview
    // off, until the controls have read them.
    m_services.profile->ResetDefaults();
    for (IOptionsDlgPage* page : m_pages)
        if (page)
            page->Load();
    if (!IsPreview())
    {
        // The defaults wait in the controls until OK.
        m_pending = 1;
        // Puts the settings back from the copy; the controls keep the defaults, and m_pending
        // makes OK store them.
        if (m_copy)
            m_services.profile->CopyFrom(*m_copy);
        return;
    }
    m_applied = 1;
    ApplyAllInOneBatch();
}

void COptionsDlg::OnOK()
{
    // With Preview on, reported changes are already in the settings, so only pending ones need
    // storing.
    if (m_pending)
        StoreAndApplyAll();
    // What OK confirmed is what a later Cancel keeps.
    TakeCopy();
    // The base class is not called: its OnOK ends a modal dialog, while this window is only hidden
    // for reuse.
    ShowWindow(SW_HIDE);
}

void COptionsDlg::OnCancel()
{
    // Changes that are only pending never reached the settings, so there is nothing to restore for
    // them.
    if (m_applied && m_copy && m_services.profile)
    {
        m_services.profile->CopyFrom(*m_copy);
        ApplyAllInOneBatch();
    }
    // Nothing is left to take back: the controls are loaded again when the window shows.
    m_applied = 0;
    m_pending = 0;
    ShowWindow(SW_HIDE);
}

void COptionsDlg::OnHelp()
{
    // Help depends on the page shown, so the command is passed on to it.
    if (CDialog* page = GetPage(m_currentPage))
        page->SendMessage(WM_COMMAND, ID_HELP, 0);
}

bool COptionsDlg::IsShown() const
{
    return GetSafeHwnd() && (GetStyle() & WS_VISIBLE) != 0;
}

void COptionsDlg::Hide()
{
    ShowWindow(SW_HIDE);
}

void COptionsDlg::Show(int page, int subPage)
{
    if (!GetSafeHwnd())
        return;
    // The copy is taken before the user can change anything, so a later Cancel returns to this
    // moment.
    TakeCopy();
    ShowWindow(SW_SHOW);
    ShowPage(page, subPage);
}
