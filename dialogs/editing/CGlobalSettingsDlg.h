// CGlobalSettingsDlg: the modeless "Global Settings" sheet over the document's one
// CGlobalSettings: environment, fluid, flow and heat transfer. Each page keeps working copies
// and writes them back on OK; the sheet remembers for the program run the page it closed on,
// tells the document when its window goes and deletes itself.
#pragma once

#include "document/IGlobalSettingsSheet.h"

#include "foundation/dialogs/IUnitLabelListener.h"
#include "platform/window/CPropertySheet.h"

#include <memory>

class CGlobalSettings;
class CGSEnvPage;
class CGSFlowPage;
class CGSHeatPage;
class CGSMediumPage;
class CGSPageBase;
class CSorvikDoc;

class CGlobalSettingsDlg : public CPropertySheet, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CGlobalSettingsDlg)

public:
    CGlobalSettingsDlg(CSorvikDoc* document, CWnd* parent);
    ~CGlobalSettingsDlg() override;

    /// Makes the window modeless, with OK and Cancel; the sheet then deletes itself when its
    /// window goes.
    BOOL CreateModeless(CWnd* parent);

    /// The page the last sheet of this program run closed on; new sheets start there.
    static int GetLastPage();
    static void SetLastPage(int page);

    CSorvikDoc* GetDocument() const { return m_pDocument; }
    CGlobalSettings* GetSettings() const { return m_pSettings; }
    bool IsVacuum() const { return m_bVacuum; }
    void SetVacuum(bool vacuum) { m_bVacuum = vacuum; }
    /// The Fluid page switches the Flow page off for vacuum.
    void EnableFlowPage(bool enable);

    CGSEnvPage& GetEnvPage() const { return *m_pEnvPage; }
    CGSMediumPage& GetMediumPage() const { return *m_pMediumPage; }
    CGSFlowPage& GetFlowPage() const { return *m_pFlowPage; }
    CGSHeatPage& GetHeatPage() const { return *m_pHeatPage; }

    /// Every page that was shown saves its fields (in the old unit).
    void OnUnitsChanging() override;
    /// The application hears of it; the pages refresh their labels and show their fields again.
    void OnUnitsChanged() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CSorvikDoc* m_pDocument;
    CGlobalSettings* m_pSettings;
    std::unique_ptr<CGSEnvPage> m_pEnvPage;
    std::unique_ptr<CGSMediumPage> m_pMediumPage;
    std::unique_ptr<CGSFlowPage> m_pFlowPage;
    std::unique_ptr<CGSHeatPage> m_pHeatPage;
    bool m_bVacuum = false;
    /// Set while the opener waits for the window: tells it that the sheet deleted itself.
    bool* m_pDeleted = nullptr;
    friend class CGlobalSettingsOpener;
};

/// Opens the sheet for the document's command (the application registers it).
class CGlobalSettingsOpener : public IGlobalSettingsSheet
{
public:
    /// A new modeless sheet on `startPage` (-1: the last page); null when its window could not
    /// be made.
    CPropertySheet* OpenGlobalSettings(CSorvikDoc* document, CWnd* parent,
                                       int startPage) override;
};
