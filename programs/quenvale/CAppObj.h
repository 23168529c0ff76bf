// The viewer's application object: starts the viewer in its fixed order, owns what the whole
// viewer shares (settings, layouts, picture size, units table, texture libraries, folders,
// version), opens plot files from the command line and from the modeller's hand-over, and
// writes the settings back at exit. The modeller has an application class of the same name;
// this one lives in its own namespace and library, and no target links both.
#pragma once

#include "viewer/settings/CPaletteTable.h"
#include "viewer/settings/CViewerProfile.h"

#include "common/textures/ITexturesLibsContainerListener.h"

#include "common/looks/IColorLookupTable.h"

#include "platform/CString.h"
#include "platform/IUiService.h"
#include "platform/window/CWinApp.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHandOverServer;
class CPlot3DDoc;
class CProfileStore;
class CTexturesLibsContainer;
class CUnitsTable;

namespace quenvale
{
/// A message box type as the viewer shows it: boxes of OK, OK-Cancel, Yes-No-Cancel and Yes-No
/// buttons without an icon get the exclamation icon.
unsigned int AdjustMessageBoxType(unsigned int type);

/// What the program (or a test) decides about the start.
struct TAppObjOptions
{
    std::vector<CString> arguments;
    /// Below which the profile stores lie; empty for the user's configuration folder.
    std::filesystem::path configFolder;
    /// The hand-over socket; empty for the user's own (GetViewerSocketPath).
    std::filesystem::path socketPath;
    /// Where crash reports go; empty for the user's data folder.
    std::filesystem::path crashDataFolder;
    bool installCrashHandlers = true;
    /// Runs a task on the user-interface thread (the hand-over server calls from its own).
    std::function<void(std::function<void()>)> postToUiThread;
    /// Makes and shows the main window; FALSE ends the start.
    std::function<BOOL(class CAppObj&)> createMainWindow;
    /// Told whenever the main window's title should change.
    std::function<void(const CString&)> setMainTitle;
    /// The screen's size, written into the profile at exit.
    int screenWidth = 0;
    int screenHeight = 0;
};

class CAppObj : public CWinApp, public ITexturesLibsContainerListener, public IColorLookupTable
{
public:
    /// The packed version of a program file without one: 2.35.0167.
    static constexpr std::uint32_t kFallbackVersion = 0x022300A7;
    /// The file beside the program whose pixel rows are palettes after the built-in ones.
    static constexpr const char* kExtraPalettesFile = "palettes.dib";

    explicit CAppObj(TAppObjOptions options = {});
    ~CAppObj() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    /// Opens the plot file into the one document; a file that is open already is read again.
    /// Null when it failed (the document has reported why); the title follows either way. A
    /// file asked for while another is being opened (handed over while that open's box is up)
    /// is opened once that open is done, the last one asked for; the answer then is that
    /// file's, so that a start whose own file failed goes on with the one handed over.
    CPlot3DDoc* OpenDocumentFile(const char* path);
    /// Opens entry `index` of the recent-file list; an entry whose file cannot be opened
    /// (gone, damaged) leaves the list. Null when nothing was opened.
    CPlot3DDoc* OpenRecentFile(int index);
    /// A file opened goes to the head of the recent-file list, with its full path.
    void AddToRecentFileList(const char* path) override;
    const CRecentFileList& GetRecentFileList() const { return m_settings.recentFiles; }
    /// The File menu's items for the recent files, newest first ("&1 case.plt"), a file of
    /// `currentFolder` by its name alone; the one disabled "Recent File" item of an empty list
    /// is the window's.
    std::vector<CString> GetRecentFileMenuTexts(const CString& currentFolder) const;

    CPlot3DDoc* GetDocument() const { return m_pDocument.get(); }
    TViewerSettings& GetSettings() { return m_settings; }
    CUnitsTable* GetUnitsTable() const { return m_pUnitsTable.get(); }
    /// Keeps the units table in the modeller's store, which both programs read.
    void SaveUnitsTable();
    CTexturesLibsContainer* GetTexturesContainer() const { return m_pTextures.get(); }
    std::uint32_t GetVersion() const { return m_nVersion; }
    const CString& GetVersionText() const { return m_strVersion; }
    const CString& GetProgramFolder() const { return m_strProgramFolder; }
    const CString& GetTempFolder() const { return m_strTempFolder; }
    /// The main window's title for the open document: "name - Quenvale", or the name alone.
    CString GetMainTitle() const;
    /// Sets the maker of the main window (the program's, after the options were handed in).
    void SetMainWindowFactory(std::function<BOOL(CAppObj&)> factory)
    {
        m_options.createMainWindow = std::move(factory);
    }
    /// Told after a file was opened into the document: the main window shows the result
    /// frames the file needs. Empty while there is no main window.
    void SetDocumentOpenedHandler(std::function<void()> handler)
    {
        m_onDocumentOpened = std::move(handler);
    }
    /// The screen's size, kept in the profile at exit.
    void SetScreenSize(int width, int height)
    {
        m_options.screenWidth = width;
        m_options.screenHeight = height;
    }
    /// The hand-over socket, or empty when the hand-over is off (another viewer serves it).
    std::filesystem::path GetHandOverSocket() const;

    /// "%2d.%2.2d.%4.4d" of the packed version.
    static CString FormatVersionText(std::uint32_t version);

    /// The palettes of the result views, with the current one.
    const CPaletteTable& GetPalettes() const { return m_palettes; }
    /// The user picked palette `index`: it is kept in the settings (also when it lies outside
    /// the table, which then shows palette 0) and the views are told.
    void SetCurrentPalette(int index);

    /// The file filter of the picture save dialog: JPEG, PNG and BMP, the one of `format`
    /// ("png" or "bmp") first, else JPEG first.
    static CString MakeImageFileFilter(const CString& format);
    /// Asks for the name of a picture to save, starting from the last picture's name. On OK
    /// the chosen path is given back and its extension, in lower case, becomes the picture
    /// format; FALSE on Cancel.
    BOOL PromptImageFileName(CString& path);
    /// The name the next picture save dialog starts with; it lasts until the program ends.
    const CString& GetLastImagePath() const { return m_strLastImagePath; }
    void SetLastImagePath(const CString& path) { m_strLastImagePath = path; }

    // IColorLookupTable: the fixed colours of the colour roles (0x00BBGGRR).
    COLORREF GetColor(int role) const override;

    // ITexturesLibsContainerListener: the views follow the textures.
    void OnTexturesResolved() override;
    void OnTexturesLost() override;
    void OnTextureNamesChanged() override;
    void OnTextureMappingChanged() override {}

private:
    /// Every message box of the viewer passes here, on its way to the service shown before.
    class CMessageBoxes : public IUiService
    {
    public:
        int MessageBox(const CString& text, const CString& caption, unsigned int type) override;
        IUiService* m_pNext = nullptr;
    };

    void UpdateTitle();
    void LoadPalettes();
    void UpdateAllViewsForTextures();
    CProfileStore& GetProfileStore();

    TAppObjOptions m_options;
    TViewerSettings m_settings;
    std::unique_ptr<CProfileStore> m_pProfileStore;
    std::unique_ptr<CUnitsTable> m_pUnitsTable;
    std::unique_ptr<CTexturesLibsContainer> m_pTextures;
    std::unique_ptr<CPlot3DDoc> m_pDocument;
    std::unique_ptr<CHandOverServer> m_pHandOver;
    std::uint32_t m_nVersion = 0;
    CString m_strVersion;
    CString m_strProgramFolder;
    CString m_strTempFolder;
    CString m_strLastImagePath;
    bool m_bStarted = false;
    /// Whether a file is being opened, and the file asked for meanwhile.
    bool m_bOpening = false;
    CString m_strPendingOpen;
    std::function<void()> m_onDocumentOpened;
    CPaletteTable m_palettes;
    CMessageBoxes m_messageBoxes;
    bool m_bMessageBoxesRegistered = false;
    const IColorLookupTable* m_pPreviousColors = nullptr;
    bool m_bColorsRegistered = false;
};
} // namespace quenvale
