// CGlobalSettingsDlg: the sheet's pages, its life as a modeless window and unit changes.
#include "dialogs/editing/CGlobalSettingsDlg.h"

#include "dialogs/editing/CGSEnvPage.h"
#include "dialogs/editing/CGSFlowPage.h"
#include "dialogs/editing/CGSHeatPage.h"
#include "dialogs/editing/CGSMediumPage.h"
#include "dialogs/editing/GlobalSettingsIds.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "ui/IDialogServices.h"
#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"

// Runs the settings sheet from the opener's call to its own deletion. The constructor makes four
// pages over the same settings object, and the opener then creates the window and hands the sheet
// out. A unit change goes through the sheet in two halves: fields are saved in the old unit, then
// labels and fields are shown in the new one. When the window goes, OnDestroy records the page and
// tells the document, and PostNcDestroy deletes the sheet.
IMPLEMENT_DYNAMIC(CGlobalSettingsDlg, CPropertySheet)

BEGIN_MESSAGE_MAP(CGlobalSettingsDlg, CPropertySheet)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
/// The page the last sheet closed on, for this program run only.
int g_lastPage = 0;
} // namespace

int CGlobalSettingsDlg::GetLastPage()
{
    return g_lastPage;
}

void CGlobalSettingsDlg::SetLastPage(int page)
{
    g_lastPage = page;
}

CGlobalSettingsDlg::CGlobalSettingsDlg(CSorvikDoc* document, CWnd* parent)
    : CPropertySheet(LoadResString(gs::kCaption), parent, 0), m_pDocument(document),
      m_pSettings(document->GetGlobalSettingsObject())
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_pEnvPage = std::make_unique<CGSEnvPage>(m_pSettings, this);
    m_pMediumPage = std::make_unique<CGSMediumPage>(m_pSettings, this);
    m_pFlowPage = std::make_unique<CGSFlowPage>(m_pSettings, this);
    m_pHeatPage = std::make_unique<CGSHeatPage>(m_pSettings, this, document);
    // The order of these calls fixes the page numbers that g_lastPage and the opener's startPage
    // use: 0 environment, 1 fluid, 2 flow, 3 heat.
    AddPage(m_pEnvPage.get());
    AddPage(m_pMediumPage.get());
    AddPage(m_pFlowPage.get());
    AddPage(m_pHeatPage.get());
    (void)SetActivePage(g_lastPage);
    m_bVacuum = m_pSettings->nMediumType == CGlobalSettings::kVacuum;
}

CGlobalSettingsDlg::~CGlobalSettingsDlg()
{
    if (m_pDeleted)
        *m_pDeleted = true;
    // The members die before the base class does, so the pages are taken out of the sheet while
    // they still exist; the base would otherwise be left with pointers to destroyed pages.
    while (GetPageCount() > 0)
        RemovePage(0);
}

BOOL CGlobalSettingsDlg::CreateModeless(CWnd* parent)
{
    return CreateSheet(parent, TRUE);
}

void CGlobalSettingsDlg::EnableFlowPage(bool enable)
{
    m_pFlowPage->EnablePage(enable);
}

void CGlobalSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    const BOOL save = pDX->m_bSaveAndValidate;
    for (CGSPageBase* page : {static_cast<CGSPageBase*>(m_pEnvPage.get()),
                              static_cast<CGSPageBase*>(m_pMediumPage.get()),
                              static_cast<CGSPageBase*>(m_pFlowPage.get()),
                              static_cast<CGSPageBase*>(m_pHeatPage.get())})
    {
        // Only pages the user has seen save; every page with a window loads, so that a page
        // shown later shows the current unit.
        if (!page->GetSafeHwnd() || (save && !page->WasShown()))
            continue;
        if (!page->UpdateData(save))
            pDX->Fail();
    }
}

void CGlobalSettingsDlg::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CGlobalSettingsDlg::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    // The labels change before the fields are shown again, so number and unit agree once this
    // returns.
    m_pEnvPage->UpdateUnitLabels();
    m_pMediumPage->UpdateUnitLabels();
    m_pFlowPage->UpdateUnitLabels();
    m_pHeatPage->UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

void CGlobalSettingsDlg::OnDestroy()
{
    // The index is read while the window still exists. A negative one means no active page, and
    // the page remembered earlier stays.
    if (GetActiveIndex() >= 0)
        g_lastPage = GetActiveIndex();
    if (IsModelessSheet() && m_pDocument)
        m_pDocument->OnGlobalSettingsClosed();
}

void CGlobalSettingsDlg::PostNcDestroy()
{
    CPropertySheet::PostNcDestroy();
    // This is the last call for the window, so nothing may touch the object afterwards. A sheet
    // run modally belongs to its caller and is not deleted here.
    if (IsModelessSheet())
        delete this;
}

CPropertySheet* CGlobalSettingsOpener::OpenGlobalSettings(CSorvikDoc* document, CWnd* parent,
                                                          int startPage)
{
    if (!document || !document->GetGlobalSettingsObject())
        return nullptr;
    if (startPage != -1)
        CGlobalSettingsDlg::SetLastPage(startPage);
    auto* sheet = new CGlobalSettingsDlg(document, parent);
    // CreateModeless can fail after the window was made and destroyed again, and PostNcDestroy has
    // then deleted the sheet. The destructor reports that through this local, which avoids a
    // second delete.
    bool deleted = false;
    sheet->m_pDeleted = &deleted;
    if (sheet->CreateModeless(parent))
    {
        // The flag lives on this function's stack, so the sheet must forget it before the function
        // returns.
        sheet->m_pDeleted = nullptr;
        return sheet;
    }
    // A window that was made and went again has deleted the sheet already.
    if (!deleted)
        delete sheet;
    return nullptr;
}
