// The settings sheets' document commands.
#include "dialogs/editing/CSettingsCommands.h"

#include "document/CDocWindows.h"
#include "document/CSorvikDoc.h"
#include "document/IGlobalSettingsSheet.h"
#include "document/ISolverSettingsSheet.h"

#include "foundation/CommandIds.h"

#include "platform/window/CPropertySheet.h"

#include <memory>

// Routes two command ids to the settings sheets and ignores other ids. Both paths take the
// requested page from the document's windows, then look for a sheet already registered there
// before they create one. The global sheet is registered and left open when the call returns,
// while the solver sheet is registered only as long as its modal loop runs.
void CSettingsCommands::Execute(CSorvikDoc& doc, UINT id)
{
    if (id == ID_PACKAGE_GLOBCOND)
        OpenGlobalSettings(doc);
    else if (id == ID_SOLVER_SETTINGS)
        RunSolverSettings(doc);
}

void CSettingsCommands::OpenGlobalSettings(CSorvikDoc& doc)
{
    CDocWindows& windows = doc.GetWindows();
    const int page = windows.GetSettingsPageRequest();
    // The request is used up at once, so a later command does not jump to an old page; -1 means
    // none.
    windows.SetSettingsPageRequest(-1);
    if (CPropertySheet* open = windows.GetGlobalSettingsDlg())
    {
        (void)open->SetActiveWindow();
        if (page != -1)
            (void)open->SetActivePage(page);
        return;
    }
    // Properties stays shut while the sheet edits the settings.
    doc.SetObjectEditOpen(true);
    windows.SetGlobalSettingsDlg(TRegistry<IGlobalSettingsSheet>::Get().OpenGlobalSettings(
        &doc, doc.GetDialogParent(), page));
    // Without a window nothing would ever clear the flag, and Properties would stay dead.
    if (!windows.GetGlobalSettingsDlg())
        doc.SetObjectEditOpen(false);
}

void CSettingsCommands::RunSolverSettings(CSorvikDoc& doc)
{
    CDocWindows& windows = doc.GetWindows();
    const int page = windows.GetSettingsPageRequest();
    windows.SetSettingsPageRequest(-1);
    if (CPropertySheet* running = windows.GetSolverSettingsDlg())
    {
        (void)running->ShowWindow(SW_SHOW);
        return;
    }
    std::unique_ptr<CPropertySheet> sheet =
        TRegistry<ISolverSettingsSheet>::Get().CreateSolverSettings(&doc, doc.GetDialogParent(),
                                                                    page);
    if (!sheet)
        return;
    // The registration does not own the sheet, so it is cleared before the unique_ptr destroys it.
    windows.SetSolverSettingsDlg(sheet.get());
    const INT_PTR result = sheet->DoModal();
    windows.SetSolverSettingsDlg(nullptr);
    if (result == IDOK)
        doc.SetModifiedFlag(TRUE);
}
