// The IDF import wizard: its three pages in order and its result.
#include "exchange/model/dialog/CIdfImportDlg.h"

#include "exchange/model/dialog/CIdfImportFilesPage.h"
#include "exchange/model/dialog/CIdfImportProgressPage.h"
#include "exchange/model/dialog/CIdfImportSettingsPage.h"

#include "model/tree/CGroupObj.h"

#include "platform/CStringTable.h"

// Runs three pages as one wizard that owns them and carries the services in and the built group
// out.
IMPLEMENT_DYNAMIC(CIdfImportDlg, CPropertySheet)

CIdfImportDlg::CIdfImportDlg(CWnd* pParent, const TIdfImportServices& services)
    : CPropertySheet(LoadResStringOr(kCaptionId, "IDF Import"), pParent), m_services(services),
      m_filesPage(std::make_unique<CIdfImportFilesPage>(services.lastFiles)),
      m_progressPage(std::make_unique<CIdfImportProgressPage>(services.createLoader)),
      m_settingsPage(std::make_unique<CIdfImportSettingsPage>(*this))
{
    SetWizardMode();
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(m_filesPage.get());
    AddPage(m_progressPage.get());
    AddPage(m_settingsPage.get());
}

CIdfImportDlg::~CIdfImportDlg()
{
    // The sheet must let go of the pages here, because the unique_ptr members destroy them before
    // the base class destructor runs.
    while (GetPageCount() > 0)
        RemovePage(0);
}

ObjRefHolder<CGroupObj> CIdfImportDlg::GetResult() const
{
    return m_result;
}

void CIdfImportDlg::SetResult(CGroupObj* group)
{
    // The holder keeps the group alive after the builder's local holder is gone; a second call
    // replaces the first result.
    m_result = ObjRefHolder<CGroupObj>(group);
}
