// CAppDocumentHost: the application's side of the project document's commands: the usage
// counts in the profile, the optimiser dialog's state, the remembered choices of the drop-down
// menus, the main window that takes posted commands, the delete confirmation and the model
// clipboard's format, the questions (none in command-file mode), the solver runs, and the
// running picture on the main toolbar.
#pragma once

#include "document/IDocumentHost.h"

class CAppObj;
class CToolBarBase;

class CAppDocumentHost : public IDocumentHost
{
public:
    explicit CAppDocumentHost(CAppObj& app) : m_app(app) {}

    void CountCommandUse(UINT id) override;
    bool IsOptCenterOpen() const override;
    int GetLastMenuChoice(int group) const override;
    void SetLastMenuChoice(int group, int commandId) override;
    bool PostCommand(UINT id) override;
    UINT GetObjectClipboardFormat() const override;
    bool Confirm(EDocConfirm question) override;
    bool WriteViewPicture(CSorvikDoc& document, const CString& path) override;
    bool ShowStlImportWnd(CSorvikDoc& document, bool stl) override;
    bool CanImportIdf() const override;
    bool RunIdfImport(CSorvikDoc& document, ObjRefHolder<CGroupObj>& group) override;
    bool ChooseReportFile(CString& path, int& kind) override;
    int ShowMessageBox(const CString& text, UINT type) override;
    CWnd* GetFocusFrameWnd() const override;
    bool IsSolverRunning() const override;
    bool HasSolverPrograms() const override;
    bool HasViewerProgram() const override;
    CString GetRunPlotPath(const CSorvikDoc& document) const override;
    bool StartViewer(const CString& path) override;
    int StartSolver(CSorvikDoc& document) override;
    TSolverInputOptions GetSolverInputOptions() const override;
    bool IsSilentRun() const override;
    std::vector<CString> GetModifiedTextureLibraries(const std::vector<CString>& names) override;
    bool SaveTextureLibrary(const CString& name) override;
    bool HasMainToolBar() const override;
    bool GetMainToolBarImage(UINT command, int& image) const override;
    void SetMainToolBarImage(UINT command, int image) override;

private:
    CToolBarBase* GetMainToolBar() const;

    CAppObj& m_app;
};
