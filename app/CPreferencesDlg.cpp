// CPreferencesDlg: the Options sheet's pages, its Reset and the remembered page.
#include "app/CPreferencesDlg.h"

#include "app/CAppObj.h"
#include "app/CAppProfile.h"
#include "app/CPrefColorsPage.h"
#include "app/CPrefDefaultPage.h"
#include "app/CPrefGeneralPage.h"
#include "app/CPrefSnapPage.h"
#include "app/CPrefWarningsPage.h"
#include "app/PreferencesIds.h"

#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"

// Builds the Options sheet, owns its pages and runs it modally. The pages work directly on the
// profile and the document's project settings, not on a copy, so a Reset writes the defaults there
// at once and then reloads the pages that have a window. The index of the active page is kept when
// the sheet is destroyed and opens the next one.
IMPLEMENT_DYNAMIC(CPrefUtilPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CPreferencesDlg, CPropertySheetWithControls)

BEGIN_MESSAGE_MAP(CPreferencesDlg, CPropertySheetWithControls)
    ON_WM_DESTROY()
    ON_COMMAND(pref::ID_PREF_RESET, OnReset)
END_MESSAGE_MAP()

namespace
{
/// The page the last sheet closed on, for this program run only.
int g_lastPreferencesPage = 0;

// Matched by position with the captions below; AddButtons gets their count, 4, separately.
constexpr int kButtonIds[] = {IDHELP, pref::ID_PREF_RESET, IDCANCEL, IDOK};
constexpr const char* kButtonCaptions[] = {"Help", "Reset", "Cancel", "OK"};
} // namespace

// Keeps both pointers as given. The pages test the document for null but use the profile
// unchecked.
CPrefUtilPage::CPrefUtilPage(UINT nIDTemplate, CAppProfile* profile, CSorvikDoc* document)
    : CPropertyPage(nIDTemplate), m_pProfile(profile), m_pDocument(document)
{
}

int CPreferencesDlg::GetLastPage()
{
    return g_lastPreferencesPage;
}

void CPreferencesDlg::SetLastPage(int page)
{
    g_lastPreferencesPage = page;
}

CPreferencesDlg::CPreferencesDlg(CAppProfile* profile, CSorvikDoc* document, CWnd* parent)
    : CPropertySheetWithControls(pref::kCaption, parent, static_cast<UINT>(g_lastPreferencesPage)),
      m_pProfile(profile), m_pDocument(document)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The order here is the tab order, and so the meaning of the remembered page index.
    m_pages.push_back(std::make_unique<CPrefGeneralPage>(profile, document));
    m_pages.push_back(std::make_unique<CPrefColorsPage>(profile, document));
    m_pages.push_back(std::make_unique<CPrefWarningsPage>(profile, document));
    m_pages.push_back(std::make_unique<CPrefSnapPage>(profile, document));
    m_pages.push_back(std::make_unique<CPrefDefaultPage>(profile, document));
    for (const auto& page : m_pages)
        AddPage(page.get());
    AddButtons(4, kButtonIds, kButtonCaptions);
}

CPreferencesDlg::~CPreferencesDlg()
{
    // The sheet must let go of the pages first: m_pages frees them before the base class
    // destructor runs.
    while (GetPageCount() > 0)
        RemovePage(0);
}

void CPreferencesDlg::OnDestroy()
{
    if (GetActiveIndex() >= 0)
        g_lastPreferencesPage = GetActiveIndex();
}

void CPreferencesDlg::OnReset()
{
    for (const auto& page : m_pages)
    {
        // A page never shown has no controls to read.
        if (page->GetSafeHwnd())
            page->OnOK();
    }
    m_pProfile->SetDefaults();
    if (m_pDocument && m_pDocument->GetProjectSettings())
        m_pDocument->GetProjectSettings()->SetDefaults();
    for (const auto& page : m_pages)
    {
        // Skipped pages miss nothing: those with values to show load them from the profile when
        // their window is created.
        if (!page->GetSafeHwnd())
            continue;
        // Members first, then controls; the other way round would show the old values again.
        page->LoadFromProfile();
        (void)page->UpdateData(FALSE);
    }
}

int RunPreferencesDialog(CSorvikDoc* document, CWnd* parent)
{
    CAppObj* app = GetAppObj();
    if (!app)
        return IDCANCEL;
    // May still be null afterwards, which the pages allow for.
    if (!document)
        document = app->GetCurrentDocument();
    CPreferencesDlg sheet(&app->GetProfile(), document, parent);
    return static_cast<int>(sheet.DoModal());
}
