// CSolverSettingsDlg: the modal "Solver Settings" sheet over the document's one
// CSolverSettings: steady or transient run, the result files, the solver selection and, after
// Ctrl+Shift+H, the multigrid pages of pressure and temperature and the listing file. Each page
// keeps working copies and writes them back on OK; the sheet remembers for the program run the
// page it closed on.
#pragma once

#include "document/ISolverSettingsSheet.h"

#include "foundation/dialogs/IUnitLabelListener.h"
#include "platform/window/CPropertySheet.h"

#include <memory>

class CSolverSettings;
class CSorvikDoc;
class CSSAMGPage;
class CSSListingPage;
class CSSPlotPage;
class CSSRestartPage;
class CSSSolMethodPage;
class CSSSteadyPage;

class CSolverSettingsDlg : public CPropertySheet, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CSolverSettingsDlg)

public:
    CSolverSettingsDlg(CSorvikDoc* document, CWnd* parent);
    ~CSolverSettingsDlg() override;

    /// The page the last sheet of this program run closed on; new sheets start there. The
    /// objects manager sets it before it asks for the sheet.
    static int GetLastPage();
    static void SetLastPage(int page);

    CSorvikDoc* GetDocument() const { return m_pDocument; }
    CSSSteadyPage& GetSteadyPage() const { return *m_pSteadyPage; }
    CSSSolMethodPage& GetSolMethodPage() const { return *m_pSolMethodPage; }
    CSSPlotPage& GetPlotPage() const { return *m_pPlotPage; }
    CSSRestartPage& GetRestartPage() const { return *m_pRestartPage; }
    CSSAMGPage& GetAmgPage(int equation) const;
    CSSListingPage& GetListingPage() const { return *m_pListingPage; }

    /// Adds "p AMG", "T AMG" and "Listing File" once; FALSE when they were there already.
    BOOL AddHiddenPages();
    bool HiddenPagesAdded() const { return m_bHiddenAdded; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// The Steady/Transient page saves its fields (in the old unit).
    void OnUnitsChanging() override;
    /// The application hears of it; the page's labels and fields show the new unit.
    void OnUnitsChanged() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CSorvikDoc* m_pDocument;
    std::unique_ptr<CSSSteadyPage> m_pSteadyPage;
    std::unique_ptr<CSSSolMethodPage> m_pSolMethodPage;
    std::unique_ptr<CSSPlotPage> m_pPlotPage;
    std::unique_ptr<CSSRestartPage> m_pRestartPage;
    std::unique_ptr<CSSListingPage> m_pListingPage;
    std::unique_ptr<CSSAMGPage> m_pAmgPages[2];
    bool m_bHiddenAdded = false;
};

/// Makes the sheet for the document's command (the application registers it).
class CSolverSettingsOpener : public ISolverSettingsSheet
{
public:
    std::unique_ptr<CPropertySheet> CreateSolverSettings(CSorvikDoc* document, CWnd* parent,
                                                         int startPage) override;
};
