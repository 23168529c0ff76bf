// CPrefGeneralPage: the "General" page of the Options sheet: start-up, saving, undo depths,
// the reference point, large model rendering, the mouse wheel and the update check.
#pragma once

#include "app/CPreferencesDlg.h"

class CPrefGeneralPage : public CPrefUtilPage
{
    DECLARE_DYNAMIC(CPrefGeneralPage)

public:
    CPrefGeneralPage(CAppProfile* profile, CSorvikDoc* document);

    void LoadFromProfile() override;
    /// The fields into the profile; the document hears of it (hint 1, or 0x81 when large model
    /// rendering was switched). Nothing when a field fails.
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAutosave();

    DECLARE_MESSAGE_MAP()

private:
    int m_showSplash = 1;
    int m_openLast = 0;
    int m_backup = 1;
    /// Shown as "create the run copy": the inverse of the stored no-run-copy value.
    int m_runCopy = 1;
    int m_autosave = 1;
    int m_autosavePeriod = 600;
    int m_undoDepth = 100;
    int m_libraryUndoDepth = 0;
    int m_showReferencePoint = 0;
    int m_largeModel = 0;
    int m_reverseWheel = 0;
    int m_autoUpdateCheck = 1;
    /// The large-model-rendering value as loaded.
    int m_loadedLargeModel = 0;
};
