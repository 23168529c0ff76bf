// The viewer's start-up, file opening and exit.
#include "CAppObj.h"

#include "viewer/document/CPlot3DDoc.h"

#include "common/textures/CTexturesLibsContainer.h"

#include "common/CompatibilityTest.h"
#include "common/CrashReporting.h"
#include "common/FrameTexts.h"

#include "foundation/CUnitsTable.h"
#include "foundation/DibFiles.h"
#include "foundation/ModuleVersion.h"
#include "foundation/TDIBMem.h"

#include "platform/CHandOverServer.h"
#include "platform/CProfileStore.h"
#include "platform/CResourceStore.h"
#include "platform/CSharedLibrary.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace quenvale
{
namespace
{
/// The message of a failed compatibility test.
constexpr unsigned int kSystemTooNewTextId = 61704;
constexpr const char* kAppName = "Quenvale";
constexpr unsigned int kAppNameTextId = 57344;
/// The program's own palettes: a bitmap of 256 x 2 pixels.
constexpr const char* kBuiltInPalettes = "quenvale/bitmaps/103.bmp";
/// No palette file is larger: 16384 rows of 256 pixels, and its headers.
constexpr std::uintmax_t kMaxPalettesFileSize = 16384u * 768u + 4096u;
} // namespace

unsigned int AdjustMessageBoxType(unsigned int type)
{
    const unsigned int buttons = type & MB_TYPEMASK;
    if ((type & MB_ICONMASK) == 0 && (buttons == MB_OK || buttons == MB_OKCANCEL ||
                                      buttons == MB_YESNOCANCEL || buttons == MB_YESNO))
        type |= MB_ICONWARNING;
    return type;
}

int CAppObj::CMessageBoxes::MessageBox(const CString& text, const CString& caption,
                                       unsigned int type)
{
    IUiService& next = m_pNext ? *m_pNext : TRegistry<IUiService>::Headless();
    return next.MessageBox(text, caption, AdjustMessageBoxType(type));
}

CAppObj::CAppObj(TAppObjOptions options) : CWinApp(kAppName), m_options(std::move(options))
{
    m_pUnitsTable = std::make_unique<CUnitsTable>();
}

CAppObj::~CAppObj()
{
    if (m_bColorsRegistered)
        TRegistry<const IColorLookupTable>::Set(m_pPreviousColors);
    if (m_bMessageBoxesRegistered)
        TRegistry<IUiService>::Set(m_messageBoxes.m_pNext);
    // The server's thread may still hand a file over until it is stopped.
    m_pHandOver.reset();
    m_pDocument.reset();
    m_pTextures.reset();
}

CString CAppObj::FormatVersionText(std::uint32_t version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%2u.%2.2u.%4.4u", version >> 24, (version >> 16) & 0xFF,
                  version & 0xFFFF);
    return CString(text);
}

CProfileStore& CAppObj::GetProfileStore()
{
    if (!m_pProfileStore)
        m_pProfileStore = std::make_unique<CProfileStore>(
            kViewerProfileName, CProfileStore::EAccess::ReadWrite, m_options.configFolder);
    return *m_pProfileStore;
}

BOOL CAppObj::InitInstance()
{
    // Message boxes carry the viewer's name and pass through its own rule for icons.
    SetAppTitle(LoadResStringOr(kAppNameTextId, kAppName));
    m_messageBoxes.m_pNext = TRegistry<IUiService>::Set(&m_messageBoxes);
    m_bMessageBoxesRegistered = true;
    // The looks of the plot components take their role colours from here.
    m_pPreviousColors = TRegistry<const IColorLookupTable>::Set(this);
    m_bColorsRegistered = true;

    // 1. The compatibility test, before anything else.
    if (CheckSystemCompatibility() != 0)
    {
        AfxMessageBox(LoadResStringOr(kSystemTooNewTextId,
                                      "This system is newer than the installed component data "
                                      "library supports. The program cannot run here."),
                      MB_OK);
        return FALSE;
    }

    // 2. Crash reports, shared with the modeller.
    TCrashReportSetup crashSetup;
    crashSetup.dataFolder = m_options.crashDataFolder;
    crashSetup.installHandlers = m_options.installCrashHandlers;
    crashSetup.showMessage = [](const std::string& text)
    { AfxMessageBox(CString(text.c_str()), MB_OK | MB_ICONERROR); };

    // 3 to 8. OLE, the rich-edit and common controls, the drawing library, control
    // containment, fonts and context menus are the toolkit's or the views' own here: nothing
    // to start.

    // 9. Own version.
    m_nVersion = GetModuleVersion(nullptr);
    if (m_nVersion == kNoVersion)
        m_nVersion = kFallbackVersion;
    m_strVersion = FormatVersionText(m_nVersion);
    crashSetup.versionText = m_strVersion.GetString();
    InstallCrashReporting(crashSetup);

    // 10. Folders.
    std::error_code ignored;
    std::string temp = std::filesystem::temp_directory_path(ignored).string();
    if (temp.empty())
        temp = "/tmp";
    if (temp.back() != '/')
        temp += '/';
    m_strTempFolder = temp.c_str();
    std::string program = CSharedLibrary::GetProgramFolder();
    if (!program.empty() && program.back() != '/')
        program += '/';
    m_strProgramFolder = program.c_str();

    // 11. Settings, then the units shared with the modeller.
    LoadSettings(GetProfileStore(), m_nVersion, m_settings);
    (void)LoadSharedUnitsTable(m_pUnitsTable, m_options.configFolder);

    // 12. Texture libraries, stored in the textures settings.
    m_pTextures =
        std::make_unique<CTexturesLibsContainer>(m_settings.profile->m_pTextures.get(), this);
    m_pTextures->LoadLibraries(m_strProgramFolder);

    // 13. The palettes, after the settings that name the current one.
    LoadPalettes();

    // 14. The hand-over from the modeller. Without it (another viewer serves the socket) this
    // viewer still runs; files then go to the other one.
    const std::filesystem::path socket =
        m_options.socketPath.empty() ? GetViewerSocketPath() : m_options.socketPath;
    m_pHandOver = std::make_unique<CHandOverServer>(socket,
                                                    [this](const std::string& path)
                                                    {
                                                        auto open = [this, path]
                                                        { OpenDocumentFile(path.c_str()); };
                                                        if (m_options.postToUiThread)
                                                            m_options.postToUiThread(open);
                                                    });
    if (!m_pHandOver->IsListening())
    {
        std::fprintf(stderr, "quenvale: %s\n", m_pHandOver->GetError().c_str());
        m_pHandOver.reset();
    }

    // 15. The one document.
    m_pDocument = std::make_unique<CPlot3DDoc>();
    m_pDocument->GetXyPlotPart().SetViewSettings(m_settings.profile->m_pXyPlotView.get());
    m_pDocument->GetStreamlinePart().SetStreamtraceSettings(
        m_settings.profile->m_pStreamtrace.get());
    m_pDocument->SetSectionViewSettings(m_settings.profile->m_pSectionView.get());
    m_bStarted = true;

    // 17 before 16: the window exists before the file opens, so that its title follows.
    if (m_options.createMainWindow && !m_options.createMainWindow(*this))
        return FALSE;

    // 16. The file named on the command line, or an empty document.
    const CString* file = nullptr;
    for (const CString& argument : m_options.arguments)
        if (!argument.IsEmpty() && argument[0] != '-')
        {
            file = &argument;
            break;
        }
    if (file)
        return OpenDocumentFile(file->GetString()) ? TRUE : FALSE;
    if (!m_pDocument->OnNewDocument())
        return FALSE;
    UpdateTitle();
    return TRUE;
}

int CAppObj::ExitInstance()
{
    m_pHandOver.reset();
    if (m_bStarted)
    {
        (void)SaveSettings(GetProfileStore(), m_nVersion, m_settings, m_options.screenWidth,
                           m_options.screenHeight);
        SaveUnitsTable();
    }
    return 0;
}

void CAppObj::SaveUnitsTable()
{
    if (m_pUnitsTable)
        (void)SaveSharedUnitsTable(*m_pUnitsTable, m_options.configFolder);
}

CPlot3DDoc* CAppObj::OpenDocumentFile(const char* path)
{
    if (!m_pDocument || !path)
        return nullptr;
    // The open in progress shows a box, whose loop runs the hand-over: opening now would read
    // into the document under that open, which then clears what was read. It waits instead.
    if (m_bOpening)
    {
        m_strPendingOpen = path;
        return nullptr;
    }
    m_bOpening = true;
    // The document keeps the file's full name: the files written beside it (its automatic
    // configuration file) go beside it whatever the working folder is by then.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    const std::string name = error ? std::string(path) : full.lexically_normal().string();
    // Always read, also when the file is the one open: the modeller hands a file over again
    // after a new run wrote it.
    const bool opened = m_pDocument->OpenDocumentFile(name.c_str()) != FALSE;
    if (!opened)
        m_pDocument->SetPathName("", FALSE);
    UpdateTitle();
    // A file read shows itself: the 3-D, section and palette windows come up where missing.
    if (opened && m_onDocumentOpened)
        m_onDocumentOpened();
    m_bOpening = false;
    if (!m_strPendingOpen.IsEmpty())
    {
        const CString next = std::exchange(m_strPendingOpen, CString());
        return OpenDocumentFile(next.GetString());
    }
    return opened ? m_pDocument.get() : nullptr;
}

CPlot3DDoc* CAppObj::OpenRecentFile(int index)
{
    const CString path = m_settings.recentFiles.Get(index);
    if (path.IsEmpty())
        return nullptr;
    CPlot3DDoc* document = OpenDocumentFile(path.GetString());
    if (!document)
        m_settings.recentFiles.Remove(index);
    return document;
}

void CAppObj::AddToRecentFileList(const char* path)
{
    if (!path || !*path)
        return;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    m_settings.recentFiles.Add(error ? CString(path) : CString(full.lexically_normal().c_str()));
}

std::vector<CString> CAppObj::GetRecentFileMenuTexts(const CString& currentFolder) const
{
    std::vector<CString> texts;
    const CRecentFileList& files = m_settings.recentFiles;
    for (int i = 0; i < files.GetCount(); ++i)
        texts.push_back(MakeRecentFileMenuText(i, files.Get(i), currentFolder));
    return texts;
}

CString CAppObj::GetMainTitle() const
{
    if (!m_pDocument || m_pDocument->GetPathName().IsEmpty())
        return CString(kAppName);
    const std::string name =
        std::filesystem::path(m_pDocument->GetPathName().GetString()).filename().string();
    return CString((name + " - " + kAppName).c_str());
}

std::filesystem::path CAppObj::GetHandOverSocket() const
{
    return m_pHandOver ? m_pHandOver->GetSocketPath() : std::filesystem::path();
}

void CAppObj::UpdateTitle()
{
    if (m_options.setMainTitle)
        m_options.setMainTitle(GetMainTitle());
}

void CAppObj::LoadPalettes()
{
    TDIBMem builtIn;
    (void)LoadDibResource(kBuiltInPalettes, builtIn);
    // A missing, unreadable or oversized file adds no palettes; nothing is said.
    TDIBMem extra;
    const std::filesystem::path file =
        std::filesystem::path(m_strProgramFolder.GetString()) / kExtraPalettesFile;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size <= kMaxPalettesFileSize)
        (void)LoadDibFile(file.c_str(), extra);
    m_palettes.Load(&builtIn, &extra, m_settings.profile->m_pMisc->m_paletteIndex);
}

void CAppObj::SetCurrentPalette(int index)
{
    m_settings.profile->m_pMisc->m_paletteIndex = index;
    m_palettes.SelectPalette(index);
    if (m_pDocument)
        m_pDocument->NotifyViews(nullptr, CPlot3DDoc::hintColouring);
}

CString CAppObj::MakeImageFileFilter(const CString& format)
{
    const CString jpeg = "JPEG files(*.jpg)|*.jpg|";
    const CString png = "Portable Network Graphics files(*.png)|*.png|";
    const CString bmp = "Windows Bitmap Files(*.bmp)|*.bmp|";
    if (format == "png")
        return png + jpeg + bmp;
    if (format == "bmp")
        return bmp + jpeg + png;
    return jpeg + png + bmp;
}

BOOL CAppObj::PromptImageFileName(CString& path)
{
    CString& format = m_settings.profile->m_pMisc->m_pictureFormat;
    CFileDialog dialog(FALSE, format.GetString(), m_strLastImagePath.GetString(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       MakeImageFileFilter(format).GetString(), GetMainWnd());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    CString extension = dialog.GetFileExt();
    extension.MakeLower();
    // Any extension becomes the format, also one no picture writer knows: such a picture is
    // written as JPEG data under the name the user gave.
    if (!extension.IsEmpty() && extension != format)
        format = extension;
    return TRUE;
}

COLORREF CAppObj::GetColor(int role) const
{
    static constexpr COLORREF kRoleColors[] = {
        0xC0C0C0, 0xFF0000, 0x0000FF, 0x000000, 0x0050C8, 0xC0C0C0,
        0x141414, 0x00D5D5, 0xFFCC33, 0xFFCC33, 0x516DCB, 0xC0C0E0,
    };
    if (role < 0 || role >= static_cast<int>(std::size(kRoleColors)))
        return 0x000000;
    return kRoleColors[role];
}

void CAppObj::UpdateAllViewsForTextures()
{
    if (m_pDocument)
        m_pDocument->NotifyViews(nullptr, CPlot3DDoc::hintTextures);
}

void CAppObj::OnTexturesResolved()
{
    UpdateAllViewsForTextures();
}

void CAppObj::OnTexturesLost()
{
    UpdateAllViewsForTextures();
}

void CAppObj::OnTextureNamesChanged()
{
    UpdateAllViewsForTextures();
}
} // namespace quenvale
