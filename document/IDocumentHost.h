// IDocumentHost: what the project document's commands need of the application above it: the
// usage count of each command, whether the optimiser dialog is open, the remembered choices
// of the toolbar drop-down menus, the main window that takes posted commands, the questions
// asked before deleting or disabling, the model clipboard's format, and the solver runs (whether
// one runs, whether its programs are there, starting one, and whether runs go without
// questions). The application registers its implementation at start-up; headless (batch runs,
// tests of the document alone) nothing is counted, no optimiser dialog is open, no choice is
// remembered, no question is asked, no solver runs and none can be started.
#pragma once

#include "document/DocumentParts.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"
#include "platform/window/WinTypes.h"

#include <cstdint>
#include <vector>

/// The name of the clipboard format that carries copied objects between program instances.
inline constexpr const char* kObjectClipboardFormat = "Sorvik-Object-or-Component";
/// The questions a command asks before it acts, each switched off by its profile option.
class CGroupObj;
class CSorvikDoc;
class CWnd;
template <class T> class ObjRefHolder;

enum class EDocConfirm
{
    /// Delete of the current object.
    deleteObject,
    /// Selected Delete: res 1523.
    deleteSelected,
    /// Selected Disable: res 1525.
    disableSelected,
    /// Disable of the current object: res 701.
    disableObject,
};

class CSorvikDoc;

class IDocumentHost
{
public:
    /// Counts one use of a command for the usage statistics.
    virtual void CountCommandUse(UINT id) = 0;
    /// Whether the application's optimiser dialog is open.
    virtual bool IsOptCenterOpen() const = 0;
    /// The command last chosen from drop-down menu `group`; -1 when none yet.
    virtual int GetLastMenuChoice(int group) const = 0;
    virtual void SetLastMenuChoice(int group, int commandId) = 0;
    /// Posts a command message to the main window; false when there is no main window.
    virtual bool PostCommand(UINT id) = 0;
    /// The number of the registered clipboard format kObjectClipboardFormat.
    virtual UINT GetObjectClipboardFormat() const = 0;
    /// Asks the question when the user's profile wants it asked; true to go on.
    virtual bool Confirm(EDocConfirm question) = 0;
    /// Draws the main window's 3-D view of the document into a picture file (the picture
    /// camera, then the view's camera back); false without a main window or such a view,
    /// as in command-file mode.
    virtual bool WriteViewPicture(CSorvikDoc& document, const CString& path)
    {
        (void)document;
        (void)path;
        return false;
    }

    /// Shows the main frame's import window on the document, in STL mode (`stl`) or STEP
    /// mode; false when there is no window to show.
    virtual bool ShowStlImportWnd(CSorvikDoc& document, bool stl)
    {
        (void)document;
        (void)stl;
        return false;
    }

    /// Whether the IDF model loader was found at start (IDF import is offered).
    virtual bool CanImportIdf() const { return false; }
    /// Runs the IDF import wizard over the main window; true with the group it built in
    /// `group` when the user finished.
    virtual bool RunIdfImport(CSorvikDoc& document, ObjRefHolder<CGroupObj>& group)
    {
        (void)document;
        (void)group;
        return false;
    }

    /// Asks where the project report goes and in which form, starting from `path` and `kind`
    /// (0 HTML, 1 XML); on OK the chosen path and form (-1 for a file type of neither form).
    /// False when nobody can be asked or the user cancels.
    virtual bool ChooseReportFile(CString& path, int& kind)
    {
        (void)path;
        (void)kind;
        return false;
    }

    // The questions and the solver runs answer as a host without a user or a solver would,
    // unless the host knows better.
    /// Shows a message box of the given type (a question or a notice) through the
    /// application; the button chosen, 0 when nobody can be asked (neither OK nor Yes).
    virtual int ShowMessageBox(const CString& text, UINT type)
    {
        (void)text;
        (void)type;
        return 0;
    }
    /// The program's frame that holds the keyboard focus (the second frame when the focus is
    /// in it, else the main window); null without frames.
    virtual CWnd* GetFocusFrameWnd() const { return nullptr; }

    // ---- Solver runs ------------------------------------------------------------------------
    /// Whether a local solver run is in progress.
    virtual bool IsSolverRunning() const { return false; }
    /// Whether both solver programs (single and double precision) were found.
    virtual bool HasSolverPrograms() const { return false; }
    /// Starts the solver on the document's prepared input; 1 when the run started.
    virtual int StartSolver(CSorvikDoc& document)
    {
        (void)document;
        return 0;
    }
    /// What the solver input sets are written with now: the batch queue's state and the
    /// program's options.
    virtual TSolverInputOptions GetSolverInputOptions() const { return {}; }
    /// Whether runs go without questions now (a batch queue or an optimisation runs).
    virtual bool IsSilentRun() const { return false; }
    /// The file dialog of the configuration-file commands, offering `name` first; on OK the
    /// chosen path in `name`. False on Cancel.
    virtual bool ChooseConfigFile(bool saving, CString& name);
    /// The file dialogs of the solver commands, over the document's dialog parent: the restart
    /// file of a restart, and the base name of the solver input set. False on Cancel.
    virtual bool ChooseRestartFile(CSorvikDoc& document, CString& path);
    virtual bool ChooseSolverFilesPath(CSorvikDoc& document, CString& path);
    /// The free space (KiB) of the file system holding the path; false when unknown.
    virtual bool GetDiskFreeKB(const char* path, std::uint64_t& kb) const;
    /// The machine's physical memory, MiB.
    virtual long long GetTotalMemoryMiB() const;
    /// Whether the results viewer's program is known.
    virtual bool HasViewerProgram() const { return false; }
    /// The plot file of the document's last local run (an untitled project's lies in the
    /// program's run folder); empty when the document has not run since it was loaded.
    virtual CString GetRunPlotPath(const CSorvikDoc& document) const
    {
        (void)document;
        return CString();
    }
    /// Hands a results file to the viewer; false when no viewer could take it (the user has
    /// been told).
    virtual bool StartViewer(const CString& path)
    {
        (void)path;
        return false;
    }

    // ---- Texture libraries ----------------------------------------------------------------
    /// Of the texture libraries named, those with unsaved changes, in the order given.
    virtual std::vector<CString> GetModifiedTextureLibraries(const std::vector<CString>& names)
    {
        (void)names;
        return {};
    }
    /// Saves the texture library of that name; false when it could not be saved (the user has
    /// been told why).
    virtual bool SaveTextureLibrary(const CString& name)
    {
        (void)name;
        return false;
    }

    // ---- The main window's main toolbar -------------------------------------------------------
    virtual bool HasMainToolBar() const { return false; }
    /// The image the command's button shows (its user image when it has one); false when the
    /// toolbar has no button for the command.
    virtual bool GetMainToolBarImage(UINT command, int& image) const
    {
        (void)command;
        (void)image;
        return false;
    }
    /// Gives the command's button another image and redraws the toolbar.
    virtual void SetMainToolBarImage(UINT command, int image)
    {
        (void)command;
        (void)image;
    }

protected:
    IDocumentHost() = default;
    IDocumentHost(const IDocumentHost&) = default;
    IDocumentHost& operator=(const IDocumentHost&) = default;
    ~IDocumentHost() = default;
};

/// Headless: counts nothing, knows no optimiser dialog or choice, posts nothing, confirms, and
/// registers the clipboard format itself.
template <> IDocumentHost& TRegistry<IDocumentHost>::Headless();
