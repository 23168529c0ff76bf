// CAppObj: start-up and shut-down in their fixed order, the idle pass, the message-box rule,
// change notification and the application's own commands.
//
// Start-up steps that stand for services this system does not have are kept in their place
// as what Linux offers: the toolkit initialises its controls, drawing and themes itself; there
// is no component-object security, no shell registration and no dynamic-data exchange to set
// up; the STEP exchange is linked in rather than loaded; and the IDF model loader is never a
// registered component here, so its class id stays unknown.
#include "app/CAppObj.h"

#include "app/CStartupServices.h"
#include "app/CommandFileMode.h"
#include "app/CommandLine.h"
#include "app/IAppDialogs.h"
#include "app/MessageBoxPolicy.h"
#include "app/ProcessSnapshot.h"
#include "app/ProgramClasses.h"
#include "app/UpdateCheck.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CSplashWnd.h"
#include "app/frame/CTipDlg.h"
#include "common/CompatibilityTest.h"
#include "common/CrashReporting.h"

#include "common/textures/CTexturesLibsContainer.h"
#include "views/CMruPainting.h"

#include "solver/run/SolverServerSettings.h"

#include "studies/dialogs/COptCenterDlg.h"

#include "objects/datacenter/CDCManager.h"
#include "objects/packages/CChipsManager.h"

#include "document/CSorvikDoc.h"

#include "model/library/CMaterialsLib.h"
#include "model/library/CObjLib.h"
#include "model/library/CPcbLib.h"
#include "model/library/ILibraryManager.h"
#include "model/materials/CMaterialsContainer.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/FileHeader.h"
#include "foundation/ModuleVersion.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/CUnitsSetupDlg.h"

#include "platform/CProcess.h"
#include "platform/CProfileStore.h"
#include "platform/CSharedLibrary.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/UserFolders.h"
#include "platform/Version.h"
#include "platform/window/CColorDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CMenu.h"
#include "platform/window/CWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/IWindowHost.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

// Project files name the classes of the higher folders; the program must contain them.
[[gnu::used]] const auto g_keepProgramClasses = &GetProgramPartClasses;

namespace
{

// The internal-error text shown when this system is newer than the component-data library
// allows.
constexpr UINT kSystemTooNewTextId = 61704;
constexpr const char* kConverterLibrary = "libTarrow.so";

// The profile's options by their place in the miscellaneous settings.
enum EOption
{
    kConfirmDelete,
    kConfirmDisable,
    kConfirmMoveSize,
};

// The folder of the running program file; the current folder when the system does not say.
std::filesystem::path GetProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : self.parent_path();
}
/// The screen's size now: a layout written on a screen of another size keeps no positions.
CSize ScreenSize()
{
    return CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}
// The project path of the command line made absolute (it names a file from the folder the
// program started in); empty for none.
CString AbsoluteProjectPath(const CString& path)
{
    if (path.IsEmpty())
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path.GetString(), error);
    return error ? path : CString(absolute.string());
}
} // namespace

// The application dialog that an application command opens; -1 for commands with no dialog.
int CAppObj::DialogOfCommand(UINT id)
{
    switch (id)
    {
    case ID_TOOLS_FINDOBJECT:
        return static_cast<int>(EAppDialog::FindObject);
    case ID_TOOLS_MATERIALS:
        return static_cast<int>(EAppDialog::Materials);
    case ID_TOOLS_CHIPS:
        return static_cast<int>(EAppDialog::IcPackages);
    case ID_TOOLS_DCLIB:
        return static_cast<int>(EAppDialog::DataCentreLibrary);
    case ID_TOOLS_PCBCOMPLIB:
        return static_cast<int>(EAppDialog::PcbComponentsLibrary);
    case ID_APP_PREFERENCES:
        return static_cast<int>(EAppDialog::Preferences);
    case ID_VIEW_PARAMETRIZATION:
        return static_cast<int>(EAppDialog::Parametrization);
    default:
        return -1;
    }
}

std::filesystem::path CAppObj::GetCompanionFolder() const
{
    return m_options.programFolder.empty() ? GetProgramFolder() : m_options.programFolder;
}

CString CAppObj::GetHelpFolder() const
{
    return CString((GetCompanionFolder() / "help").string());
}

CAppObj* GetAppObj()
{
    return dynamic_cast<CAppObj*>(AfxGetApp());
}

BEGIN_MESSAGE_MAP(CAppObj, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, OnOpenRecentFile)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_CHECK_UPDATE, OnCheckForUpdates)
    ON_COMMAND(ID_SUPPORT, OnSupport)
    ON_COMMAND(ID_HELP_TIP, OnHelpTip)
    ON_COMMAND(ID_TOOLS_FINDOBJECT, OnFindObject)
    ON_COMMAND(ID_TOOLS_MATERIALS, OnMaterials)
    ON_COMMAND(ID_TOOLS_CHIPS, OnIcPackages)
    ON_COMMAND(ID_TOOLS_DCLIB, OnDataCentreLibrary)
    ON_COMMAND(ID_TOOLS_PCBCOMPLIB, OnPcbComponentsLibrary)
    ON_COMMAND(ID_APP_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_UNITS_SETUP, OnUnitsSetup)
    ON_COMMAND(ID_TOOLS_MARDUNE, OnStartMardune)
    ON_COMMAND(ID_PAINT_SELECT_COLOR, OnSelectColor)
    ON_COMMAND(ID_PAINT_SELECT_TEXTURE, OnSelectTexture)
    ON_COMMAND(ID_VIEW_SHOWANCHORLINES, OnShowAnchorLines)
    ON_COMMAND(ID_VIEW_SHOWSNAPGRID, OnShowSnapGrid)
    ON_COMMAND(ID_VIEW_SNAPTOANCHORLINES, OnSnapToAnchorLines)
    ON_COMMAND(ID_VIEW_SNAPTOGRID, OnSnapToGrid)
    ON_COMMAND(ID_VIEW_OPTCENTER, OnOptCenter)
    ON_COMMAND(ID_VIEW_PARAMETRIZATION, OnParametrization)
    ON_COMMAND(ID_SOLVER_SELECT_SERVER, OnSelectServer)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateFileCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, OnUpdateFileCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_SETUP, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_APP_EXIT, OnUpdateAlwaysEnabled)
    // Menu commands whose owners (the views' printing) the program lacks yet.
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateMissingService)
    ON_UPDATE_COMMAND_UI(ID_GRID_SETTINGS, OnUpdateMissingService)
    ON_UPDATE_COMMAND_UI(ID_CHECK_UPDATE, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_SUPPORT, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_UNITS_SETUP, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_PAINT_SELECT_COLOR, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_HELP_TIP, OnUpdateHelpTip)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_FINDOBJECT, OnUpdateDialogCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_MATERIALS, OnUpdateDialogCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_CHIPS, OnUpdateDialogCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_DCLIB, OnUpdateDialogCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_PCBCOMPLIB, OnUpdateDialogCommand)
    ON_UPDATE_COMMAND_UI(ID_APP_PREFERENCES, OnUpdateDialogCommand)
    ON_UPDATE_COMMAND_UI(ID_PAINT_SELECT_TEXTURE, OnUpdateSelectTexture)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PARAMETRIZATION, OnUpdateDialogCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_MARDUNE, OnUpdateStartMardune)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOWANCHORLINES, OnUpdateViewFlag)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOWSNAPGRID, OnUpdateViewFlag)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SNAPTOANCHORLINES, OnUpdateViewFlag)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SNAPTOGRID, OnUpdateViewFlag)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OPTCENTER, OnUpdateOptCenter)
END_MESSAGE_MAP()

CAppObj::CAppObj(TAppObjOptions options)
    : CWinApp("Sorvik"), m_options(std::move(options)),
      m_pObjLibUi(std::make_unique<CObjLib::CUiManager>(m_libraryHost)),
      m_pPcbLibUi(std::make_unique<CPcbLib::CUiManager>(m_libraryHost)),
      m_pMaterialsLibUi(std::make_unique<CMaterialsLib::CUiManager>(m_libraryHost)),
      m_pMaterials(CreateBuiltInMaterials()),
      m_materialNames(*m_pMaterials, m_pMaterialsLibUi.get()),
      m_instanceCounter(m_options.sharedBlockName, kSorvikSharedBlockSize)
{
    m_nObjectClipboardFormat = RegisterClipboardFormat(kObjectClipboardFormat);
    // It registers itself as an update listener.
    m_pMruPainting = std::make_unique<CMruPainting>(m_paintingHost);
}

CAppObj::~CAppObj()
{
    m_bShuttingDown = true;
    // The batch queue dialog goes with its window, before the queue it shows.
    GetBatchQueue().CloseDialog();
    // The watcher first: it feeds the document's monitor data.
    m_solverRuns.GetRun().StopFollowing();
    m_pServices.reset();
    SetCurrentDocument(nullptr);
    m_pRunDocument = nullptr;
    m_pDocument.reset();
    // The library command targets first, with their libraries; then the paintings, which
    // hold textures of the container.
    m_pObjLibUi.reset();
    m_pPcbLibUi.reset();
    m_pMaterialsLibUi.reset();
    m_pMruPainting.reset();
    m_textures.Destroy();
    m_pMaterials.reset();
    m_pChipsManager.reset();
    m_pDCManager.reset();
    m_pUnitsTable.reset();
    m_pProfileStore.reset();
    m_bShuttingDown = false;
    // Only the folder start-up made, never anything else.
    m_tempFolder.Remove();
    if (m_bCounted)
        m_instanceCounter.CountEnd();
}

CProfileStore& CAppObj::GetProfileStore()
{
    if (!m_pProfileStore)
        m_pProfileStore = std::make_unique<CProfileStore>(
            m_pszAppName.GetString(), CProfileStore::EAccess::ReadWrite, m_options.configFolder);
    return *m_pProfileStore;
}

int CAppObj::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    return static_cast<int>(GetProfileStore().GetProfileInt(section, entry, defaultValue));
}

bool CAppObj::WriteProfileInt(const char* section, const char* entry, int value)
{
    return GetProfileStore().WriteProfileInt(section, entry, value);
}

BOOL CAppObj::InitInstance()
{
    // The compatibility test, before anything else.
    if (CheckSystemCompatibility() != 0)
    {
        DoMessageBox(kSystemTooNewTextId, MB_OK);
        return FALSE;
    }
    InstallCrashReports();
    // Controls, drawing, tooltips and themes are the toolkit's.
    CountThisCopy();
    MakeTempFolder();
    // The solver programs beside this one; without them no run can start.
    m_programs.Find();
    ReadOwnVersion();
    m_fonts.Make();
    LoadSettings();
    OpenLibraries();
    LoadConverterLibrary();
    LoadIdfLoaderLibrary();
    RegisterServices();

    const TCommandLine commandLine = ParseCommandLine(m_options.arguments);
    if (commandLine.commandFileMode)
    {
        m_bCommandFileMode = true;
        m_nCommandFileStatus = RunCommandFile(*this, commandLine.commandFile);
        return FALSE;
    }
    // A project named on the command line is found from the folder the program started in.
    const CString projectPath = AbsoluteProjectPath(commandLine.projectPath);
    if (!OpenFirstProject(projectPath) || !CreateMainWindow(commandLine.noSplash))
        return FALSE;

    // After the main window: the last used project opens once the event loop runs, as if
    // the user chose the first recent file (nothing happens when the list is empty). A
    // project named on the command line is the one the user asked for.
    if (m_profile.m_misc.bOpenLastProject && projectPath.IsEmpty())
        TRegistry<IWindowHost>::Get().CallAfter(
            [this] { OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr); });
    if (m_profile.m_misc.bShowTipOfTheDay && !m_bCommandFileMode)
        ShowTipOfTheDay();
    m_solverRunHost.LoadStatusTexts();
    // The solver servers' settings: the secure shell's configuration, the starter program on
    // the servers, the cluster's shared folder and this computer's slots, whose starter lies
    // beside the solvers and whose task folders lie in the program's private folder.
    TSolverServerSettings servers = ReadSolverServerSettings(GetProfileStore());
    servers.localStarterProgram = (GetCompanionFolder() / "solver-starter").string().c_str();
    if (!GetTempFolder().IsEmpty())
        servers.localTaskFolder = GetTempFolder() + "slots";
    SetSolverServerSettings(servers);
    m_b64Bit = TRUE;
    // The toolkit always draws with the desktop's theme.
    m_bNoVisualTheme = FALSE;
    StartUpdateCheck();
    return TRUE;
}

void CAppObj::InstallCrashReports()
{
    // Old reports purged, the handlers installed, earlier runs' reports shown.
    TCrashReportSetup crashSetup;
    crashSetup.versionText = FormatPackedVersion(kProgramVersion).GetString();
    crashSetup.dataFolder = m_options.crashDataFolder;
    crashSetup.installHandlers = m_options.installCrashHandlers;
    crashSetup.showMessage = [this](const std::string& text)
    { DoMessageBox(CString(text.c_str()), MB_OK | MB_ICONERROR); };
    InstallCrashReporting(crashSetup);
}

void CAppObj::CountThisCopy()
{
    // A block that cannot be had leaves the count alone: the program still runs, only the
    // count of copies is unknown.
    const std::optional<int> running = m_options.countRunningCopies
                                           ? m_options.countRunningCopies()
                                           : CountProcessesNamed(GetOwnExecutableName());
    m_bCounted = m_instanceCounter.CountStart(running);
    if (!m_bCounted)
        std::fprintf(stderr, "%s\n", m_instanceCounter.GetError().GetString());
}

void CAppObj::MakeTempFolder()
{
    // Without a private folder the solver runs have nowhere to go, but the program can still
    // edit projects. Folders that copies which no longer run left behind (a crash, a kill) go
    // first.
    CPrivateTempFolder::RemoveStaleFolders(m_options.tempParent);
    if (!m_tempFolder.Create(m_options.tempParent))
        std::fprintf(stderr, "Cannot make a private temporary folder in %s\n",
                     (m_options.tempParent.IsEmpty() ? CPrivateTempFolder::GetSystemTempFolder()
                                                     : m_options.tempParent)
                         .GetString());
}

void CAppObj::ReadOwnVersion()
{
    m_nOwnVersion = GetModuleVersion(nullptr);
    if (m_nOwnVersion == kNoVersion)
        m_nOwnVersion = MakePackedVersion(2, 35, 167);
    m_strOwnVersion = FormatVersionField(m_nOwnVersion);
}

void CAppObj::LoadSettings()
{
    try
    {
        // The recent files are read whatever program version wrote the profile.
        m_recentFiles.Load(GetProfileStore());
        const std::uint32_t kessel = GetFileVersion(GetKesselLibraryPath().GetString());
        m_profile.SetAnnouncedVersionDefault(kessel == kNoVersion ? -1
                                                                  : static_cast<int>(kessel >> 16));
        m_layout.LoadIfCompatible(GetProfileStore(), m_nOwnVersion, ScreenSize());
        m_profile.LoadSettings(GetProfileStore(), m_nOwnVersion);
        LoadUnitsTable(GetProfileStore(), true, m_pUnitsTable);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "The settings could not be read: %s\n", error.what());
    }
    if (!m_pUnitsTable)
        m_pUnitsTable = std::make_unique<CUnitsTable>();
}

void CAppObj::OpenLibraries()
{
    // The texture libraries; then the recently used paintings, whose textures come from them.
    m_textures.Create(CString(GetProgramFolder().string()));
    m_pMruPainting->Load();

    // The user libraries of the last run.
    ReopenLibraries();

    // The IC packages manager with its standard library, unless one was given; it keeps the
    // profile's list of the libraries to reopen.
    if (!m_pChipsManager)
    {
        std::unique_ptr<CChipsManager> chips = CreateChipsManager();
        chips->SetReopenList(&m_profile.m_icPackagesLibraries);
        m_pChipsManager = std::move(chips);
    }
    // The data-centre manager with its Standard Library, unless one was given.
    if (!m_pDCManager)
    {
        auto dataCentre = std::make_unique<CDCManager>();
        dataCentre->SetReopenList(&m_profile.m_dcLibraries);
        m_pDCManager = std::move(dataCentre);
    }
    // The IC packages and data-centre managers, when the program has them.
    if (m_pChipsManager)
        m_pChipsManager->ReopenLibraries();
    if (m_pDCManager)
        m_pDCManager->ReopenLibraries();
}

void CAppObj::LoadConverterLibrary()
{
    // Kept for the program's life; a failed load leaves the STEP commands disabled.
    const std::filesystem::path path = GetCompanionFolder() / kConverterLibrary;
    m_pConverterLibrary = std::make_unique<CSharedLibrary>(path.string());
}

void CAppObj::LoadIdfLoaderLibrary()
{
    // Kept for the program's life, as the loaders it makes live in it.
    const std::filesystem::path path = GetCompanionFolder() / kVelmarLibrary;
    m_pIdfLoaderLibrary = std::make_unique<CSharedLibrary>(path.string());
    m_idfLoaderFactory = nullptr;
    if (m_pIdfLoaderLibrary->IsOpen())
        m_idfLoaderFactory = reinterpret_cast<VelmarCreateLoaderFn>(
            m_pIdfLoaderLibrary->FindSymbol(kVelmarCreateLoader));
}

void CAppObj::RegisterServices()
{
    // Every seam's implementation, before anything can call through one.
    m_pServices = std::make_unique<CStartupServices>(CStartupServices::TInputs{
        m_activeDocument, m_colors, m_fonts, m_profile.m_defaults, *m_textures.GetContainer(),
        *m_pMaterials, m_materialNames, m_documentRing, m_libraryHost, m_programLog, m_documentHost,
        *this, m_projViewHost, m_pConverterLibrary.get()});
}

BOOL CAppObj::OpenFirstProject(const CString& projectPath)
{
    // The user's documents folder becomes the current one.
    if (m_options.changeToDocumentsFolder)
        ChangeToDocumentsFolder();

    // The one project document, new.
    m_pDocument = std::make_unique<CSorvikDoc>();
    // The document converts, snaps and stores in the user's units from its first step on.
    m_pDocument->SetUnitsTable(m_pUnitsTable.get());
    if (!m_pDocument->NewDocument())
        return FALSE;
    SetCurrentDocument(m_pDocument.get());
    // The project named on the command line replaces the new one. One that cannot be opened
    // (the document has said why) leaves the new one: the file is read whole before anything
    // is replaced, so the program goes on with an empty project rather than ending.
    if (!projectPath.IsEmpty())
        (void)m_pDocument->OpenDocumentFile(projectPath.GetString());
    return TRUE;
}

BOOL CAppObj::CreateMainWindow(bool noSplash)
{
    // The main window shows the splash as it is made, when the profile asks for it and the
    // command line does not turn it off.
    CSplashWnd::EnableSplashScreen(m_profile.m_misc.bShowSplash != 0 && !m_bCommandFileMode &&
                                   !noSplash);
    return !m_options.createMainWindow || m_options.createMainWindow(*this);
}

void CAppObj::StartUpdateCheck()
{
    // Its time is stored first, so a check that fails is not repeated at every start.
    const std::int64_t now = std::time(nullptr);
    if (!m_options.updateServer.baseUrl.IsEmpty() &&
        IsUpdateCheckDue(m_profile.m_misc.bAutoUpdateCheck, m_profile.m_misc.tLastUpdateCheck, now))
    {
        m_profile.m_misc.tLastUpdateCheck = now;
        CheckForUpdates(FALSE);
    }
}

void CAppObj::ChangeToDocumentsFolder()
{
    const std::filesystem::path folder = GetUserFolder(EUserFolder::Documents);
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder, error))
        std::filesystem::current_path(folder, error);
}

void CAppObj::AddToRecentFileList(const char* path)
{
    if (path && *path)
        m_recentFiles.Add(path);
}

BOOL CAppObj::OnIdle(LONG lCount)
{
    // The hover information of the project views comes with the views.
    m_idleListeners.NotifyIdle();
    // Save As gives the project another folder and title without any other notice.
    UpdateCrashReportProject();
    if (auto* frame = dynamic_cast<CMainFrameWnd*>(m_pMainWnd))
        frame->OnUpdateFrameTitle();
    // The optimiser sheet's check boxes are the application's commands.
    if (auto* sheet = dynamic_cast<COptCenterDlg*>(m_pOptCenterDlg))
        sheet->UpdateControls(&GetCommandRoute());
    return CWinApp::OnIdle(lCount);
}

int CAppObj::ExitInstance()
{
    if (m_bCounted)
    {
        m_instanceCounter.CountEnd();
        m_bCounted = false;
    }
    try
    {
        if (!m_layout.Save(GetProfileStore(), CMainFrameLayout::kSection,
                           CMainFrameLayout::kSection, ScreenSize()) ||
            !m_profile.SaveSettings(GetProfileStore(), m_nOwnVersion, CString()) ||
            !m_recentFiles.Save(GetProfileStore()))
            std::fprintf(stderr, "The settings could not be saved\n");
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "The settings could not be saved: %s\n", error.what());
    }
    SaveUnitsTable();
    m_fonts.Clear();
    m_pServices.reset();
    return CWinApp::ExitInstance();
}

void CAppObj::SaveUnitsTable()
{
    if (!m_pUnitsTable)
        return;
    try
    {
        if (!::SaveUnitsTable(GetProfileStore(), *m_pUnitsTable))
            std::fprintf(stderr, "The units could not be saved\n");
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "The units could not be saved: %s\n", error.what());
    }
}

BOOL CAppObj::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (m_runCommands.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Then the library command targets, in this order; the first that takes it ends the search.
    for (CSorvikLibUi* target : {m_pObjLibUi.get(), m_pPcbLibUi.get(), m_pMaterialsLibUi.get()})
    {
        if (target && target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return FALSE;
}

int CAppObj::DoMessageBox(const CString& text, UINT type)
{
    // Nobody to ask in command-file mode, nor without a user interface: 0 is neither OK nor Yes.
    if (m_bCommandFileMode || !TRegistry<IUiService>::IsRegistered())
        return 0;
    return TRegistry<IUiService>::Get().MessageBox(text, m_pszAppName, ApplyMessageBoxIcon(type));
}

int CAppObj::DoMessageBox(UINT stringId, UINT type)
{
    CString text;
    if (!LoadResString(stringId, text))
        text = FormatString("(string %u)", stringId);
    return DoMessageBox(text, type);
}

// ---- Change notification -------------------------------------------------------------------

void CAppObj::UpdateAll(const void* sender, std::uint64_t hint, CObject* object)
{
    if (!m_bShuttingDown && m_pCurrentDocument)
        m_pCurrentDocument->OnUpdate(sender, hint, object);
    BroadcastUpdate(sender, hint, object);
}

void CAppObj::BroadcastUpdate(const void* sender, std::uint64_t hint, CObject* object)
{
    if (hint & kHintProjectLoaded)
        m_pRunDocument = nullptr;
    m_updateListeners.NotifyAll(sender, hint, object);
}

void CAppObj::OnUnitsChanged()
{
    if (!m_bShuttingDown && m_pCurrentDocument)
    {
        m_pCurrentDocument->SetUnitsTable(m_pUnitsTable.get());
        m_pCurrentDocument->OnUpdate(nullptr, kHintUnits, nullptr);
    }
    BroadcastUpdate(nullptr, kHintUnits, nullptr);
    SaveUnitsTable();
}

BOOL CAppObj::RunUnitsSetup(CWnd* parent)
{
    if (!m_pUnitsTable)
        return FALSE;
    NotifyUnitsChanging();
    CUnitsSetupDlg dialog(*m_pUnitsTable, parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    OnUnitsChanged();
    NotifyUnitsChanged();
    return TRUE;
}

// ---- Documents ---------------------------------------------------------------------------

void CAppObj::SetCurrentDocument(CSorvikDoc* document)
{
    m_pCurrentDocument = document;
    // Every document the user works on takes the user's units (drag steps, old projects,
    // the unit choices stored in the project), whoever made it.
    if (document && m_pUnitsTable)
        document->SetUnitsTable(m_pUnitsTable.get());
    m_activeDocument.SetCurrentDocument(document);
    UpdateCrashReportProject();
}

void CAppObj::UpdateCrashReportProject()
{
    // A project never saved has no folder of its own: its path only names the folder the
    // program happened to start in.
    const CString path = m_pCurrentDocument && !m_pCurrentDocument->GetFolder().IsEmpty()
                             ? m_pCurrentDocument->GetPathName()
                             : CString();
    if (path == m_strCrashProject)
        return;
    m_strCrashProject = path;
    SetCrashReportProject(path.GetString());
}

BOOL CAppObj::CanCloseAll(BOOL closingProgram)
{
    // A refusal stops at once: nothing after it is asked or changed.
    for (CSorvikLibUi* target : {m_pObjLibUi.get(), m_pPcbLibUi.get(), m_pMaterialsLibUi.get()})
    {
        if (target && !target->QueryClose())
            return FALSE;
    }
    // The IC packages and data-centre libraries stay open with the next project: their
    // questions (and the list of libraries to reopen) belong to the end of the program.
    if (closingProgram && m_pChipsManager && !m_pChipsManager->SaveAllOnExit())
        return FALSE;
    if (closingProgram && m_pDCManager && !m_pDCManager->SaveAllOnExit())
        return FALSE;
    CTexturesLibsContainer* const textures = m_textures.GetContainer();
    if (closingProgram && textures && !textures->AskSaveAll())
        return FALSE;
    if (IsSolverRunning())
    {
        if (DoMessageBox(closingProgram ? 707u : 973u, MB_OKCANCEL) != IDOK)
            return FALSE;
        RequestSolverStop();
    }
    return TRUE;
}

// ---- Confirmations -----------------------------------------------------------------------

BOOL CAppObj::Confirm(int option, UINT stringId)
{
    int enabled = 0;
    switch (option)
    {
    case kConfirmDelete:
        enabled = m_profile.m_misc.bConfirmDelete;
        break;
    case kConfirmDisable:
        enabled = m_profile.m_misc.bConfirmDisable;
        break;
    default:
        enabled = m_profile.m_misc.bConfirmMoveSize;
        break;
    }
    if (!enabled)
        return TRUE;
    return DoMessageBox(stringId, MB_YESNO) == IDYES;
}

BOOL CAppObj::ConfirmDeleteObject()
{
    return Confirm(kConfirmDelete, 700);
}

BOOL CAppObj::ConfirmDeleteSelected()
{
    return Confirm(kConfirmDelete, 1523);
}

BOOL CAppObj::ConfirmDisableSelected()
{
    return Confirm(kConfirmDisable, 1525);
}

BOOL CAppObj::ConfirmDisableObject()
{
    return Confirm(kConfirmDisable, 701);
}

BOOL CAppObj::ConfirmChangeObject()
{
    return Confirm(kConfirmMoveSize, 702);
}

void CAppObj::ReleaseOptCenterDlg()
{
    m_pOptCenterDlg = nullptr;
    if (m_pCurrentDocument)
        m_pCurrentDocument->SetObjectEditOpen(false);
}

const CString& CAppObj::GetVersionInfoText()
{
    if (!m_strVersionInfo.IsEmpty())
        return m_strVersionInfo;
    const std::uint32_t own = m_nOwnVersion ? m_nOwnVersion : GetModuleVersion(nullptr);
    m_strVersionInfo = LoadResString(1035) + FormatVersion(own) + "\r\n";
    // The companion programs beside this one, when they are there.
    const std::filesystem::path folder = GetProgramFolder();
    const std::uint32_t solver = GetFileVersion((folder / "Solver").c_str());
    if (solver != kNoVersion)
        m_strVersionInfo += LoadResString(1036) + FormatVersion(solver) + "\r\n";
    const std::uint32_t viewer = GetFileVersion((folder / "quenvale").c_str());
    if (viewer != kNoVersion)
        m_strVersionInfo += LoadResString(1037) + FormatVersion(viewer) + "\r\n";
    return m_strVersionInfo;
}

void CAppObj::CheckForUpdates(BOOL forced)
{
    CheckProductUpdate(*this, forced, kUpdateProductMain);
}

std::filesystem::path CAppObj::GetTipFilePath() const
{
    return m_options.tipFile.empty() ? CTipDlg::DefaultTipFile(GetProgramFolder())
                                     : m_options.tipFile;
}

CString CAppObj::GetKesselLibraryPath() const
{
    return CString((GetProgramFolder() / kKesselLibraryFile).string());
}

BOOL CAppObj::GetIdfLoaderClsid(void* clsid) const
{
    (void)clsid;
    return FALSE;
}

CChipsManager* CAppObj::GetChipsManager() const
{
    return dynamic_cast<CChipsManager*>(m_pChipsManager.get());
}

CDCManager* CAppObj::GetDCManager() const
{
    return dynamic_cast<CDCManager*>(m_pDCManager.get());
}

void CAppObj::SetLibraryManagers(std::unique_ptr<ILibraryManager> chips,
                                 std::unique_ptr<ILibraryManager> dataCentre)
{
    m_pChipsManager = std::move(chips);
    m_pDCManager = std::move(dataCentre);
}

// ---- User libraries ------------------------------------------------------------------------

void CAppObj::ReopenLibraries()
{
    for (CSorvikLibUi* target : {m_pObjLibUi.get(), m_pPcbLibUi.get(), m_pMaterialsLibUi.get()})
        target->ReopenLastLibrary();
    // Objects and materials are always at hand; PCB components only when the user has some.
    for (CSorvikLibUi* target : {m_pObjLibUi.get(), m_pMaterialsLibUi.get()})
    {
        if (!target->GetLibrary())
            target->New();
    }
}

CObjLib* CAppObj::GetObjLib() const
{
    return m_pObjLibUi ? static_cast<CObjLib*>(m_pObjLibUi->GetLibrary()) : nullptr;
}

CPcbLib* CAppObj::GetPcbLib() const
{
    return m_pPcbLibUi ? static_cast<CPcbLib*>(m_pPcbLibUi->GetLibrary()) : nullptr;
}

CMaterialsLib* CAppObj::GetMaterialsLib() const
{
    return m_pMaterialsLibUi ? static_cast<CMaterialsLib*>(m_pMaterialsLibUi->GetLibrary())
                             : nullptr;
}

CWnd* CAppObj::GetFocusFrameWnd() const
{
    if (m_pSecondWnd)
    {
        for (const CWnd* window = CWnd::GetFocus(); window; window = window->GetParent())
        {
            if (window == m_pSecondWnd)
                return m_pSecondWnd;
        }
    }
    // Also when the focus lies in no frame at all: callers expect a frame.
    return m_pMainWnd;
}
