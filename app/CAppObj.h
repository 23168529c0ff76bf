// CAppObj: the modeller's application object. It starts and ends the program (the private
// temporary folder, the instance count, the profile and units, the seams' registrations, the
// project document and the main window), owns the process-wide services (colours, fonts,
// textures, listener lists, the program log) and handles the commands no window handles.
#pragma once

#include "app/CActiveDocumentSource.h"
#include "app/CAppColorTable.h"
#include "app/CAppDocumentHost.h"
#include "app/CAppFontTable.h"
#include "app/CAppLibraryHost.h"
#include "app/CAppMaterialNames.h"
#include "app/CAppMenus.h"
#include "app/CAppProfile.h"
#include "app/CAppProjViewHost.h"
#include "app/CAppTextures.h"
#include "app/CCTDocManager.h"
#include "app/CCommandRoute.h"
#include "app/CInstanceCounter.h"
#include "app/CPrivateTempFolder.h"
#include "app/CProgramLog.h"
#include "app/CRunCommands.h"
#include "app/TUpdateServer.h"
#include "app/frame/CMainFrameLayout.h"
#include "app/frame/IFrameApp.h"

#include "app/CAppBatchQueueHost.h"
#include "app/CAppSolverRunHost.h"
#include "app/CCompanionPrograms.h"
#include "solver/run/CSolverRunControl.h"

#include "views/IMruPaintingHost.h"

#include "ui/IDialogServices.h"

#include "external/velmar/VelmarInterface.h"

#include "foundation/CUpdateListenerList.h"
#include "foundation/CommandIds.h"
#include "foundation/IUpdateListener.h"

#include "platform/CRecentFileList.h"
#include "platform/window/CWinApp.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAppObj;
class CChipsManager;
class CDCManager;
class CMaterialObj;
class CMaterialsContainer;
class CMaterialsLib;
class CMruPainting;
class CObjLib;
class CPcbLib;
class CProcess;
class CProfileStore;
class CSorvikDoc;
class CSorvikLibUi;
class CStartupServices;
class CUnitsTable;
class CSharedLibrary;
class ILibraryManager;

/// What start-up takes from outside; the defaults are those of the real program, tests
/// replace them.
struct TAppObjOptions
{
    /// The shared block counting the running copies.
    CString sharedBlockName = kSorvikSharedBlockName;
    /// Where the private temporary folder is made; empty for the system's temporary folder.
    CString tempParent;
    /// Below which the profile lives; empty for the user's configuration folder.
    std::filesystem::path configFolder;
    /// Whether start-up makes the user's documents folder the current one.
    bool changeToDocumentsFolder = true;
    /// The number of running processes of this program file; empty for the system's list.
    std::function<std::optional<int>()> countRunningCopies;
    /// Makes the main window; FALSE ends the start. Empty: no main window (headless).
    std::function<BOOL(CAppObj&)> createMainWindow;
    /// The command line after the program name.
    std::vector<CString> arguments;
    /// Where the update check asks; an empty address leaves start-up without a check.
    TUpdateServer updateServer;
    /// Below which the crash reports lie; empty for the user's data folder.
    std::filesystem::path crashDataFolder;
    /// Whether start-up installs the crash handlers (earlier reports are shown anyway).
    bool installCrashHandlers = true;
    /// The Tip of the Day's file; empty for "TipOfTheDay.txt" beside the program.
    std::filesystem::path tipFile;
    /// Where the solver programs are looked for; empty for the running program's folder.
    std::filesystem::path programFolder;
};

class CAppObj : public CWinApp, public IDialogServices, public IFrameApp
{
public:
    explicit CAppObj(TAppObjOptions options = {});
    ~CAppObj() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    CWinApp& GetWinApp() override { return *this; }
    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    /// Opened and saved projects go to the head of the recent files.
    void AddToRecentFileList(const char* path) override;
    int ExitInstance() override;
    /// Shows a box through the platform's user-interface service with the application's icon
    /// rule; 0 without showing anything in command-file mode.
    int DoMessageBox(const CString& text, UINT type) override;
    int DoMessageBox(UINT stringId, UINT type) override;

    /// The current document first (unless shutting down), then every update listener.
    void UpdateAll(const void* sender, std::uint64_t hint, CObject* object) override;
    /// Hint 0x40 (a project created, loaded or replaced) forgets the document of the solver
    /// run; then every registered update listener, in registration order.
    virtual void BroadcastUpdate(const void* sender, std::uint64_t hint, CObject* object);
    /// The units changed: hint 2 to all, and the units table saved.
    void OnUnitsChanged() override;
    /// Runs the units set-up dialog; TRUE when the user confirmed a change.
    BOOL RunUnitsSetup(CWnd* parent) override;
    bool AddUpdateListener(IUpdateListener* listener) override
    {
        return m_updateListeners.Add(listener);
    }
    bool RemoveUpdateListener(IUpdateListener* listener) override
    {
        return m_updateListeners.Remove(listener);
    }
    bool AddIdleListener(IIdleListener* listener) override { return m_idleListeners.Add(listener); }
    bool RemoveIdleListener(IIdleListener* listener) override
    {
        return m_idleListeners.Remove(listener);
    }

    void SetCurrentDocument(CSorvikDoc* document);
    CSorvikDoc* GetCurrentDocument() const override { return m_pCurrentDocument; }
    /// The project document start-up made; null before.
    CSorvikDoc* GetDocument() const { return m_pDocument.get(); }
    /// Asked before a project replaces the current one and before the program closes.
    BOOL CanCloseAll(BOOL closingProgram) override;
    /// The document whose solver run the application follows; null when none.
    CSorvikDoc* GetRunDocument() const override { return m_pRunDocument; }
    void SetRunDocument(CSorvikDoc* document) { m_pRunDocument = document; }
    /// The solver runs: the local run, the batch queue and the network batch's runs.
    CSolverRunControl& GetSolverRuns() { return m_solverRuns; }
    CBatchQueueRun& GetBatchQueue() { return m_solverRuns.GetBatchQueue(); }
    /// The application's side of the solver runs.
    CAppSolverRunHost& GetSolverRunHost() { return m_solverRunHost; }
    /// The solver programs, the viewer and Mardune beside the program.
    CCompanionPrograms& GetPrograms() { return m_programs; }
    /// Where the programs the modeller starts lie: beside it, unless the options say.
    std::filesystem::path GetCompanionFolder() const;
    /// True while a local solver process runs (until its watcher has seen it end).
    virtual BOOL IsSolverRunning() const { return m_solverRuns.IsSolverRunning() ? TRUE : FALSE; }
    /// Asks the running solver to stop after the current iteration and save its results; 1
    /// when the request was written, else 0 (the user was told).
    virtual int RequestSolverStop() { return m_solverRuns.RequestSolverStop(); }
    /// A solver run ended (the main window's message 32879 with the watcher's values).
    void OnSolverEnded(WPARAM wParam, LPARAM lParam) override
    {
        m_solverRuns.OnSolverEnded(wParam, lParam);
    }
    /// A case of a batch ended: its index, whether it converged, the solver's status line and
    /// the event value of the end.
    virtual void OnBatchCaseEnded(int index, BOOL converged, const CString& statusLine,
                                  LPARAM event)
    {
        GetBatchQueue().OnBatchCaseEnded(index, converged != FALSE, statusLine, event);
    }
    /// Whether a batch of solver runs is in progress.
    BOOL IsBatchRunning() const override
    {
        return m_solverRuns.GetBatchQueue().IsBatchRunning() ? TRUE : FALSE;
    }
    /// Whether a design study drives the runs (from its Start to its end).
    BOOL IsOptimizerRunning() const override { return m_bStudyRunning ? TRUE : FALSE; }
    CSharedLibrary* GetConverterLibrary() const override { return m_pConverterLibrary.get(); }
    /// The IDF model loader's factory, found at start; null without the loader library.
    VelmarCreateLoaderFn GetIdfLoaderFactory() const { return m_idfLoaderFactory; }
    CString GetPrivateTempFolder() const override { return GetTempFolder(); }
    CString GetHelpFolder() const override;
    CString& GetLastStlImportFile() override { return m_profile.m_strLastStlImportFile; }
    /// Set by a study's Start and cleared by its end: a solver start then writes the
    /// objective request, and a run's end goes to the study instead of the user.
    void SetStudyRunning(BOOL running) { m_bStudyRunning = running != FALSE; }
    /// The study case running now (the convergence monitor shows it).
    void SetStudyCaseName(const CString& name) { m_strStudyCaseName = name; }
    const CString& GetStudyCaseName() const { return m_strStudyCaseName; }

    /// The library open in the objects, PCB components or materials command target; null
    /// when none.
    CObjLib* GetObjLib() const override;
    CPcbLib* GetPcbLib() const;
    CMaterialsLib* GetMaterialsLib() const;
    /// The three command targets, which take the library commands the application's own
    /// table does not.
    CSorvikLibUi& GetObjLibUi() const { return *m_pObjLibUi; }
    CSorvikLibUi& GetPcbLibUi() const { return *m_pPcbLibUi; }
    CSorvikLibUi& GetMaterialsLibUi() const { return *m_pMaterialsLibUi; }

    /// The names of known materials, over the built-in database and the materials library.
    const CAppMaterialNames& GetMaterialNames() const { return m_materialNames; }

    BOOL ConfirmDeleteObject();
    BOOL ConfirmDeleteSelected();
    BOOL ConfirmDisableSelected();
    /// Disable of the current object: res 701 when the profile asks for it.
    BOOL ConfirmDisableObject();
    BOOL ConfirmChangeObject();

    /// The drop-down sub-menus with a remembered choice and the property dialogs' type menus.
    CAppMenus& GetMenus() { return m_menus; }

    bool IsOptCenterOpen() const { return m_pOptCenterDlg != nullptr; }
    /// The open optimiser sheet's window; null when none is open.
    CWnd* GetOptCenterDlg() const { return m_pOptCenterDlg; }

    /// The number of the clipboard format of copied objects, registered at construction.
    UINT GetObjectClipboardFormat() const { return m_nObjectClipboardFormat; }
    /// The optimiser dialog closed: the current document is free again.
    void ReleaseOptCenterDlg();

    const CAppColorTable& GetColorTable() const { return m_colors; }
    /// The fonts by kind, made at start-up.
    const CAppFontTable& GetFontTable() const { return m_fonts; }
    /// The textures container and its notices.
    CAppTextures& GetTextures() { return m_textures; }
    /// The program log and the current project's support package.
    CProgramLog& GetProgramLog() { return m_programLog; }
    void AppendSessionLog(const CString& text) { m_programLog.AppendSessionLog(text); }
    void UpdateSupportPackage(const CString& filePath, bool numbered)
    {
        m_programLog.UpdateSupportPackage(filePath, numbered);
    }

    CAppProfile& GetProfile() { return m_profile; }
    TMiscSettings& GetMiscSettings() override { return m_profile.m_misc; }
    /// The profile's reverse-wheel option, which the views read when they are built.
    int GetProfileViewOption() const override { return m_profile.m_misc.bReverseMouseWheel; }
    /// A value of the program's profile store outside the settings blocks.
    int GetProfileInt(const char* section, const char* entry, int defaultValue) override;
    [[nodiscard]] bool WriteProfileInt(const char* section, const char* entry, int value) override;
    /// Where the windows were and how the main window's client area was divided.
    CMainFrameLayout& GetMainFrameLayout() override { return m_layout; }
    CUnitsTable* GetUnitsTable() const override { return m_pUnitsTable.get(); }
    const CInstanceCounter& GetInstanceCounter() const { return m_instanceCounter; }
    CInstanceCounter& GetInstanceCounter() { return m_instanceCounter; }
    /// The private temporary folder with a trailing '/'; empty when none could be made.
    const CString& GetTempFolder() const { return m_tempFolder.GetPath(); }
    std::uint32_t GetOwnVersion() const { return m_nOwnVersion; }
    const CString& GetOwnVersionText() const { return m_strOwnVersion; }
    /// "Pre-processor version:\t<version>\r\n", built once.
    const CString& GetVersionInfoText();
    /// The Tip of the Day's file.
    std::filesystem::path GetTipFilePath() const;
    /// The Tip of the Day over the main window (it closes at once without tips).
    void ShowTipOfTheDay();
    bool IsCommandFileMode() const { return m_bCommandFileMode; }
    /// What the command-file mode's run came to (ECommandFileStatus); 0 before it ran.
    int GetCommandFileStatus() const { return m_nCommandFileStatus; }
    bool IsShuttingDown() const { return m_bShuttingDown; }
    BOOL IsNoVisualTheme() const { return m_bNoVisualTheme; }
    /// Never found on this system: the IDF model loader is not a registered component here.
    BOOL GetIdfLoaderClsid(void* clsid) const;
    /// The built-in material database, filled when the application is made.
    const CMaterialsContainer& GetBuiltInMaterials() const { return *m_pMaterials; }
    /// Null in command-file mode, else the main window.
    CWnd* GetUiMainWnd() const override { return m_bCommandFileMode ? nullptr : m_pMainWnd; }
    /// The frame the focus lies in: the second main window while the focus is inside it,
    /// else the main window (null when there is none).
    CWnd* GetFocusFrameWnd() const;
    /// The second main window, null while there is none.
    CWnd* GetSecondWindow() const override { return m_pSecondWnd; }
    void SetSecondWindow(CWnd* window) override { m_pSecondWnd = window; }
    /// The document's side of the application: remembered drop-down choices, posted commands.
    CAppDocumentHost& GetDocumentHost() override { return m_documentHost; }
    CCTDocManager& GetDocManager() { return m_docManager; }
    CRecentFileList& GetRecentFileList() { return m_recentFiles; }
    /// The recently used paintings; null once shut-down has let them go.
    CMruPainting* GetMruPainting() const override { return m_pMruPainting.get(); }
    /// Whether start-up has registered the seams (between InitInstance and ExitInstance).
    bool AreServicesRegistered() const { return m_pServices != nullptr; }
    /// The IC packages library manager start-up made; null before, or when another was given.
    CChipsManager* GetChipsManager() const;
    /// The data-centre library manager; null before start-up made it or when another kind was
    /// given.
    CDCManager* GetDCManager() const;
    /// The IC packages and data-centre library managers; null until those libraries exist.
    void SetLibraryManagers(std::unique_ptr<ILibraryManager> chips,
                            std::unique_ptr<ILibraryManager> dataCentre);

    /// Checks the main product's version: forced by the Help command, automatic at start.
    void CheckForUpdates(BOOL forced);
    const TUpdateServer& GetUpdateServer() const { return m_options.updateServer; }
    /// The Kessel library beside the program, whose version counts as the installed one.
    CString GetKesselLibraryPath() const;

    /// Counts one use of a command for the usage statistics.
    void CountCommandUse(UINT id) override { m_profile.CountCommandUse(static_cast<int>(id)); }
    /// The road of the main window's commands through windows, document and application.
    CCommandRoute& GetCommandRoute() override { return m_commandRoute; }

protected:
    // Command handlers and their update rules.
    void OnFileNew();
    void OnFileOpen();
    void OnUpdateFileCommand(CCmdUI* pCmdUI);
    void OnOpenRecentFile(UINT id);
    void OnFilePrintSetup();
    /// File/Exit: the main window is asked to close, as if the user closed it.
    void OnAppExit();
    void OnAppAbout();
    void OnCheckForUpdates();
    void OnSupport();
    void OnHelpTip();
    void OnUpdateHelpTip(CCmdUI* pCmdUI);
    void OnFindObject();
    void OnMaterials();
    void OnIcPackages();
    void OnDataCentreLibrary();
    void OnPcbComponentsLibrary();
    void OnPreferences();
    void OnUnitsSetup();
    void OnStartMardune();
    void OnUpdateStartMardune(CCmdUI* pCmdUI);
    void OnSelectColor();
    void OnSelectTexture();
    void OnUpdateSelectTexture(CCmdUI* pCmdUI);
    void OnShowAnchorLines();
    void OnShowSnapGrid();
    void OnSnapToAnchorLines();
    void OnSnapToGrid();
    void OnUpdateViewFlag(CCmdUI* pCmdUI);
    void OnOptCenter();
    void OnUpdateOptCenter(CCmdUI* pCmdUI);
    void OnParametrization();
    void OnSelectServer();
    void OnUpdateDialogCommand(CCmdUI* pCmdUI);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    /// Commands whose service this program does not have yet: disabled.
    void OnUpdateMissingService(CCmdUI* pCmdUI);
    /// The application dialog (EAppDialog) a command opens; -1 for none.
    static int DialogOfCommand(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    // The application's own ring of the document's notices.
    class CDocumentRing : public IUpdateListener
    {
    public:
        explicit CDocumentRing(CAppObj& app) : m_app(app) {}
        void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override
        {
            m_app.BroadcastUpdate(sender, hints, object);
        }

    private:
        CAppObj& m_app;
    };

    // The recently used paintings' way to the profile, the textures and the listeners.
    class CPaintingHost : public IMruPaintingHost
    {
    public:
        explicit CPaintingHost(CAppObj& app) : m_app(app) {}
        std::vector<CString>& GetPaintingTextures() override
        {
            return m_app.m_profile.m_lastPaintingTextures;
        }
        std::vector<int>& GetPaintingColors() override
        {
            return m_app.m_profile.m_lastPaintingColors;
        }
        CTexture* FindLibraryTexture(const CString& fullName) override
        {
            return m_app.m_textures.FindLibraryTexture(fullName);
        }
        void UpdateAll(std::uint64_t hint) override { m_app.UpdateAll(nullptr, hint, nullptr); }
        bool AddUpdateListener(IUpdateListener* listener) override
        {
            return m_app.AddUpdateListener(listener);
        }
        bool RemoveUpdateListener(IUpdateListener* listener) override
        {
            return m_app.RemoveUpdateListener(listener);
        }

    private:
        CAppObj& m_app;
    };

    // Start-up's steps, in their order.
    void InstallCrashReports();
    /// Counts this copy among the running ones.
    void CountThisCopy();
    void MakeTempFolder();
    void ReadOwnVersion();
    /// The recent files, the window layout, the settings and the units table of the profile.
    void LoadSettings();
    /// The texture libraries, the recently used paintings and the user libraries of the last
    /// run.
    void OpenLibraries();
    /// Loads the STEP converter library from the companion folder.
    void LoadConverterLibrary();
    /// The IDF model loader beside the program; without it IDF import stays disabled.
    void LoadIdfLoaderLibrary();
    void RegisterServices();
    /// Makes the one project document, opening the project named (when one is); FALSE ends
    /// the start.
    BOOL OpenFirstProject(const CString& projectPath);
    BOOL CreateMainWindow(bool noSplash);
    /// The automatic update check, when it is due.
    void StartUpdateCheck();
    /// Each library command target reopens its last library; then the objects and the
    /// materials targets get a new empty library when they have none.
    void ReopenLibraries();
    /// Whether the current project may give way to a new or opened one: its unsaved changes
    /// are saved or dropped as the user answers, then the libraries and the solver agree.
    BOOL MayReplaceProject();
    /// Opens a project in place of the current one (asking first); TRUE when it opened.
    BOOL OpenProject(const CString& path);
    BOOL Confirm(int option, UINT stringId);
    CProfileStore& GetProfileStore();
    void SaveUnitsTable();
    /// Runs a modal application dialog when it exists; IDCANCEL otherwise.
    int RunAppDialog(UINT commandId);
    void ChangeToDocumentsFolder();
    /// Tells the crash reports the current project's path when it changed.
    void UpdateCrashReportProject();

    TAppObjOptions m_options;
    CAppProfile m_profile;
    CMainFrameLayout m_layout;
    std::unique_ptr<CProfileStore> m_pProfileStore;
    std::unique_ptr<CUnitsTable> m_pUnitsTable;
    CAppLibraryHost m_libraryHost{*this};
    CAppDocumentHost m_documentHost{*this};
    CCommandRoute m_commandRoute{*this};
    // The objects, PCB components and materials library command targets, in routing order.
    std::unique_ptr<CSorvikLibUi> m_pObjLibUi;
    std::unique_ptr<CSorvikLibUi> m_pPcbLibUi;
    std::unique_ptr<CSorvikLibUi> m_pMaterialsLibUi;
    std::unique_ptr<CMaterialsContainer> m_pMaterials;
    CAppMaterialNames m_materialNames;
    CAppTextures m_textures{*this};
    CPaintingHost m_paintingHost{*this};
    std::unique_ptr<CMruPainting> m_pMruPainting;
    CAppMenus m_menus{m_profile};
    /// After the menus, whose sub-menu slots it fills from the shortcut menu as it is made.
    CAppProjViewHost m_projViewHost{*this};
    CRecentFileList m_recentFiles;
    CCTDocManager m_docManager;
    CWnd* m_pSecondWnd = nullptr;
    std::unique_ptr<ILibraryManager> m_pChipsManager;
    std::unique_ptr<ILibraryManager> m_pDCManager;
    /// The STEP converter library, loaded at start and kept for the program's life.
    std::unique_ptr<CSharedLibrary> m_pConverterLibrary;
    std::unique_ptr<CSharedLibrary> m_pIdfLoaderLibrary;
    VelmarCreateLoaderFn m_idfLoaderFactory = nullptr;
    CAppFontTable m_fonts;
    CAppColorTable m_colors{m_profile};
    CUpdateListenerList<IUpdateListener> m_updateListeners;
    CUpdateListenerList<IIdleListener> m_idleListeners;
    CDocumentRing m_documentRing{*this};
    CActiveDocumentSource m_activeDocument;
    std::unique_ptr<CSorvikDoc> m_pDocument;
    CSorvikDoc* m_pCurrentDocument = nullptr;
    CSorvikDoc* m_pRunDocument = nullptr;
    CInstanceCounter m_instanceCounter;
    CPrivateTempFolder m_tempFolder;
    std::uint32_t m_nOwnVersion = 0;
    CString m_strOwnVersion;
    CString m_strVersionInfo;
    CProgramLog m_programLog{*this};
    /// The project path the crash reports were last told of.
    CString m_strCrashProject;
    std::unique_ptr<CProcess> m_pMardune;
    /// The open optimiser sheet (it deletes itself); null when none is open.
    CWnd* m_pOptCenterDlg = nullptr;
    UINT m_nObjectClipboardFormat = 0;
    bool m_bCommandFileMode = false;
    int m_nCommandFileStatus = 0;
    bool m_bShuttingDown = false;
    bool m_bCounted = false;
    BOOL m_b64Bit = FALSE;
    BOOL m_bNoVisualTheme = FALSE;
    std::unique_ptr<CStartupServices> m_pServices;
    // The solver runs and the application's sides of them.
    CCompanionPrograms m_programs{*this};
    bool m_bStudyRunning = false;
    CString m_strStudyCaseName;
    CAppSolverRunHost m_solverRunHost{*this};
    CAppBatchQueueHost m_batchQueueHost{*this};
    CSolverRunControl m_solverRuns{m_solverRunHost, m_batchQueueHost};
    /// The commands of the runs and the batch queue, routed after the application's own.
    CRunCommands m_runCommands{*this};
};

/// The modeller's application object, or null when the running program has another (tests).
CAppObj* GetAppObj();
