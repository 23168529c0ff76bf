// The application's side of the project document's commands.
#include "app/CAppDocumentHost.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CProjPanelView.h"

#include "app/frame/CToolBarBase.h"
#include "app/frame/CWriteReportDlg.h"
#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/dialog/CIdfImportDlg.h"
#include "views/model3d/C3DView.h"

#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CGroupObj.h"

#include "platform/window/CWnd.h"
#include "platform/window/WindowMessages.h"

// Carries out the project document's requests through the application object, which owns the
// profile, main window, solver runs and textures used here. The main window is looked up on each
// call and may be absent or of another type; such requests then report false, null or nothing
// done. Dialog calls write the caller's output after the user accepts. Batch mode counts as a
// silent run, in which the report file question is not asked.
void CAppDocumentHost::CountCommandUse(UINT id)
{
    m_app.CountCommandUse(id);
}

bool CAppDocumentHost::IsOptCenterOpen() const
{
    return m_app.IsOptCenterOpen();
}

int CAppDocumentHost::GetLastMenuChoice(int group) const
{
    return m_app.GetProfile().GetLastMenuChoice(group);
}

void CAppDocumentHost::SetLastMenuChoice(int group, int commandId)
{
    m_app.GetProfile().SetLastMenuChoice(group, commandId);
}

bool CAppDocumentHost::PostCommand(UINT id)
{
    CWnd* main = m_app.GetUiMainWnd();
    if (!main)
        return false;
    // The command is posted, so it runs later from the message loop, after this call has returned.
    // True means only that there was a main window to post to.
    main->PostMessage(WM_COMMAND, id, 0);
    return true;
}

bool CAppDocumentHost::WriteViewPicture(CSorvikDoc& document, const CString& path)
{
    auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetUiMainWnd());
    // The panels belong to the frame's active document, so a picture for another document is
    // refused and not taken from the wrong model.
    if (!frame || frame->GetActiveDocument() != &document)
        return false;
    // The first panel holding a 3D view decides: its result is returned even if writing fails, and
    // later panels are not tried.
    for (IPanelView* panel : frame->GetPanelViews())
        if (auto* projPanel = dynamic_cast<CProjPanelView*>(panel))
            if (auto* view = dynamic_cast<C3DView*>(&projPanel->GetView()))
                return view->WritePicture(path);
    return false;
}

bool CAppDocumentHost::ShowStlImportWnd(CSorvikDoc& document, bool stl)
{
    auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetUiMainWnd());
    if (!frame)
        return false;
    frame->ShowStlImportWnd(&document, stl ? TRUE : FALSE);
    return true;
}

bool CAppDocumentHost::CanImportIdf() const
{
    return m_app.GetIdfLoaderFactory() != nullptr;
}

bool CAppDocumentHost::RunIdfImport(CSorvikDoc& document, ObjRefHolder<CGroupObj>& group)
{
    // The services hold plain pointers to this converter, so it must outlive the wizard; both are
    // locals, and the wizard, declared later, is destroyed first.
    CTarrowConverter converter;
    converter.SetLibrary(m_app.GetConverterLibrary());
    TIdfImportServices services;
    services.lastFiles = &m_app.GetProfile().m_lastImportedIdfFiles;
    services.createLoader = m_app.GetIdfLoaderFactory();
    services.converter = &converter;
    services.tempFolder = m_app.GetPrivateTempFolder();
    services.units = &document.GetUnitsTable();
    services.document = &document;
    CIdfImportDlg wizard(m_app.GetUiMainWnd(), services);
    // A wizard closes with ID_WIZFINISH and not IDOK, so a test for IDOK would reject a completed
    // import.
    if (wizard.DoModal() != ID_WIZFINISH)
        return false;
    group = wizard.GetResult();
    // Finishing can still produce no group; the holder is then assigned empty and the import
    // counts as failed.
    return group.Get() != nullptr;
}

bool CAppDocumentHost::ChooseReportFile(CString& path, int& kind)
{
    if (IsSilentRun())
        return false;
    // The path and kind passed in are the dialog's starting values. They are replaced only on OK,
    // and an empty chosen path still yields false.
    CWriteReportDlg dialog(path, kind, m_app.GetUiMainWnd());
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    kind = dialog.GetReportFormat();
    return !path.IsEmpty();
}

UINT CAppDocumentHost::GetObjectClipboardFormat() const
{
    return m_app.GetObjectClipboardFormat();
}

bool CAppDocumentHost::Confirm(EDocConfirm question)
{
    switch (question)
    {
    case EDocConfirm::deleteObject:
        return m_app.ConfirmDeleteObject() != FALSE;
    case EDocConfirm::deleteSelected:
        return m_app.ConfirmDeleteSelected() != FALSE;
    case EDocConfirm::disableSelected:
        return m_app.ConfirmDisableSelected() != FALSE;
    case EDocConfirm::disableObject:
        return m_app.ConfirmDisableObject() != FALSE;
    }
    // Reached only by a value outside the listed questions, which counts as not confirmed.
    return false;
}

int CAppDocumentHost::ShowMessageBox(const CString& text, UINT type)
{
    return m_app.DoMessageBox(text, type);
}

CWnd* CAppDocumentHost::GetFocusFrameWnd() const
{
    return m_app.GetFocusFrameWnd();
}

bool CAppDocumentHost::IsSolverRunning() const
{
    return m_app.IsSolverRunning() != FALSE;
}

bool CAppDocumentHost::HasViewerProgram() const
{
    return !m_app.GetPrograms().GetViewerPath().IsEmpty();
}

CString CAppDocumentHost::GetRunPlotPath(const CSorvikDoc& document) const
{
    // Only the document the run belongs to gets a plot path; any other gets an empty string, so it
    // cannot pick up another project's results.
    return m_app.GetRunDocument() == &document ? m_app.GetSolverRuns().GetRun().GetPlotPath()
                                               : CString();
}

bool CAppDocumentHost::StartViewer(const CString& path)
{
    return m_app.GetPrograms().StartViewer(path);
}

bool CAppDocumentHost::HasSolverPrograms() const
{
    return m_app.GetPrograms().HasSolverPrograms();
}

int CAppDocumentHost::StartSolver(CSorvikDoc& document)
{
    return m_app.GetSolverRuns().StartSolver(document);
}

TSolverInputOptions CAppDocumentHost::GetSolverInputOptions() const
{
    // The profile's default minimum temperature is passed in at each call, so a changed preference
    // applies to the next request.
    return m_app.GetSolverRuns().GetSolverInputOptions(
        m_app.GetProfile().m_defaults.m_fMinAllowedTemperature);
}

bool CAppDocumentHost::IsSilentRun() const
{
    return m_app.IsBatchRunning() != FALSE;
}

CToolBarBase* CAppDocumentHost::GetMainToolBar() const
{
    auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetUiMainWnd());
    return frame ? frame->GetToolBars().GetMainToolBar() : nullptr;
}

bool CAppDocumentHost::HasMainToolBar() const
{
    return GetMainToolBar() != nullptr;
}

bool CAppDocumentHost::GetMainToolBarImage(UINT command, int& image) const
{
    const CToolBarBase* toolBar = GetMainToolBar();
    // A missing toolbar and a missing button both become -1, so one test covers them and image
    // stays untouched.
    const int index = toolBar ? toolBar->FindCommandButton(command) : -1;
    if (index < 0)
        return false;
    image = toolBar->GetButtonImage(index);
    return true;
}

void CAppDocumentHost::SetMainToolBarImage(UINT command, int image)
{
    if (CToolBarBase* toolBar = GetMainToolBar())
        (void)toolBar->SetCommandImage(command, image);
}

// Keeps the order of the names asked for, and leaves out a name whose library is not found. With
// no texture container the list is empty.
std::vector<CString>
CAppDocumentHost::GetModifiedTextureLibraries(const std::vector<CString>& names)
{
    std::vector<CString> modified;
    const CTexturesLibsContainer* textures = m_app.GetTextures().GetContainer();
    for (const CString& name : names)
    {
        const CTexturesLib* library = textures ? textures->FindLibrary(name) : nullptr;
        if (library && library->IsModified())
            modified.push_back(name);
    }
    return modified;
}

bool CAppDocumentHost::SaveTextureLibrary(const CString& name)
{
    CTexturesLibsContainer* textures = m_app.GetTextures().GetContainer();
    CTexturesLib* library = textures ? textures->FindLibrary(name) : nullptr;
    // A non-null library implies a non-null container, because the lookup above goes through it;
    // that is why textures needs no test of its own.
    return library && textures->SaveLibrary(library);
}
