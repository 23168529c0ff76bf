// CPrefGeneralPage: the program behaviour switches and numbers of the profile.
#include "app/CPrefGeneralPage.h"

#include "app/CAppProfile.h"
#include "app/PreferencesIds.h"

#include "document/CSorvikDoc.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/window/DDX.h"

// Moves the start-up, saving, undo and display options between the profile and the page's
// controls. Values pass from the profile into members and through DoDataExchange into the
// controls; OK takes the same path back, so the profile changes only after the whole page has been
// read without a failure. The document, if there is one, is then notified, with a stronger hint
// when large model rendering was switched. Meanwhile the autosave period follows the state of its
// check box.
IMPLEMENT_DYNAMIC(CPrefGeneralPage, CPrefUtilPage)

BEGIN_MESSAGE_MAP(CPrefGeneralPage, CPrefUtilPage)
    ON_BN_CLICKED(pref::IDC_AUTOSAVE, OnAutosave)
END_MESSAGE_MAP()

namespace
{
constexpr int kAutosaveControls[] = {pref::IDC_AUTOSAVE_PERIOD, pref::IDC_AUTOSAVE_PERIOD_LABEL,
                                     -1};
/// The hint of a large-model-rendering switch: the views build their model data again.
constexpr std::uint64_t kHintRenderingSwitched = kHintViewOptions | kHintModeChanged;
} // namespace

CPrefGeneralPage::CPrefGeneralPage(CAppProfile* profile, CSorvikDoc* document)
    : CPrefUtilPage(pref::kGeneralTemplate, profile, document)
{
    LoadFromProfile();
}

void CPrefGeneralPage::LoadFromProfile()
{
    const TMiscSettings& m = m_pProfile->m_misc;
    m_showSplash = m.bShowSplash;
    m_openLast = m.bOpenLastProject;
    m_backup = m.bBackupFiles;
    // The profile stores the opposite sense: bNoRunCopy 1 gives 0 here, an unticked box, and OnOK
    // turns it back.
    m_runCopy = m.bNoRunCopy ? 0 : 1;
    m_autosave = m.bAutosave;
    m_autosavePeriod = m.nAutosavePeriod;
    m_undoDepth = m.nUndoDepth;
    m_libraryUndoDepth = m.nLibraryUndoDepth;
    m_showReferencePoint = m.bShowReferencePoint;
    m_largeModel = m.bLargeModelRendering;
    m_reverseWheel = m.bReverseMouseWheel;
    m_autoUpdateCheck = m.bAutoUpdateCheck;
    m_loadedLargeModel = m_largeModel;
    // Goes by the member, not the box: on a Reset the box still shows the old state until the
    // UpdateData(FALSE) that follows.
    EnableDlgItems(GetSafeHwnd(), kAutosaveControls, m_autosave != 0);
}

BOOL CPrefGeneralPage::OnInitDialog()
{
    LoadFromProfile();
    CPrefUtilPage::OnInitDialog();
    // Must come after the base class has filled the box, since OnAutosave reads the control.
    OnAutosave();
    return TRUE;
}

void CPrefGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefUtilPage::DoDataExchange(pDX);
    DDX_Check(pDX, pref::IDC_SHOW_SPLASH, m_showSplash);
    DDX_Check(pDX, pref::IDC_OPEN_LAST, m_openLast);
    DDX_Check(pDX, pref::IDC_BACKUP, m_backup);
    DDX_Check(pDX, pref::IDC_RUN_COPY, m_runCopy);
    DDX_Check(pDX, pref::IDC_AUTOSAVE, m_autosave);
    DDX_Text(pDX, pref::IDC_AUTOSAVE_PERIOD, m_autosavePeriod);
    DDX_Text(pDX, pref::IDC_UNDO_DEPTH, m_undoDepth);
    DDX_Text(pDX, pref::IDC_LIBRARY_UNDO_DEPTH, m_libraryUndoDepth);
    DDX_Check(pDX, pref::IDC_SHOW_REFERENCE_POINT, m_showReferencePoint);
    DDX_Check(pDX, pref::IDC_LARGE_MODEL, m_largeModel);
    DDX_Check(pDX, pref::IDC_REVERSE_WHEEL, m_reverseWheel);
    DDX_Check(pDX, pref::IDC_AUTO_UPDATE_CHECK, m_autoUpdateCheck);
}

void CPrefGeneralPage::OnAutosave()
{
    // Reads the box because a click does not touch m_autosave, which is stale until the next
    // UpdateData.
    EnableDlgItems(GetSafeHwnd(), kAutosaveControls,
                   IsDlgButtonChecked(pref::IDC_AUTOSAVE) == BST_CHECKED);
}

void CPrefGeneralPage::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    TMiscSettings& m = m_pProfile->m_misc;
    m.bShowSplash = m_showSplash;
    m.bOpenLastProject = m_openLast;
    m.bBackupFiles = m_backup;
    m.bNoRunCopy = m_runCopy ? 0 : 1;
    m.bAutosave = m_autosave;
    m.nAutosavePeriod = m_autosavePeriod;
    m.nUndoDepth = m_undoDepth;
    m.nLibraryUndoDepth = m_libraryUndoDepth;
    m.bShowReferencePoint = m_showReferencePoint;
    m.bLargeModelRendering = m_largeModel;
    m.bReverseMouseWheel = m_reverseWheel;
    m.bAutoUpdateCheck = m_autoUpdateCheck;
    if (!m_pDocument)
        return;
    // A switch counts only when the document has preprocessing data; going from 0 to 1 without it
    // sends the plain view hint.
    const bool switched =
        m_largeModel != m_loadedLargeModel && m_pDocument->GetCurrentPreprocData() != nullptr;
    m_pDocument->NotifyUpdate(nullptr, switched ? kHintRenderingSwitched : kHintViewOptions,
                              nullptr);
    // Reset calls OnOK too and leaves the sheet open, so the next comparison must start from the
    // value just saved.
    m_loadedLargeModel = m_largeModel;
}
