// IFrameApp: what the main window's parts (the frame, its bars, pages and panels) ask of the
// application object: the current and running documents, the listener lists, the profile's
// values and the window layout, message boxes, the command road and the run state. The
// application object implements it; the parts take it where they are made.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <cstdint>

class CFrameCommandStages;
class CMainFrameLayout;
class CMruPainting;
class CObject;
class CObjLib;
class CSorvikDoc;
class CUnitsTable;
class CWinApp;
class CWnd;
class IDocumentHost;
class IIdleListener;
class IUpdateListener;
struct AFX_CMDHANDLERINFO;
struct TMiscSettings;
class CSharedLibrary;

class IFrameApp
{
public:
    /// The platform's application object behind the interface: its main window and name.
    virtual CWinApp& GetWinApp() = 0;
    /// Null in command-file mode, else the main window.
    virtual CWnd* GetUiMainWnd() const = 0;
    /// The second main window, null while there is none.
    virtual CWnd* GetSecondWindow() const = 0;
    virtual void SetSecondWindow(CWnd* window) = 0;

    virtual CSorvikDoc* GetCurrentDocument() const = 0;
    /// The document whose solver run the application follows; null when none.
    virtual CSorvikDoc* GetRunDocument() const = 0;
    /// Asked before the program closes.
    virtual BOOL CanCloseAll(BOOL closingProgram) = 0;
    /// The document's side of the application: remembered drop-down choices, posted commands.
    virtual IDocumentHost& GetDocumentHost() = 0;
    /// The library open in the objects command target; null when none.
    virtual CObjLib* GetObjLib() const = 0;
    /// The recently used paintings; null once shut-down has let them go.
    virtual CMruPainting* GetMruPainting() const = 0;

    /// The current document first, then every update listener.
    virtual void UpdateAll(const void* sender, std::uint64_t hint, CObject* object) = 0;
    virtual bool AddUpdateListener(IUpdateListener* listener) = 0;
    virtual bool RemoveUpdateListener(IUpdateListener* listener) = 0;
    virtual bool AddIdleListener(IIdleListener* listener) = 0;
    virtual bool RemoveIdleListener(IIdleListener* listener) = 0;

    /// The units table; not owned.
    virtual CUnitsTable* GetUnitsTable() const = 0;
    /// A unit was changed: hint 2 to all, and the units table kept.
    virtual void OnUnitsChanged() = 0;

    /// The miscellaneous block of the user's settings (rulers, scroll bars, notices, tips).
    virtual TMiscSettings& GetMiscSettings() = 0;
    /// The profile's reverse-wheel option.
    virtual int GetProfileViewOption() const = 0;
    /// A value of the program's profile store outside the settings blocks.
    virtual int GetProfileInt(const char* section, const char* entry, int defaultValue) = 0;
    [[nodiscard]] virtual bool WriteProfileInt(const char* section, const char* entry,
                                               int value) = 0;
    /// Where the windows were and how the main window's client area was divided.
    virtual CMainFrameLayout& GetMainFrameLayout() = 0;
    /// Counts one use of a command for the usage statistics.
    virtual void CountCommandUse(UINT id) = 0;

    /// Shows a box with the application's icon rule; 0 without showing anything in
    /// command-file mode.
    virtual int DoMessageBox(const CString& text, UINT type) = 0;
    /// The same with a text of the string table.
    virtual int DoMessageBox(UINT stringId, UINT type) = 0;

    /// The road of the main window's commands; the frame fills its window stages.
    virtual CFrameCommandStages& GetCommandRoute() = 0;
    /// The application's own command table and the library command targets.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) = 0;

    /// A solver run ended (the main window's message with the watcher's values).
    virtual void OnSolverEnded(WPARAM wParam, LPARAM lParam) = 0;
    /// Whether a batch of solver runs is in progress.
    virtual BOOL IsBatchRunning() const = 0;
    /// Whether the optimiser drives the runs.
    virtual BOOL IsOptimizerRunning() const = 0;
    /// The STEP converter library loaded at start, or null; not owned.
    virtual CSharedLibrary* GetConverterLibrary() const { return nullptr; }
    /// The program's private temporary folder; empty when it has none.
    virtual CString GetPrivateTempFolder() const { return CString(); }
    /// The folder of the program's HTML help ("help" beside the program); empty for none.
    virtual CString GetHelpFolder() const { return CString(); }
    /// The user's settings entry of the last file the import window opened.
    virtual CString& GetLastStlImportFile() = 0;

protected:
    IFrameApp() = default;
    IFrameApp(const IFrameApp&) = default;
    IFrameApp& operator=(const IFrameApp&) = default;
    ~IFrameApp() = default;
};

/// The running program's application, or null when the program has none of this kind
/// (tests of the parts without an application object).
IFrameApp* GetFrameApp();
